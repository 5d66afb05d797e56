/*
 * Fixes the numbers of the game's enumerations and converts them to and from names through one set
 * of templates. Each enumeration has its own EnumTable specialisation, and the lookups walk that
 * table from the front, so the table decides which values count as known. A new enumerator
 * therefore needs a row as well: without one the code still compiles, but its name comes out empty
 * and neither ParseEnum nor EnumFromValue can return it.
 */
#pragma once
// Enumerations shared across the game, with their stored values.
//
// Every value here is written to the database or compared with stored data, so the numbers are part of
// the save format: never renumber an enumerator, only append. GoodsType skips 3 on purpose (a retired kind
// whose number stays reserved).
//
//   EnumName(e)            the enumerator's name as written in data files and localisation keys ("iron").
//   ParseEnum<E>(name)     the enumerator with that exact name, or nullopt.
//   EnumFromValue<E>(v)    the enumerator with that stored number, or nullopt (stored data may be stale).
//   EnumEntries<E>()       every (enumerator, name) pair in value order.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace qv {

// The fixed underlying type lets a variable hold any 32-bit number, even one without an
// enumerator, so a cast alone proves nothing about stored data.
enum class GameType : std::int32_t { Exploration = 0, Mine = 1, Ranked = 2 };
enum class PlayType : std::int32_t { Solo = 0, PVP = 1 };
enum class GameMode : std::int32_t { Standard = 0, Survive = 1, DoubleEnergy = 2, HackAndSlash = 3 };
// The order is the reverse of EnemyType's: common is 2 here and 0 there, so numbers must not be
// carried from one to the other.
enum class HeroRarity : std::int32_t { legendary = 0, special = 1, common = 2 };
// Shares the numbers 0 to 7 with ExploreGroup, but 6 is named Military here and Army there.
// Convert between the two by number; converting by name fails for that group.
enum class HeroGroup : std::int32_t {
  Expedition = 0, Kingdom = 1, Street = 2, Rebel = 3, Armada = 4, Wild = 5, Military = 6, Project = 7
};
// None is 8, not 0, so a zero-initialised value means Expedition. It has no counterpart in
// HeroGroup, where EnumFromValue gives nullopt for 8.
enum class ExploreGroup : std::int32_t {
  Expedition = 0, Kingdom = 1, Street = 2, Rebel = 3, Armada = 4, Wild = 5, Army = 6, Project = 7, None = 8
};
enum class SkillType : std::int32_t { passive = 0, active = 1 };
enum class NamedSkill : std::int32_t {
  none = 0, iron = 1, frozen = 2, warrior = 3, critic = 4, restoration = 5, poor = 6, pride = 7,
  silence = 8, wealth = 9, spawn = 10, acceleration = 11, duplicity = 12
};
enum class EnemyType : std::int32_t { common = 0, special = 1, boss = 2 };
enum class EnemyStatusType : std::int32_t { slowed = 0, wounded = 1, stunned = 2 };
enum class StageType : std::int32_t { Normal = 0, Lastboss = 1 };
enum class UserRank : std::int32_t {
  Beginner = 0, Iron = 1, Bronze = 2, Silver = 3, Gold = 4, Platinum = 5, Diamond = 6, Challenger = 7,
  Heroes = 8
};
// Gold and Moonstone have the same numbers as in CurrencyType, but the names there are lower case,
// so "Gold" parses here and not there.
enum class RewardType : std::int32_t { None = 0, Gold = 1, Moonstone = 2, Hero = 3, Coin = 4 };
enum class MailType : std::int32_t { Notice = 0, Letter = 1, Gift = 2, Reward = 3 };
enum class CardType : std::int32_t { Basic = 0, Noble = 1, Mythic = 2 };
// Because of the gap, a value is not a position in the table: noblehero is stored as 4 but sits at
// index 3, and EnumFromValue gives nullopt for 3.
enum class GoodsType : std::int32_t { package = 0, hero = 1, exchange = 2, noblehero = 4, specialPackage = 5 };
enum class CurrencyType : std::int32_t { none = 0, gold = 1, moonstone = 2 };
// The misspelt "Speical" names are stored keys of the timer settings; they stay as they are.
enum class TimerButtonIDs : std::int32_t {
  Dice1 = 0, Dice2 = 1, Dice3 = 2, LeagueReward = 3, MineReward = 4, RewardButton = 5,
  TopSpeicalPackage = 6, BotSpeicalPackage = 7, TimeNoble = 8, TimeMoonstone = 9, TimeGold = 10
};

