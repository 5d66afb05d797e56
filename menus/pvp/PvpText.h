#pragma once
// What the PvP, ranking and league screens show, as pure functions of the stored values, so each rule
// has one home and a test.
//
// Index
//   Texts           Tr(table, key), Format(text, arg), ColorTag(colour, text)
//   League points   LeaguePoints(rp) = (rp - 1000) * 0.5; LpNumber ("212.5"); OpponentRankText
//                   ("Bronze (212.5 lp)"); RankerLP (halved, truncated); OwnRowPoints (rp - 1000)
//   League slider   LeagueSliderModel SliderFor(rp): value, LP, the league's LP borders, next league
//   Defence log     RankChangeText(change) with its colour: "+7 LP" green, "-7 LP" red, "0"
//   Decks           DeckIcons(deckInfo): one icon per readable item, level 11 shown as "M"
//   Reminder        IsStartingDefenseDeck(deck)
//   Boss matchup    HeroMatchIndex(wave): ((wave div 5) - 1) mod 6, never negative
//
// Contracts: main thread only (texts come from the selected locale). Nothing here touches the store.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "heroes/GameEnums.h"
#include "platform/engine/Math.h"

namespace qv::pvp {

inline constexpr std::string_view kTable = "RANKED";
inline constexpr std::string_view kMailTable = "INBOX";
inline constexpr std::string_view kExploreTable = "EXPLORE";

// The entry of the selected locale (English, then the key, when missing).
std::string Tr(std::string_view table, std::string_view key);
// Replaces "{0}" in `text` by `arg`.
std::string Format(std::string text, std::string_view arg);
std::string ColorTag(Color c, std::string_view text);

// The localised name of a league (table "RANKED", keyed by the league's name).
std::string LeagueName(UserRank rank);
Color LeagueColor(UserRank rank);

double LeaguePoints(std::int32_t rankPoint);
// LP as a decimal number: "212.5", "0", "-0.5" (a half shows as .5, whole values without a point).
std::string LpNumber(std::int32_t rankPoint);
// League name, " (", LP, " lp)".
std::string OpponentRankText(std::int32_t rankPoint);
// A ranking row: LP truncated toward zero.
std::int32_t RankerLP(std::int32_t rankPoint);
// The player's own row shows rank points - 1000, not halved.
std::int32_t OwnRowPoints(std::int32_t rankPoint);

struct LeagueSliderModel {
  bool topLeague = false;  // Heroes: the slider is replaced by the top-league display
  float value = 0;         // 0 .. 0.995
  std::int32_t currentLP = 0;
  UserRank current = UserRank::Beginner;
  UserRank next = UserRank::Iron;
  std::int32_t currentGradeLP = 0;  // the LP at which the league starts
  std::int32_t nextGradeLP = 100;   // ... and ends
};
LeagueSliderModel SliderFor(std::int32_t rankPoint);

struct RankChange {
  std::string text;
  Color color = Color::White();
};
// The defender's change as LP: "+" and half the change (truncated) and "LP" in green; a loss in red;
// "0" for none.
RankChange RankChangeText(std::int32_t rankPointChanged);

struct DeckIcon {
  int heroIndex = 0;
  std::string levelText;
};
// Items of a deck string in order; an item that is not two integers (a catalogue index from 0, a level from
// 1) is left out, logged once per call.
std::vector<DeckIcon> DeckIcons(std::string_view deckInfo);
std::string LevelText(int level);

inline constexpr std::string_view kStartingDefenseDeck = "0,1|1,1|2,1|3,1|4,1|5,1|";
inline constexpr std::string_view kStartingDefenseDeckUpgraded = "0,2|1,1|2,1|3,1|4,1|5,1|";
bool IsStartingDefenseDeck(std::string_view defenseDeck);

int HeroMatchIndex(int wave);

}  // namespace qv::pvp
