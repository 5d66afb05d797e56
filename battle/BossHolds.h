#pragma once
// Board values that named bosses hold while they live, so that each boss's death takes back exactly what
// its own skill set, however many bosses act on the same board at once.
//
//   board->bossHolds.useSkill.Hold(boss, board->useSkill, false);   // while `boss` lives
//   board->bossHolds.useSkill.Release(boss, board->useSkill);       // its death
//   base->... Hold(nullptr, field, 2);                               // a change that lasts the battle
//
// The field shows the value of the latest change still in force; when every holder has let go it returns
// to what it was before the first one (or to the latest lasting change made since). Main thread only.
#include <vector>

namespace qv {

template <class T>
class HeldValue {
 public:
  void Hold(const void* holder, T& field, T value) {
    if (changes_.empty()) before_ = field;
    changes_.push_back({holder, value});
    field = value;
  }
  // Nothing happens for a holder that holds nothing (its skill never switched on).
  void Release(const void* holder, T& field) {
    bool found = false;
    for (auto it = changes_.begin(); it != changes_.end();)
      if (it->holder && it->holder == holder) {
        it = changes_.erase(it);
        found = true;
      } else {
        ++it;
      }
    if (found) field = changes_.empty() ? before_ : changes_.back().value;
  }
  bool Held() const {
    for (const auto& c : changes_)
      if (c.holder) return true;
    return false;
  }

 private:
  struct Change {
    const void* holder;  // nullptr: lasts the battle
    T value;
  };
  T before_{};
  std::vector<Change> changes_;
};

// The named-boss holds of one board and of the base on the same object.
struct BossHolds {
  HeldValue<bool> useSkill;         // silence
  HeldValue<float> speedRatio;      // acceleration
  HeldValue<float> baseDmgRatio;    // critic (lasting), duplicity
  HeldValue<int> blockNumberRatio;  // wealth, on this board's block template
};

}  // namespace qv
