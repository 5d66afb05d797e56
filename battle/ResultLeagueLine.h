#pragma once
// The league line of the win and lose panels: league icon and name in the league colour, and the rank
// point change as league points.
#include <functional>
#include <string>
#include <vector>

#include "battle/GameInfo.h"
#include "data/EnchantCoin.h"
#include "platform/engine/Async.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Label;
class Image;
class Button;

// "+8 LP", "-8 LP", "0 LP": half the rank point change, truncated; "+" only above 0.
std::string RankChangeText(int rValueChanged);
// "Kingdom coin III" style text of a coin for the coin lines (localised).
std::string CoinText(const EnchantCoin& coin);
// The league's shown name (localised).
std::string LeagueName(UserRank rank);

// The league line shared by the win and lose panels.
struct LeagueLine {
  Ref<GameObject> RankChangedPanel;
  Ref<Image> rankIcon;
  Ref<Label> rankName;
  Ref<Label> rankChangedText;
  void Show(int rValueChanged) const;
};

// Runs the reward writes one after the other, each once the previous one completed (faulted or not).
// The chain lives in the writes' continuations, so it finishes even when its panel is gone.
using RewardStep = std::function<Async<Unit>()>;
void RunInOrder(std::vector<RewardStep> steps);

}  // namespace qv
