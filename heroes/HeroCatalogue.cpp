/*
 * Turns the hero list document into a checked catalogue, or into a list of problems and no
 * catalogue at all. LoadDefault leads to LoadFile and that to FromJson, which reads the combat
 * figures first because each hero record is completed with them. Field checks go through
 * FieldReader, which appends to one shared problem list and lets reading go on, so a single run
 * reports many mistakes. FromJson then adds the checks that need a record's position or its
 * neighbours: index, group, rarity, fixed places and unique names. One entry in the problem list
 * is enough to send the whole result to Refuse.
 */
#include "heroes/HeroCatalogue.h"

#include <cmath>
#include <initializer_list>
#include <unordered_map>

#include "heroes/HeroClasses.h"
#include "platform/services/Assets.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

using json = nlohmann::json;

// Joins the names of E with ", " for error messages. Taking them from EnumEntries keeps the hint
// in step with what the enum table holds.
template <class E>
std::string ExpectedNames() {
  std::string out;
  for (const auto& [e, name] : EnumEntries<E>()) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

// The largest skill value any skill reads (counts, percentages, seconds, block numbers, radii).
constexpr double kMaxSkillValue = 10000;

// std::to_string writes six decimals, so the trailing zeros go first and then a bare point: 100
// becomes "100.000000", then "100.", then "100". The point stops the erase, which is why the zeros
// of 100 itself survive.
std::string Number(double v) {
  std::string t = std::to_string(v);
  t.erase(t.find_last_not_of('0') + 1);
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t;
}

std::string Quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.append(1, '"').append(s).append(1, '"');
  return out;
}

// Reads typed fields of one JSON object and records every problem with its file, entry and field.
class FieldReader {
 public:
  // `obj`, `source` and `errors` are kept by reference or view and must outlive the reader; only
  // the entry text is owned, since SetEntry may replace it halfway through. Several readers may
  // share one error list, but each has its own failed flag, so a nested reader's failure does not
  // show in the outer one.
  FieldReader(const json& obj, std::string_view source, std::string entry, std::vector<std::string>& errors)
      : obj_(obj), source_(source), entry_(std::move(entry)), errors_(errors) {}

  bool Failed() const { return failed_; }
  void SetEntry(std::string entry) { entry_ = std::move(entry); }

  // Recording a problem does not stop the reading. The caller goes on to the next field and asks
  // Failed() at the end.
  void Fail(std::string_view field, const std::string& problem) {
    errors_.push_back(AssetProblem(source_, entry_, field, problem));
    failed_ = true;
  }

  // Returns nullptr for an absent key and reports it only when `required`. A key holding JSON null
  // counts as present, so it fails the type check of the calling reader instead of passing as
  // absent. The pointer leads into the document and lives no longer than that.
  const json* Find(std::string_view field, bool required) {
    auto it = obj_.find(field);
    if (it == obj_.end()) {
      if (required) Fail(field, "missing");
      return nullptr;
    }
    return &*it;
  }

  // An empty result has two meanings: an optional field was absent (nothing recorded), or a
  // problem was recorded. Callers need not tell them apart, because Failed() does. Int, Float and
  // Enum follow the same rule.
  std::optional<std::string> String(std::string_view field, bool required) {
    const json* v = Find(field, required);
    if (v == nullptr) return std::nullopt;
    if (!v->is_string()) {
      Fail(field, std::string("expected a text, found ") + v->type_name());
      return std::nullopt;
    }
    return v->get<std::string>();
  }

