/*
 * Reads the shop catalogue from JSON and checks each article before it reaches the lists.
 * LoadDefault resolves the path for LoadFile, which parses the file and hands the document to
 * FromJson; that calls ReadGoods once per list entry. ReadGoods pulls the fields out through a
 * Reader, and the whole chain shares one problems vector: an article is kept only if that vector
 * did not grow while it was read. FromJson logs the collected problems at the end and copies them
 * to the caller.
 */
#include "data/GoodsData.h"

#include <cmath>

#include "platform/services/Assets.h"
#include "platform/services/Log.h"

namespace qv {

using nlohmann::json;

namespace {

// Reads typed fields of one article. A field that is absent or of the wrong kind leaves the
// target's default in place, and the fault is recorded rather than thrown. It holds references to
// the node and the problems vector, so it must not outlive either.
struct Reader {
  std::string_view source;
  std::string entry;
  std::vector<std::string>& problems;
  const json& node;

  void Problem(std::string_view field, std::string_view what) {
    problems.push_back(AssetProblem(source, entry, field, what));
  }
  // Returns a pointer into the node, or null when the key is absent. A key present with a JSON
  // null is still returned, so the type checks of the callers report it.
  const json* Get(const char* key, bool required) {
    auto it = node.find(key);
    if (it == node.end()) {
      if (required) Problem(key, "missing");
      return nullptr;
    }
    return &*it;
  }
  void Text(const char* key, std::string& out, bool required) {
    if (const json* v = Get(key, required)) {
      if (v->is_string())
        out = v->get<std::string>();
      else
        Problem(key, "expected text");
    }
  }
  void Int(const char* key, std::int32_t& out, bool required, std::int32_t min) {
    if (const json* v = Get(key, required)) {
      // The bounds are compared in 64 bits, before the value is narrowed to 32.
      if (!v->is_number_integer() || v->get<std::int64_t>() < min || v->get<std::int64_t>() > INT32_MAX)
        Problem(key, "expected a whole number of at least " + std::to_string(min));
      else
        out = static_cast<std::int32_t>(v->get<std::int64_t>());
    }
  }
  void Bool(const char* key, bool& out) {
    if (const json* v = Get(key, false)) {
      if (v->is_boolean())
        out = v->get<bool>();
      else
        Problem(key, "expected true or false");
    }
  }
  // Shared by single values and list items. On failure the problem lists every accepted name, and
  // false tells the caller that out was not set.
  template <class E>
  bool EnumText(const json& v, const char* key, E& out) {
    if (v.is_string())
      if (auto e = ParseEnum<E>(v.get<std::string>())) {
        out = *e;
        return true;
      }
    std::string names;
    for (auto& [e, n] : EnumEntries<E>()) names += (names.empty() ? "" : ", ") + std::string(n);
    Problem(key, "expected one of " + names);
    return false;
  }
  template <class E>
  void Enum(const char* key, E& out, bool required) {
    if (const json* v = Get(key, required)) EnumText(*v, key, out);
  }
  template <class E>
  void EnumArray(const char* key, std::vector<E>& out) {
    const json* v = Get(key, false);
    if (!v) return;
    if (!v->is_array()) return Problem(key, "expected a list");
    for (const json& item : *v) {
      E e{};
      // Reading stops at the first bad item, so one list yields one problem. Items already added
      // stay in out, but the recorded problem makes ReadGoods drop the article anyway.
      if (!EnumText(item, key, e)) return;
      out.push_back(e);
    }
  }
  void IntArray(const char* key, std::vector<std::int32_t>& out, std::int32_t min, std::int32_t max) {
    const json* v = Get(key, false);
    if (!v) return;
    if (!v->is_array()) return Problem(key, "expected a list");
    for (const json& item : *v) {
      if (!item.is_number_integer() || item.get<std::int64_t>() < min || item.get<std::int64_t>() > max)
        return Problem(key,
                       "expected whole numbers from " + std::to_string(min) + " to " + std::to_string(max));
      out.push_back(static_cast<std::int32_t>(item.get<std::int64_t>()));
    }
  }
};

std::optional<GoodsData> ReadGoods(const json& node, std::string_view source, std::string entry,
                                   int catalogueSize, std::vector<std::string>& problems) {
  // The vector may already hold problems of earlier articles, so success is judged by growth from
  // this count and not by emptiness.
  const size_t before = problems.size();
  if (!node.is_object()) {
    problems.push_back(AssetProblem(source, entry, "", "expected an object"));
    return std::nullopt;
  }
  GoodsData g;
  Reader r{source, std::move(entry), problems, node};
  r.Text("goodsName", g.goodsName, true);
  // The name is read first so that later problems can carry it: entry "Cards 2" becomes "Cards 2
  // (name)".
  if (!g.goodsName.empty()) r.entry += " (" + g.goodsName + ")";
  // Without this check a misspelt optional field would go unnoticed and the article would keep the
  // default for it.
  for (const std::string& k :
       UnknownKeys(node, {"goodsType", "goodsInduction", "goodsName", "goodsImage", "goodsDesc", "payType", "price",
                          "nIncludesType", "bNobleHero", "nHeroes", "packedHeroRarities", "packedHeroCount",
                          "packedHeroIdx", "exchangedType", "exchanged", "timerButton"}))
    r.Problem(k, "unknown field");
  r.Enum("goodsType", g.goodsType, true);
  r.Int("goodsInduction", g.goodsInduction, false, INT32_MIN);
  r.Text("goodsImage", g.goodsImage, false);
  r.Text("goodsDesc", g.goodsDesc, false);
  r.Enum("payType", g.payType, true);
  if (const json* v = r.Get("price", true)) {
    // Checked as a double before it is stored as a float. The upper limit also keeps the integer
    // cast in ChargedPrice within 32 bits.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0 || v->get<double>() > 1e9)
      r.Problem("price", "expected a number from 0 to 1000000000");
    else
      g.price = v->get<float>();
  }
  r.Int("nIncludesType", g.nIncludesType, false, INT32_MIN);
  r.Bool("bNobleHero", g.bNobleHero);
  r.Int("nHeroes", g.nHeroes, false, 0);
  // Int takes only a lower bound, so the upper one is tested here.
  if (g.nHeroes > 1000) r.Problem("nHeroes", "expected at most 1000 heroes in one pack");
  r.EnumArray("packedHeroRarities", g.packedHeroRarities);
  r.IntArray("packedHeroCount", g.packedHeroCount, 1, 1000);
  // The largest valid index is catalogueSize - 1; a catalogue size of 0 therefore refuses every
  // index.
  r.IntArray("packedHeroIdx", g.packedHeroIdx, 0, catalogueSize - 1);
  r.EnumArray("exchangedType", g.exchangedType);
  r.IntArray("exchanged", g.exchanged, 0, 100000000);
  if (const json* v = r.Get("timerButton", false)) {
    TimerButtonIDs id{};
    if (r.EnumText(*v, "timerButton", id)) g.timerButton = id;
  }

  // Rules that span several fields run only if each field was read without a problem. Otherwise a
  // list left short by a bad item would also be reported as a length mismatch.
  if (problems.size() == before) {
    if (g.exchangedType.size() != g.exchanged.size())
      r.Problem("exchangedType", "must have one currency per amount in exchanged");
    // Both hero lists run parallel to packedHeroCount: counts 2 and 1 with the single index 7 are
    // refused. Either list may be empty, because the heroes can be given by index or by rarity.
    if (!g.packedHeroIdx.empty() && g.packedHeroIdx.size() != g.packedHeroCount.size())
      r.Problem("packedHeroIdx", "must have one index per entry of packedHeroCount");
    if (!g.packedHeroRarities.empty() && g.packedHeroRarities.size() != g.packedHeroCount.size())
      r.Problem("packedHeroRarities", "must have one rarity per entry of packedHeroCount");
    switch (g.goodsType) {
      case GoodsType::hero:
      case GoodsType::noblehero:
        if (g.nHeroes < 1) r.Problem("nHeroes", "a hero pack draws at least one hero");
        break;
      case GoodsType::exchange:
        if (g.exchanged.empty()) r.Problem("exchanged", "an exchange grants at least one amount");
        break;
      case GoodsType::specialPackage:
        // bNobleHero counts as content here, so a special package with no heroes or currencies
        // passes if it is set.
        if (g.packedHeroCount.empty() && g.exchanged.empty() && !g.bNobleHero)
          r.Problem("packedHeroCount", "a special package holds heroes, currencies or a draw");
        if (g.packedHeroIdx.empty() && g.packedHeroRarities.empty() && !g.packedHeroCount.empty())
          r.Problem("packedHeroIdx", "packed heroes need packedHeroIdx or packedHeroRarities");
        break;
      case GoodsType::package:
        break;
    }
  }
  if (problems.size() != before) return std::nullopt;
  // This replaces any goodsDesc from the file. exchanged[0] exists because an exchange with an
  // empty list was refused above.
  if (g.goodsType == GoodsType::exchange && g.payType == CurrencyType::moonstone)
    g.goodsDesc = "GET " + std::to_string(g.exchanged[0]) + " Gold";
  return g;
}

}  // namespace

// A document that is not an object gives three empty lists, not a failure; the caller can tell
// only from errors or the log.
GoodsListData GoodsListData::FromJson(const json& doc, std::string_view source, int catalogueSize,
                                      std::vector<std::string>* errors) {
  GoodsListData out;
  std::vector<std::string> problems;
  if (!doc.is_object()) {
    problems.push_back(
        AssetProblem(source, "", "", "expected an object with the lists SpecialOffer, Cards, Exchanges"));
  } else {
    auto list = [&](const char* name, std::vector<GoodsData>& dst) {
      auto it = doc.find(name);
      // A missing list is a problem of its own, but the other lists are still read.
      if (it == doc.end() || !it->is_array()) {
        problems.push_back(AssetProblem(source, "", name, "expected a list of articles"));
        return;
      }
      for (size_t i = 0; i < it->size(); ++i)
        if (auto g = ReadGoods((*it)[i], source, std::string(name) + " " + std::to_string(i), catalogueSize,
                               problems))
          dst.push_back(std::move(*g));
    };
    for (const std::string& k : UnknownKeys(doc, {"SpecialOffer", "Cards", "Exchanges"}))
      problems.push_back(AssetProblem(source, "", k, "unknown field"));
    list("SpecialOffer", out.SpecialOffer);
    list("Cards", out.Cards);
    list("Exchanges", out.Exchanges);
  }
  for (const std::string& p : problems) Log::Error(p);
  if (errors) errors->insert(errors->end(), problems.begin(), problems.end());
  return out;
}

std::optional<GoodsListData> GoodsListData::LoadFile(const std::string& path, int catalogueSize,
                                                     std::vector<std::string>* errors) {
  std::string why;
  auto doc = LoadJsonFile(path, &why);
  if (!doc) {
    // A file that cannot be loaded is reported here only through errors; the logging in FromJson
    // is not reached.
    if (errors) errors->push_back(why);
    return std::nullopt;
  }
  // Problems are labelled with kGoodsFile whatever path was passed in.
  return FromJson(*doc, kGoodsFile, catalogueSize, errors);
}

std::optional<GoodsListData> GoodsListData::LoadDefault(int catalogueSize, std::vector<std::string>* errors) {
  return LoadFile(AssetPath(kGoodsFile), catalogueSize, errors);
}

}  // namespace qv
