/*
 * Turns stored rank points, deck strings and wave numbers into the texts, colours and numbers that
 * screens show. Nothing here keeps state. Rank points are shifted by kRankPointFloor and mostly
 * halved into league points, so the slider and the ranking rows share one conversion. Names go
 * through the locale table, and league colours come from DBManager, with white standing in when
 * there is none.
 */
#include "menus/pvp/PvpText.h"

#include <cmath>
#include <cstdio>

#include "data/DBManager.h"
#include "data/Leagues.h"
#include "data/ListFormats.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"

namespace qv::pvp {

std::string Tr(std::string_view table, std::string_view key) {
  return Localization::Instance().Text(table, key);
}

// Only the first "{0}" is replaced; a text without one comes back unchanged, and arg is dropped.
std::string Format(std::string text, std::string_view arg) {
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, arg);
  return text;
}

std::string ColorTag(Color c, std::string_view text) {
  // Clamping first keeps each channel to two hex digits; 0.5 becomes 127.5, rounds to 128 and
  // prints as 80.
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char hex[16];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return "<color=" + std::string(hex) + ">" + std::string(text) + "</color>";
}

std::string LeagueName(UserRank rank) {
  return Tr(kTable, EnumName(rank));
}

Color LeagueColor(UserRank rank) {
  const auto* db = DBManager::Instance();
  if (!db) return Color::White();
  // The modulo wraps a league value beyond the colour list back to its start.
  return db->rankColors[static_cast<std::size_t>(EnumValue(rank)) % db->rankColors.size()];
}

double LeaguePoints(std::int32_t rankPoint) {
  return (static_cast<double>(rankPoint) - kRankPointFloor) * 0.5;
}

// Works in integers so the half is exact. 1425 gives twice = 425, whole = 212 and an odd
// remainder, hence "212.5". 999 gives twice = -1 and whole = 0, which has lost its sign, so the
// "-" is added by hand for "-0.5".
std::string LpNumber(std::int32_t rankPoint) {
  const std::int64_t twice = static_cast<std::int64_t>(rankPoint) - kRankPointFloor;
  const std::int64_t whole = twice / 2;  // toward zero
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%lld%s", twice < 0 && whole == 0 ? "-" : "",
                static_cast<long long>(whole), twice % 2 != 0 ? ".5" : "");
  return buf;
}

std::string OpponentRankText(std::int32_t rankPoint) {
  return LeagueName(ComputeRank(rankPoint)) + " (" + LpNumber(rankPoint) + " lp)";
}

std::int32_t RankerLP(std::int32_t rankPoint) {
  return static_cast<std::int32_t>(std::trunc(LeaguePoints(rankPoint)));
}

std::int32_t OwnRowPoints(std::int32_t rankPoint) {
  return rankPoint - kRankPointFloor;
}

LeagueSliderModel SliderFor(std::int32_t rankPoint) {
  LeagueSliderModel m;
  m.current = ComputeRank(rankPoint);
  m.topLeague = m.current == UserRank::Heroes;
  // Heroes has no successor, so it names itself as next instead of stepping past the last league.
  m.next = m.topLeague ? UserRank::Heroes : static_cast<UserRank>(EnumValue(m.current) + 1);
  // 200 points fill the slider: 50 points into the league gives 0.25.
  m.value = static_cast<float>(GetLeaguePoint(rankPoint)) * 0.005f;
  m.currentLP = RankerLP(rankPoint);
  m.currentGradeLP = EnumValue(m.current) * 100;
  m.nextGradeLP = m.currentGradeLP + 100;
  return m;
}

// Sign and colour follow the unhalved change while the number is halved: 15 gives "+7 LP" in
// green, -15 gives "-7 LP" in red.
RankChange RankChangeText(std::int32_t change) {
  const std::int32_t lp = static_cast<std::int32_t>(change * 0.5);  // truncated toward zero
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d LP", change > 0 ? "+" : "", static_cast<int>(lp));
  if (change > 0) return {buf, Color{0.1788f, 0.9245f, 0.1788f, 1}};
  if (change < 0) return {buf, Color{1, 0.2392f, 0.3776f, 1}};
  return {"0", Color::White()};
}

std::string LevelText(int level) {
  return level == 11 ? "M" : std::to_string(level);
}

std::vector<DeckIcon> DeckIcons(std::string_view deckInfo) {
  std::vector<DeckIcon> out;
  int bad = 0;
  for (std::string_view item : SplitListItems(deckInfo)) {
    const auto fields = SplitFields(item);
    std::int32_t idx = 0, level = 0;
    // The field count is tested first, so fields[1] is not read from an item that lacks it.
    if (fields.size() != 2 || !ParseInt32(fields[0], idx) || !ParseInt32(fields[1], level) || idx < 0 ||
        level < 1) {
      ++bad;
      continue;
    }
    out.push_back({idx, LevelText(level)});
  }
  if (bad > 0) Log::Error("deck icons: ", bad, " item(s) of a deck text are not \"index,level\"; left out");
  return out;
}

bool IsStartingDefenseDeck(std::string_view deck) {
  return deck == kStartingDefenseDeck || deck == kStartingDefenseDeckUpgraded;
}

// Steps once every five waves and repeats after six: wave 5 gives 0, wave 30 gives 5, wave 35
// gives 0 again. Waves 0 to 4 give -1, which the correction turns into 5.
int HeroMatchIndex(int wave) {
  const int k = (wave / 5 - 1) % 6;
  return k < 0 ? k + 6 : k;
}

}  // namespace qv::pvp