  std::optional<int> Int(std::string_view field, bool required) {
    const json* v = Find(field, required);
    if (v == nullptr) return std::nullopt;
    // The JSON library stores 3.0 as a floating-point number, so it is refused here although its
    // value is whole.
    if (!v->is_number_integer()) {
      Fail(field, std::string("expected a whole number, found ") + (v->is_number() ? v->dump() : v->type_name()));
      return std::nullopt;
    }
    // Read as 64 bits before narrowing, so that 3000000000 is reported as out of range instead of
    // turning into some other int.
    const auto n = v->get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) {
      Fail(field, "number " + v->dump() + " is out of range");
      return std::nullopt;
    }
    return static_cast<int>(n);
  }

  std::optional<float> Float(std::string_view field, bool required) {
    const json* v = Find(field, required);
    if (v == nullptr) return std::nullopt;
    if (!v->is_number()) {
      Fail(field, std::string("expected a number, found ") + v->type_name());
      return std::nullopt;
    }
    return v->get<float>();
  }

  template <class E>
  std::optional<E> Enum(std::string_view field, bool required) {
    auto name = String(field, required);
    // String has already recorded a missing or wrongly typed field, so a second message here would
    // only repeat it.
    if (!name) return std::nullopt;
    auto e = ParseEnum<E>(*name);
    if (!e) Fail(field, "unknown value " + Quoted(*name) + "; expected one of " + ExpectedNames<E>());
    return e;
  }

  // A per-tier table: absent or empty means "no table"; otherwise exactly one number per tier.
  // Each entry must lie in [min, max]: a value no skill can use (1e308, -1000) would only surface as a
  // broken battle.
  std::optional<std::vector<float>> TierTable(std::string_view field, double min, double max) {
    const json* v = Find(field, false);
    // An absent table gives an empty vector inside a filled optional; nullopt is kept for tables
    // with a problem. Callers can therefore store whatever they get without asking whether the
    // field was there.
    if (v == nullptr) return std::vector<float>{};
    if (!v->is_array()) {
      Fail(field, std::string("expected a list of numbers, found ") + v->type_name());
      return std::nullopt;
    }
    if (!v->empty() && v->size() != static_cast<std::size_t>(kPromotionTiers)) {
      Fail(field, "has " + std::to_string(v->size()) + " entries, expected 0 or " +
                      std::to_string(kPromotionTiers) + " (one per promotion tier)");
      return std::nullopt;
    }
    std::vector<float> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
      const json& x = (*v)[i];
      if (!x.is_number()) {
        Fail(field, "entry " + std::to_string(i) + " is not a number");
        return std::nullopt;
      }
      // Compared as double, before the narrowing to float, so that a value too large for a float
      // is caught by its real size. The negated form also refuses anything that does not compare
      // at all.
      if (!(x.get<double>() >= min && x.get<double>() <= max)) {
        Fail(field, "entry " + std::to_string(i) + " is " + x.dump() + ", expected " + Number(min) + " to " +
                        Number(max));
        return std::nullopt;
      }
      out.push_back(x.get<float>());
    }
    return out;
  }

  // Keys starting with "_" are designer notes and are ignored; anything else unknown is most likely a
  // misspelt field whose value would otherwise be lost without a word.
  void RejectUnknown(std::initializer_list<std::string_view> known) {
    // it.key() throws on anything but a JSON object, so callers check is_object() before they come
    // here. An empty key is not taken for a note and is reported as unknown.
    for (auto it = obj_.begin(); it != obj_.end(); ++it) {
      const std::string& key = it.key();
      if (!key.empty() && key[0] == '_') continue;
      bool ok = false;
      for (std::string_view k : known) ok = ok || k == key;
      if (!ok) Fail(key, "unknown field");
    }
  }

 private:
  const json& obj_;
  std::string_view source_;
  std::string entry_;
  std::vector<std::string>& errors_;
  bool failed_ = false;
};

// The one way out for an unusable document: logs each problem, then a line with their number, and
// copies them to the caller's list when there is one. Entries already in that list stay, because
// the new ones are inserted at its end.
std::unique_ptr<HeroCatalogue> Refuse(std::vector<std::string>& found, std::vector<std::string>* errors,
                                      std::string_view source) {
  for (const std::string& e : found) Log::Error(e);
  Log::Error(source, ": hero catalogue refused (", found.size(), " problem(s))");
  if (errors != nullptr) errors->insert(errors->end(), found.begin(), found.end());
  return nullptr;
}

}  // namespace