// Must be kept equal to the number of HeroGroup enumerators by hand; ExploreGroup's None is not
// counted.
constexpr int kHeroGroupCount = 8;

// Name tables, one specialisation per enumeration, in value order.
template <class E>
struct EnumTable;

// The preprocessor splits arguments at commas even inside braces, so the rows are taken as
// variadic arguments and joined again by __VA_ARGS__. Naming P lets to_array accept braced rows
// and work out their number itself. An enumeration without a table fails to compile when looked
// up, as the primary template has no definition.
#define QV_ENUM_TABLE(E, ...)                                                      \
  template <>                                                                      \
  struct EnumTable<E> {                                                            \
    using P = std::pair<E, std::string_view>;                                      \
    static constexpr auto entries = std::to_array<P>({__VA_ARGS__});              \
  };

// The strings are what ParseEnum matches, so changing one breaks data that uses the old spelling,
// even if the enumerator is untouched.
QV_ENUM_TABLE(GameType, {GameType::Exploration, "Exploration"}, {GameType::Mine, "Mine"},
              {GameType::Ranked, "Ranked"})
QV_ENUM_TABLE(PlayType, {PlayType::Solo, "Solo"}, {PlayType::PVP, "PVP"})
QV_ENUM_TABLE(GameMode, {GameMode::Standard, "Standard"}, {GameMode::Survive, "Survive"},
              {GameMode::DoubleEnergy, "DoubleEnergy"}, {GameMode::HackAndSlash, "HackAndSlash"})
QV_ENUM_TABLE(HeroRarity, {HeroRarity::legendary, "legendary"}, {HeroRarity::special, "special"},
              {HeroRarity::common, "common"})
QV_ENUM_TABLE(HeroGroup, {HeroGroup::Expedition, "Expedition"}, {HeroGroup::Kingdom, "Kingdom"},
              {HeroGroup::Street, "Street"}, {HeroGroup::Rebel, "Rebel"}, {HeroGroup::Armada, "Armada"},
              {HeroGroup::Wild, "Wild"}, {HeroGroup::Military, "Military"}, {HeroGroup::Project, "Project"})
QV_ENUM_TABLE(ExploreGroup, {ExploreGroup::Expedition, "Expedition"}, {ExploreGroup::Kingdom, "Kingdom"},
              {ExploreGroup::Street, "Street"}, {ExploreGroup::Rebel, "Rebel"},
              {ExploreGroup::Armada, "Armada"}, {ExploreGroup::Wild, "Wild"}, {ExploreGroup::Army, "Army"},
              {ExploreGroup::Project, "Project"}, {ExploreGroup::None, "None"})
QV_ENUM_TABLE(SkillType, {SkillType::passive, "passive"}, {SkillType::active, "active"})
QV_ENUM_TABLE(NamedSkill, {NamedSkill::none, "none"}, {NamedSkill::iron, "iron"},
              {NamedSkill::frozen, "frozen"}, {NamedSkill::warrior, "warrior"},
              {NamedSkill::critic, "critic"}, {NamedSkill::restoration, "restoration"},
              {NamedSkill::poor, "poor"}, {NamedSkill::pride, "pride"}, {NamedSkill::silence, "silence"},
              {NamedSkill::wealth, "wealth"}, {NamedSkill::spawn, "spawn"},
              {NamedSkill::acceleration, "acceleration"}, {NamedSkill::duplicity, "duplicity"})
QV_ENUM_TABLE(EnemyType, {EnemyType::common, "common"}, {EnemyType::special, "special"},
              {EnemyType::boss, "boss"})
QV_ENUM_TABLE(EnemyStatusType, {EnemyStatusType::slowed, "slowed"}, {EnemyStatusType::wounded, "wounded"},
              {EnemyStatusType::stunned, "stunned"})
