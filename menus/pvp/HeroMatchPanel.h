#pragma once
// The battle's PvP parts, built into the battle scene's screen by the two builders below.
//
//   MatchInfo        the header with both players: names and league icons in their league colours
//                    (from GameManager's playerEntry / opEntry)
//   HeroMatchPanel   every fifth wave, the two heroes that face each other as named bosses: hero
//                    ((wave div 5) - 1) mod 6 of each deck with its picture, localised name and the names
//                    of its named skills; shown for a few seconds
//
//   BuildMatchInfo(hud)         adds the header (top of the screen, under the top bar)
//   BuildHeroMatchPanel(hud)    adds the panel, hidden, and installs LaneHooks::showHeroMatchPanel so the
//                               player's wave spawner announces every fifth wave
#include <string>

#include "heroes/GameEnums.h"
#include "platform/engine/GameObject.h"

namespace qv {

class HeroData;
class Image;
class Label;

class MatchInfo : public Component {
 public:
  QV_CLONEABLE(MatchInfo)
  Ref<Label> playerName, opName;
  Ref<Image> playerRankIcon, opRankIcon;
  UserRank pRank = UserRank::Beginner, oRank = UserRank::Beginner;

  void OnEnable() override;
};

class HeroMatchPanel : public Component {
 public:
  QV_CLONEABLE(HeroMatchPanel)
  Ref<Image> playerHeroImage, opHeroImage;
  Ref<Label> playerHeroName, playerHeroRune, opHeroName, opHeroRune;
  Ref<Label> waveText;
  float showSeconds = 3.0f;  // real seconds; 0 keeps it shown

  void Initialize(int wave);
  // Hides the panel if shown, prepares it for `wave` and shows it.
  void Announce(int wave);
  // "iron, frozen" as the localised rune names, left out when a name is missing.
  static std::string RuneText(const HeroData& hero);

 private:
  Task HideLater();
  TaskHandle hide_;
};

GameObject* BuildMatchInfo(GameObject* hud);
GameObject* BuildHeroMatchPanel(GameObject* hud);

}  // namespace qv
