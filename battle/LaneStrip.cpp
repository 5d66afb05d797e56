/*
 * Rewrites both rows on each update from the state of their spawner and base. Refresh notices a
 * new wave by comparing it with the last one seen, runs the highlight timer, and combines
 * LeftInOldestWave and RowText into the label.
 */
#include "battle/LaneStrip.h"

#include "battle/BattleTexts.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"

namespace qv {

int LaneStrip::LeftInOldestWave(const EnemySpawner& s, int* wave) {
  // Entry i counts the enemies left of wave i + 1: with 0, 3, 5 the result is wave 2 with 3 left.
  for (std::size_t i = 0; i < s.spawnInfo.size(); ++i)
    if (s.spawnInfo[i] > 0) {
      if (wave) *wave = static_cast<int>(i) + 1;
      return s.spawnInfo[i];
    }
  if (wave) *wave = s.wave;
  return 0;
}

std::string LaneStrip::RowText(const std::string& name, int wave, int left, int hp, bool first) {
  std::string s = GameText("LaneRow", {{"(name)", name},
                                       {"(wave)", std::to_string(wave)},
                                       {"(left)", std::to_string(left)},
                                       {"(hp)", std::to_string(hp)}});
  if (first) s += "  " + GameText("ClearedFirst");
  return s;
}

void LaneStrip::Refresh(Row& r) {
  Label* l = r.label.get();
  const EnemySpawner* s = r.spawner.get();
  if (!l || !s) return;
  if (s->wave > r.lastWave) {
    // The very first wave is left out, as no wave was cleared before it.
    if (r.lastWave > 0 && s->lead) r.firstLeft = kFirstSeconds;
    r.lastWave = s->wave;
  }
  // Unscaled time keeps the note's length independent of the game speed.
  if (r.firstLeft > 0) r.firstLeft -= Time::unscaledDeltaTime();
  int wave = 0;
  const int left = LeftInOldestWave(*s, &wave);
  const int hp = r.base ? r.base->baseHP : 0;
  const bool first = r.firstLeft > 0;
  l->text = RowText(r.name, wave, left, hp, first);
  l->color = first ? Color::FromRGBA8(255, 214, 90) : Color::White();
}

void LaneStrip::Update() {
  Refresh(player);
  Refresh(opponent);
}

}  // namespace qv
