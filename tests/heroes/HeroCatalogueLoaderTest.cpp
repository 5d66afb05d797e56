/*
 * Tests how the hero catalogue is read from JSON: which documents are accepted, which defaults are
 * filled in, and how faults are reported. Most tests take the valid document built by ValidDoc,
 * change one or two places, and hand it to HeroCatalogue::FromJson, which returns null and fills a
 * list of messages when it refuses. The fixture collects the logged errors beside that list, so
 * both ways of reporting can be compared. The last test is separate and covers how asset paths are
 * chosen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "heroes/HeroCatalogue.h"
#include "platform/services/Assets.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

using json = nlohmann::json;

// A valid 48-record catalogue that depends on nothing in the shipped data.
json ValidDoc() {
  json heroes = json::array();
  for (int i = 0; i < kCatalogueSize; ++i) {
    const int group = i / kHeroesPerGroup;
    // Two positions are tied to a class, 0 to Civilian and 42 to Turret; the others can share
    // Vanilla because the loader does not ask for distinct classes.
    const char* cls = i == kCivilianIndex ? "Civilian" : i == kTurretIndex ? "Turret" : "Vanilla";
    // Rarity and group are worked out from the position, as the loader demands. Names H0 to H47
    // are distinct, and the empty skillRates shows that this table may be left empty although a
    // filled one needs four entries.
    heroes.push_back({{"index", i},
                      {"heroName", std::string("H").append(std::to_string(i))},
                      {"heroClass", cls},
                      {"bullet", "Bullet"},
                      {"heroRarity", EnumName(RarityOfSlot(i % kHeroesPerGroup))},
                      {"heroGroup", EnumName(static_cast<HeroGroup>(group))},
                      {"namedSkill", json::array({"iron"})},
                      {"skillType", "passive"},
                      {"skillDescs", 2},
                      {"skillValues", {1, 2, 3, 4}},
                      {"skillRates", json::array()}});
  }
  return {{"heroes", heroes}};
}

// Catches log lines in place of printing them and keeps those of level Error.
class QuietLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink holds a pointer to this fixture, so TearDown must take it away before the fixture
    // is destroyed.
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) logged.push_back(line);
    });
  }
  void TearDown() override { Log::SetSink(nullptr); }
  std::vector<std::string> logged;
};

using HeroCatalogueLoader = QuietLog;

TEST_F(HeroCatalogueLoader, AcceptsValidDocumentAndAppliesCombatSection) {
  json doc = ValidDoc();
  // Keys that begin with an underscore are notes and pass at the top level and inside a record,
  // where other unknown keys are refused.
  doc["_note"] = "designer notes are ignored";
  doc["heroes"][3]["_todo"] = "retune";
  // Gives a new base for common heroes only, to show that the rarities left out keep their
  // standard figure.
  doc["combat"] = {{"atkSpeed", 0.75}, {"atkDamageBase", {{"common", 11}}}};
  std::vector<std::string> errors;
  auto cat = HeroCatalogue::FromJson(doc, "test.json", &errors);
  ASSERT_NE(cat, nullptr) << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(cat->Count(), 48);
  EXPECT_EQ(cat->GroupCount(), 8);
  const HeroData* h1 = cat->Get(1);
  EXPECT_EQ(h1->atkSpeed, 0.75f);
  // Hero 1 is common and at level 1, so its damage is the new base itself: 11 + 1 - 1.
  EXPECT_EQ(h1->atkDamage, 11);
  EXPECT_EQ(cat->Get(5)->atkDamage, 14);  // legendary keeps the standard figure
  EXPECT_EQ(h1->heroObject, "Vanilla");   // template and sprite default to class and name
  EXPECT_EQ(h1->heroSprite, "H1");
  EXPECT_EQ(h1->namedSkillStr, "iron");
  // Compares pointers: the search by name must return the catalogue's own record, not a copy.
  EXPECT_EQ(cat->FindByName("H47"), cat->Get(47));
  // One past the last index, 47, gives null.
  EXPECT_EQ(cat->Get(48), nullptr);
}

// Each case spoils a valid document in one way, so the fault named in `expect` is the reason for
// the refusal.
TEST_F(HeroCatalogueLoader, RefusesMalformedDocuments) {
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    std::vector<std::string> expect;  // every piece must appear in one error message
  };
  // Expected texts follow from the position: record 11 has slot 11 % 6 = 5 and must be legendary,
  // record 3 must be special, and record 6 opens group 1, Kingdom. The label in brackets is the
  // record's own name, so the duplicate in record 20 reads H19, and a record without a name gets
  // no brackets.
  const std::vector<Case> cases = {
      {"three skill values", [](json& d) { d["heroes"][7]["skillValues"] = {1, 2, 3}; },
       {"record 7 (H7)", "field skillValues", "3 entries"}},
      {"one skill rate", [](json& d) { d["heroes"][30]["skillRates"] = {5}; },
       {"record 30 (H30)", "field skillRates", "1 entries"}},
      {"text in a skill table", [](json& d) { d["heroes"][8]["skillValues"][2] = "x"; },
       {"record 8 (H8)", "field skillValues", "entry 2"}},
      {"unknown class", [](json& d) { d["heroes"][12]["heroClass"] = "Archr"; },
       {"record 12 (H12)", "field heroClass", "\"Archr\""}},
      {"unknown projectile", [](json& d) { d["heroes"][13]["bullet"] = "Rocket"; },
       {"record 13 (H13)", "field bullet"}},
      {"rarity against slot", [](json& d) { d["heroes"][3]["heroRarity"] = "common"; },
       {"record 3 (H3)", "field heroRarity", "special"}},
      {"legendary slot", [](json& d) { d["heroes"][11]["heroRarity"] = "special"; },
       {"record 11 (H11)", "field heroRarity", "legendary"}},
      {"group against block", [](json& d) { d["heroes"][6]["heroGroup"] = "Expedition"; },
       {"record 6 (H6)", "field heroGroup", "Kingdom"}},
      {"unknown group name", [](json& d) { d["heroes"][9]["heroGroup"] = "Navy"; },
       {"record 9 (H9)", "field heroGroup", "\"Navy\""}},
      {"index not position", [](json& d) { d["heroes"][10]["index"] = 11; },
       {"record 10 (H10)", "field index", "expected 10"}},
      {"fractional index", [](json& d) { d["heroes"][4]["index"] = 4.5; },
       {"record 4 (H4)", "field index", "whole number"}},
      {"record 0 not Civilian", [](json& d) { d["heroes"][0]["heroClass"] = "Vanilla"; },
       {"record 0 (H0)", "field heroClass", "Civilian"}},
      {"record 42 not Turret", [](json& d) { d["heroes"][42]["heroClass"] = "Cannon"; },
       {"record 42 (H42)", "field heroClass", "Turret"}},
      {"47 records", [](json& d) { d["heroes"].erase(47); }, {"field heroes", "holds 47 records"}},
      {"duplicate name", [](json& d) { d["heroes"][20]["heroName"] = "H19"; },
       {"record 20 (H19)", "field heroName", "record 19"}},
      {"missing name", [](json& d) { d["heroes"][5].erase("heroName"); },
       {"record 5", "field heroName", "missing"}},
      {"misspelt field", [](json& d) { d["heroes"][14]["skilValues"] = {1, 2, 3, 4}; },
       {"record 14 (H14)", "field skilValues", "unknown field"}},
      {"three descriptions", [](json& d) { d["heroes"][15]["skillDescs"] = 3; },
       {"record 15 (H15)", "field skillDescs"}},
      {"unknown named skill", [](json& d) { d["heroes"][16]["namedSkill"] = {"iron", "irn"}; },
       {"record 16 (H16)", "field namedSkill", "entry 1"}},
      {"level above maximum", [](json& d) { d["heroes"][17]["level"] = 12; },
       {"record 17 (H17)", "field level"}},
      {"record not an object", [](json& d) { d["heroes"][18] = 5; }, {"record 18", "expected an object"}},
      {"heroes not a list", [](json& d) { d["heroes"] = json::object(); }, {"field heroes", "list"}},
      {"no heroes", [](json& d) { d.erase("heroes"); }, {"field heroes", "missing"}},
      {"zero attack speed", [](json& d) { d["combat"] = {{"atkSpeed", 0}}; },
       {"combat", "field atkSpeed", "above 0"}},
      {"unknown top-level key", [](json& d) { d["hero"] = json::array(); }, {"field hero", "unknown field"}},
  };
  for (const Case& c : cases) {
    // A fresh document for each case, or the faults of earlier cases would add up.
    json doc = ValidDoc();
    c.edit(doc);
    std::vector<std::string> errors;
    logged.clear();
    auto cat = HeroCatalogue::FromJson(doc, "heroes.json", &errors);
    EXPECT_EQ(cat, nullptr) << c.what;
    bool matched = false;
    for (const std::string& e : errors) {
      // The message must begin with the source name, and all pieces must stand in the same
      // message; pieces spread over several do not count. Further messages about the same fault
      // are allowed.
      bool all = e.rfind("heroes.json: ", 0) == 0;
      for (const std::string& piece : c.expect) all = all && e.find(piece) != std::string::npos;
      matched = matched || all;
    }
    EXPECT_TRUE(matched) << c.what << ": got " << (errors.empty() ? "no error" : errors[0]);
    // At least as many: the loader may log more lines than it returns, but not fewer.
    EXPECT_GE(logged.size(), errors.size()) << c.what << ": every problem must be logged";
  }
}

// Two faults in records far apart, 2 and 40: reading must go on after the first so that a designer
// sees both at once.
TEST_F(HeroCatalogueLoader, ReportsEveryProblemOfAFile) {
  json doc = ValidDoc();
  doc["heroes"][2]["heroClass"] = "Nobody";
  doc["heroes"][40]["skillRates"] = {1, 2};
  std::vector<std::string> errors;
  EXPECT_EQ(HeroCatalogue::FromJson(doc, "heroes.json", &errors), nullptr);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(HeroCatalogueLoader, UnreadableFilesGiveNoCatalogue) {
  std::vector<std::string> errors;
  // A missing file is reported like a bad document: null, a message in the list and a logged line
  // with the path.
  EXPECT_EQ(HeroCatalogue::LoadFile("/nonexistent/heroes.json", &errors), nullptr);
  EXPECT_FALSE(errors.empty());
  ASSERT_FALSE(logged.empty());
  EXPECT_NE(logged[0].find("/nonexistent/heroes.json"), std::string::npos);

  // Drops the lines about the missing file, so the count below belongs to the broken text alone.
  logged.clear();
  // The doubled comma is a syntax error. Parsing returns an empty optional and does not throw, and
  // the log names both source and line.
  EXPECT_FALSE(ParseJsonText("{\"heroes\": [1,,]}", "broken.json").has_value());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("broken.json"), std::string::npos);
  EXPECT_NE(logged[0].find("line 1"), std::string::npos);
}

// A single record can be read without a catalogue around it. The caller supplies the source and
// the label that the messages begin with.
TEST_F(HeroCatalogueLoader, SingleDefinitionForListsOutsideTheCatalogue) {
  json rec = ValidDoc()["heroes"][1];
  rec["heroClass"] = "Vanilla";
  rec["level"] = 5;
  std::vector<std::string> errors;
  auto h = ParseHeroDefinition(rec, "deck.json", "entry 0", HeroBalance{}, errors);
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->level, 5);
  EXPECT_EQ(h->atkDamage, 14);      // load steps ran: common 10 + level 5 - 1
  // Level 5 falls in tier 1, and tiers count from 0, so the second entry of {1, 2, 3, 4} is used.
  EXPECT_EQ(h->skillValue, 2.0f);   // tier 1
  rec["skillValues"] = {1};
  EXPECT_FALSE(ParseHeroDefinition(rec, "deck.json", "entry 0", HeroBalance{}, errors).has_value());
  // The same list served both calls, so one entry also shows that the good record added none.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("deck.json: entry 0 (H1): field skillValues", 0), 0u) << errors[0];
}

TEST(Assets, PathFollowsEnvironmentOverride) {
  const char* old = std::getenv("QUORVANE_ASSETS");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv.
  const std::string saved = old ? old : "";
  setenv("QUORVANE_ASSETS", "/tmp/qv-assets", 1);
  EXPECT_EQ(AssetPath("heroes.json"), "/tmp/qv-assets/heroes.json");
  // An empty variable counts as not set, so the built-in asset folder is used.
  setenv("QUORVANE_ASSETS", "", 1);
  EXPECT_EQ(AssetPath("heroes.json"), std::string(QUORVANE_ASSET_DIR) + "/heroes.json");
  // Puts the environment back as it was, including the case where the variable did not exist,
  // since later tests in the same process find their assets through it.
  if (old) setenv("QUORVANE_ASSETS", saved.c_str(), 1);
  else unsetenv("QUORVANE_ASSETS");
}

}  // namespace
}  // namespace qv
