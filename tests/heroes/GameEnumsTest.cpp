/*
 * Checks that the game's enums convert to names and numbers and back without loss. One template
 * walks the entries of an enum and tries both directions; the tests call it for each enum with its
 * expected size, then pin single stored numbers and the answers to unknown input.
 */
#include <gtest/gtest.h>

#include <set>

#include "heroes/GameEnums.h"

namespace qv {
namespace {

// Names must round-trip and be unique, or a stored name could read back as another value.
template <class E>
void ExpectRoundTrip(std::size_t count) {
  // The count makes an added or removed entry fail here until the number in the test is changed
  // too.
  const auto entries = EnumEntries<E>();
  EXPECT_EQ(entries.size(), count);
  std::set<std::string_view> names;
  for (const auto& [e, name] : entries) {
    // insert reports false in `second` when the name is already in the set.
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(ParseEnum<E>(name), e) << name;
    EXPECT_EQ(EnumFromValue<E>(EnumValue(e)), e) << name;
    EXPECT_EQ(EnumName(e), name);
  }
}

TEST(GameEnums, NamesRoundTrip) {
  ExpectRoundTrip<GameType>(3);
  ExpectRoundTrip<PlayType>(2);
  ExpectRoundTrip<GameMode>(4);
  ExpectRoundTrip<HeroRarity>(3);
  ExpectRoundTrip<HeroGroup>(8);
  ExpectRoundTrip<ExploreGroup>(9);
  ExpectRoundTrip<SkillType>(2);
  ExpectRoundTrip<NamedSkill>(13);
  ExpectRoundTrip<EnemyType>(3);
  ExpectRoundTrip<EnemyStatusType>(3);
  ExpectRoundTrip<StageType>(2);
  ExpectRoundTrip<UserRank>(9);
  ExpectRoundTrip<RewardType>(5);
  ExpectRoundTrip<MailType>(4);
  ExpectRoundTrip<CardType>(3);
  ExpectRoundTrip<GoodsType>(5);
  ExpectRoundTrip<CurrencyType>(3);
  ExpectRoundTrip<TimerButtonIDs>(11);
}

TEST(GameEnums, StoredValuesAndUnknownInput) {
  // These numbers are what stored data holds, so reordering an enum would change its meaning.
  // Rarity counts down: legendary is 0 and common 2.
  EXPECT_EQ(EnumValue(HeroRarity::legendary), 0);
  EXPECT_EQ(EnumValue(HeroRarity::common), 2);
  EXPECT_EQ(EnumValue(ExploreGroup::None), 8);
  EXPECT_EQ(EnumValue(NamedSkill::duplicity), 12);
  EXPECT_EQ(EnumValue(UserRank::Heroes), 8);
  EXPECT_EQ(EnumValue(GoodsType::noblehero), 4);
  EXPECT_EQ(EnumValue(TimerButtonIDs::TimeGold), 10);
  // 3 is a gap below noblehero's 4, so a plain range check would not be enough. For HeroGroup, 8
  // is one past the last of its eight values, 0 to 7.
  EXPECT_FALSE(EnumFromValue<GoodsType>(3).has_value());
  EXPECT_FALSE(EnumFromValue<HeroGroup>(8).has_value());
  EXPECT_FALSE(ParseEnum<NamedSkill>("Iron").has_value());  // names are case-sensitive
  EXPECT_EQ(EnumName(static_cast<HeroGroup>(42)), "");
}

}  // namespace
}  // namespace qv