// The returned figures alone do not tell whether the section was good: a refused value leaves the
// standard one in place and adds to `errors`. The caller has to look at that list before using the
// result.
HeroBalance ParseHeroBalance(const json* section, std::string_view source, std::vector<std::string>& errors) {
  HeroBalance b;
  if (section == nullptr) return b;
  if (!section->is_object()) {
    errors.push_back(AssetProblem(source, "combat", "", "expected an object"));
    return b;
  }
  FieldReader r(*section, source, "combat", errors);
  r.RejectUnknown({"atkSpeed", "atkDamageBase", "range", "bulletSpeed"});
  // Stores the value only when it lies in (0, max], so `out` keeps its standard value when the key
  // is absent or refused. For atkSpeed 100 is accepted, while 0 and 100.5 are not.
  auto positive = [&](std::string_view field, float& out, float max) {
    if (auto v = r.Float(field, false)) {
      if (*v > 0.0f && *v <= max) out = *v;
      else r.Fail(field, "must be above 0 and at most " + Number(max));
    }
  };
  positive("atkSpeed", b.atkSpeed, 100);      // attacks per second
  positive("range", b.range, 1000);           // world units
  positive("bulletSpeed", b.bulletSpeed, 10000);
  if (const json* base = r.Find("atkDamageBase", false)) {
    if (!base->is_object()) {
      r.Fail("atkDamageBase", "expected an object with legendary, special and common");
    } else {
      // A second reader, so that messages name "combat.atkDamageBase" as the entry and the rarity
      // as the field.
      FieldReader br(*base, source, "combat.atkDamageBase", errors);
      br.RejectUnknown({"legendary", "special", "common"});
      auto whole = [&](std::string_view field, int& out) {
        if (auto v = br.Int(field, false)) {
          if (*v >= 1 && *v <= 1000000) out = *v;
          else br.Fail(field, "must be from 1 to 1000000");
        }
      };
      whole("legendary", b.atkDamageBaseLegendary);
      whole("special", b.atkDamageBaseSpecial);
      whole("common", b.atkDamageBaseCommon);
    }
  }
  return b;
}

// Works through the fields without stopping at the first bad one. Refused values may be written
// into `h` on the way, which does no harm because `h` is dropped as a whole when the reader has
// failed.
std::optional<HeroData> ParseHeroDefinition(const json& record, std::string_view source,
                                            std::string_view entry, const HeroBalance& balance,
                                            std::vector<std::string>& errors) {
  if (!record.is_object()) {
    errors.push_back(AssetProblem(source, entry, "", std::string("expected an object, found ") +
                                                         record.type_name()));
    return std::nullopt;
  }
  FieldReader r(record, source, std::string(entry), errors);
  HeroData h;

  if (auto name = r.String("heroName", true)) {
    if (name->empty()) r.Fail("heroName", "is empty");
    else r.SetEntry(std::string(entry) + " (" + *name + ")");
    h.heroName = *name;
  }
  r.RejectUnknown({"index", "heroName", "heroClass", "heroObject", "heroSprite", "bullet", "heroRarity",
                   "heroGroup", "namedSkill", "skillType", "skillDescs", "skillValues", "skillRates",
                   "skillDesc", "heroStory", "dialog", "level", "quantity"});

  if (auto v = r.Int("index", true)) {
    if (*v < 0) r.Fail("index", "must not be negative");
    h.index = *v;
  }
  if (auto cls = r.String("heroClass", true)) {
    if (!IsKnownHeroClass(*cls)) r.Fail("heroClass", "unknown hero class " + Quoted(*cls));
    h.heroClass = *cls;
  }
  // Falls back to the class name, and the sprite below to the hero name, so both must come after
  // the fields they borrow from.
  h.heroObject = r.String("heroObject", false).value_or(h.heroClass);
  h.heroSprite = r.String("heroSprite", false).value_or(h.heroName);
  if (auto b = r.String("bullet", true)) {
    if (!IsKnownBulletClass(*b)) r.Fail("bullet", "unknown projectile class " + Quoted(*b));
    h.bullet = *b;
  }
  if (auto v = r.Enum<HeroRarity>("heroRarity", true)) h.heroRarity = *v;
  if (auto v = r.Enum<HeroGroup>("heroGroup", true)) h.heroGroup = *v;
  if (auto v = r.Enum<SkillType>("skillType", true)) h.skillType = *v;

  if (const json* list = r.Find("namedSkill", false)) {
    if (!list->is_array()) {
      r.Fail("namedSkill", std::string("expected a list of named skills, found ") + list->type_name());
    } else {
      for (std::size_t i = 0; i < list->size(); ++i) {
        const json& s = (*list)[i];
        // The is_string() test comes first because get<std::string>() throws on other types. A bad
        // entry is reported and skipped, and the rest of the list is still checked; a skill listed
        // twice is kept twice.
        auto e = s.is_string() ? ParseEnum<NamedSkill>(s.get<std::string>()) : std::nullopt;
        if (!e) {
          r.Fail("namedSkill", "entry " + std::to_string(i) + " " + s.dump() +
                                   " is not a named skill; expected one of " + ExpectedNames<NamedSkill>());
          continue;
        }
        h.namedSkill.push_back(*e);
      }
    }
  }

  if (auto v = r.Int("skillDescs", true)) {
    if (*v != 2 && *v != 4) r.Fail("skillDescs", "is " + std::to_string(*v) + ", expected 2 or 4");
    h.skillDescs = *v;
  }
  if (auto t = r.TierTable("skillValues", 0, kMaxSkillValue)) h.skillValues = std::move(*t);
  if (auto t = r.TierTable("skillRates", 0, 100)) h.skillRates = std::move(*t);  // a chance in percent

  h.skillDesc = r.String("skillDesc", false).value_or("");
  h.heroStory = r.String("heroStory", false).value_or("");
  h.dialog = r.String("dialog", false).value_or("");

  if (auto v = r.Int("level", false)) {
    if (*v < 0 || *v > kMaxHeroLevel) r.Fail("level", "must be 0 to " + std::to_string(kMaxHeroLevel));
    h.level = *v;
  }
  if (auto v = r.Int("quantity", false)) {
    if (*v < 0) r.Fail("quantity", "must not be negative");
    h.quantity = *v;
  }

  // Load runs only on a record whose fields all passed, so it never has to deal with half-read
  // values.
  if (r.Failed()) return std::nullopt;
  h.Load(balance);
  return h;
}