QV_ENUM_TABLE(StageType, {StageType::Normal, "Normal"}, {StageType::Lastboss, "Lastboss"})
QV_ENUM_TABLE(UserRank, {UserRank::Beginner, "Beginner"}, {UserRank::Iron, "Iron"},
              {UserRank::Bronze, "Bronze"}, {UserRank::Silver, "Silver"}, {UserRank::Gold, "Gold"},
              {UserRank::Platinum, "Platinum"}, {UserRank::Diamond, "Diamond"},
              {UserRank::Challenger, "Challenger"}, {UserRank::Heroes, "Heroes"})
QV_ENUM_TABLE(RewardType, {RewardType::None, "None"}, {RewardType::Gold, "Gold"},
              {RewardType::Moonstone, "Moonstone"}, {RewardType::Hero, "Hero"}, {RewardType::Coin, "Coin"})
QV_ENUM_TABLE(MailType, {MailType::Notice, "Notice"}, {MailType::Letter, "Letter"},
              {MailType::Gift, "Gift"}, {MailType::Reward, "Reward"})
QV_ENUM_TABLE(CardType, {CardType::Basic, "Basic"}, {CardType::Noble, "Noble"}, {CardType::Mythic, "Mythic"})
QV_ENUM_TABLE(GoodsType, {GoodsType::package, "package"}, {GoodsType::hero, "hero"},
              {GoodsType::exchange, "exchange"}, {GoodsType::noblehero, "noblehero"},
              {GoodsType::specialPackage, "specialPackage"})
QV_ENUM_TABLE(CurrencyType, {CurrencyType::none, "none"}, {CurrencyType::gold, "gold"},
              {CurrencyType::moonstone, "moonstone"})
QV_ENUM_TABLE(TimerButtonIDs, {TimerButtonIDs::Dice1, "Dice1"}, {TimerButtonIDs::Dice2, "Dice2"},
              {TimerButtonIDs::Dice3, "Dice3"}, {TimerButtonIDs::LeagueReward, "LeagueReward"},
              {TimerButtonIDs::MineReward, "MineReward"}, {TimerButtonIDs::RewardButton, "RewardButton"},
              {TimerButtonIDs::TopSpeicalPackage, "TopSpeicalPackage"},
              {TimerButtonIDs::BotSpeicalPackage, "BotSpeicalPackage"},
              {TimerButtonIDs::TimeNoble, "TimeNoble"}, {TimerButtonIDs::TimeMoonstone, "TimeMoonstone"},
              {TimerButtonIDs::TimeGold, "TimeGold"})

#undef QV_ENUM_TABLE

template <class E>
constexpr std::span<const std::pair<E, std::string_view>> EnumEntries() {
  // The span views a static array, so it stays valid for the whole run and copies nothing.
  return EnumTable<E>::entries;
}

// An out-of-range value (a cast from bad stored data) yields an empty name rather than garbage.
template <class E>
constexpr std::string_view EnumName(E value) {
  for (const auto& [e, name] : EnumTable<E>::entries)
    if (e == value) return name;
  // The empty view has a null data pointer, so use its size and don't hand data() to code that
  // expects a C string.
  return {};
}

// Matching is case-sensitive and does no trimming: "legendary" gives HeroRarity::legendary,
// "Legendary" gives nullopt.
template <class E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
  for (const auto& [e, n] : EnumTable<E>::entries)
    if (n == name) return e;
  // An empty name ends here too, as no row has one; the empty result of EnumName therefore never
  // parses back into a value.
  return std::nullopt;
}

// The parameter is 64 bits wide so that a large number is compared before any narrowing:
// 4294967296 would become 0 as a 32-bit value and pass for the first enumerator, but here it gives
// nullopt.
template <class E>
constexpr std::optional<E> EnumFromValue(std::int64_t value) {
  for (const auto& [e, n] : EnumTable<E>::entries)
    if (static_cast<std::int64_t>(e) == value) return e;
  return std::nullopt;
}

// Does not consult the table, so an unknown value passes through unchanged; for values in the
// table, EnumFromValue reverses it.
template <class E>
constexpr std::int32_t EnumValue(E value) {
  return static_cast<std::int32_t>(value);
}

}  // namespace qv