std::unique_ptr<HeroCatalogue> HeroCatalogue::FromJson(const json& doc, std::string_view source,
                                                       std::vector<std::string>* errors) {
  // Problems are gathered in a local list, not in `errors`, which may be null or may already hold
  // entries from elsewhere. Only `found` decides whether this document is accepted.
  std::vector<std::string> found;
  if (!doc.is_object()) {
    found.push_back(AssetProblem(source, "", "", "expected an object holding a \"heroes\" list"));
    return Refuse(found, errors, source);
  }
  FieldReader top(doc, source, "", found);
  top.RejectUnknown({"heroes", "combat"});
  auto combat = doc.find("combat");
  // A missing section is passed as nullptr and gives the standard figures. A faulty one adds to
  // `found`, yet the hero records are still read so that their problems are reported in the same
  // run.
  const HeroBalance balance = ParseHeroBalance(combat == doc.end() ? nullptr : &*combat, source, found);

  const json* heroes = top.Find("heroes", true);
  if (heroes != nullptr && !heroes->is_array()) {
    top.Fail("heroes", std::string("expected a list of hero records, found ") + heroes->type_name());
    heroes = nullptr;
  }
  if (heroes == nullptr) return Refuse(found, errors, source);

  const int count = static_cast<int>(heroes->size());
  // A wrong count is recorded but does not end the check. The loop below may therefore see more
  // records than the catalogue has places for.
  if (count != kCatalogueSize) {
    top.Fail("heroes", "holds " + std::to_string(count) + " records, expected " +
                           std::to_string(kCatalogueSize) + " (" + std::to_string(kHeroesPerGroup) +
                           " per group, " + std::to_string(kHeroGroupCount) + " groups)");
  }

  auto catalogue = std::make_unique<HeroCatalogue>();
  catalogue->balance_ = balance;
  std::unordered_map<std::string, int> names;
  for (int i = 0; i < count; ++i) {
    const std::string entry = "record " + std::to_string(i);
    auto hero = ParseHeroDefinition((*heroes)[static_cast<std::size_t>(i)], source, entry, balance, found);
    // A record that could not be read has already added to `found`. Skipping it does not shift the
    // checks of later records, since these go by `i` and not by the number of records stored.
    if (!hero) continue;
    const std::string where = entry + " (" + hero->heroName + ")";
    auto fail = [&](std::string_view field, const std::string& problem) {
      found.push_back(AssetProblem(source, where, field, problem));
    };

    if (hero->index != i)
      fail("index", "is " + std::to_string(hero->index) + ", expected " + std::to_string(i) +
                        " (a record's index is its position in the list)");
    // Record 17 gives group 17 / 6 = 2 and slot 17 % 6 = 5, so it must be the legendary hero of
    // group 2, whose block spans records 12-17. Record 42 gives group 7, slot 0, which makes the
    // Turret a common hero.
    const int group = i / kHeroesPerGroup;
    const int slot = i % kHeroesPerGroup;
    // The first test keeps surplus records, whose group number is past the last one, from being
    // cast to a HeroGroup that does not exist.
    if (group < kHeroGroupCount && hero->heroGroup != static_cast<HeroGroup>(group))
      fail("heroGroup", "is " + std::string(EnumName(hero->heroGroup)) + ", but records " +
                            std::to_string(CataloguePosition(group, 0)) + "-" +
                            std::to_string(CataloguePosition(group, kHeroesPerGroup - 1)) + " hold the " +
                            std::string(EnumName(static_cast<HeroGroup>(group))) + " heroes");
    if (hero->heroRarity != RarityOfSlot(slot))
      fail("heroRarity", "is " + std::string(EnumName(hero->heroRarity)) + ", but slot " +
                             std::to_string(slot) + " of a group block holds a " +
                             std::string(EnumName(RarityOfSlot(slot))) + " hero");
    if (i == kCivilianIndex && hero->heroClass != "Civilian")
      fail("heroClass", "is " + Quoted(hero->heroClass) + ", but record " + std::to_string(kCivilianIndex) +
                            " must be the Civilian");
    if (i == kTurretIndex && hero->heroClass != "Turret")
      fail("heroClass", "is " + Quoted(hero->heroClass) + ", but record " + std::to_string(kTurretIndex) +
                            " must be the Turret (the Engineer builds copies of it)");
    // emplace leaves an existing entry alone, so `it->second` is the first record with this name,
    // even for a third use of it.
    auto [it, fresh] = names.emplace(hero->heroName, i);
    if (!fresh)
      fail("heroName", Quoted(hero->heroName) + " is already used by record " + std::to_string(it->second) +
                           " (names key the hero's texts)");

    // Moved out last, because the checks above still read `hero`. Each record has its own heap
    // allocation, so its address stays the same while the vector grows.
    catalogue->records_.push_back(std::make_unique<HeroData>(std::move(*hero)));
  }

  if (!found.empty()) return Refuse(found, errors, source);
  // Reached only without problems, so no record was skipped and the count is right: position in
  // the list equals the hero's index. The list gets plain pointers, while `records_` keeps the
  // ownership.
  for (auto& r : catalogue->records_) catalogue->list_.Add(r.get());
  return catalogue;
}

std::unique_ptr<HeroCatalogue> HeroCatalogue::LoadFile(const std::string& path,
                                                       std::vector<std::string>* errors) {
  // A file that cannot be read or parsed hands its reason straight to the caller's list. Once
  // there is a document, FromJson judges it, with the path as the source named in messages.
  std::string why;
  auto doc = LoadJsonFile(path, &why);
  if (!doc) {
    if (errors != nullptr) errors->push_back(why);
    return nullptr;
  }
  return FromJson(*doc, path, errors);
}

std::unique_ptr<HeroCatalogue> HeroCatalogue::LoadDefault(std::vector<std::string>* errors) {
  return LoadFile(AssetPath(kHeroCatalogueFile), errors);
}

// A linear search with an exact, case-sensitive comparison; nullptr when no hero has the name.
// FromJson refuses duplicate names, so the first match is the only one. The record still belongs
// to the catalogue.
HeroData* HeroCatalogue::FindByName(std::string_view heroName) const {
  for (HeroData* h : list_)
    if (h->heroName == heroName) return h;
  return nullptr;
}

}  // namespace qv
