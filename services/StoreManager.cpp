/*
 * Keeps two shop slots filled from goodsDatas, with five values (hero group, two article indices,
 * two bought marks) as the whole state of the offer. Awake loads the timers and then the stored
 * values; after that FixedUpdate polls both slots. An expired top timer draws a new offer for both
 * slots, stores it and shows the top article, while the bottom slot shows its share when its own
 * timer expires. RefreshItem restarts an expired timer and rebuilds the slot's icons. Hero
 * contents are computed from the five values, so they need no storage of their own.
 */
#include "services/StoreManager.h"

#include "data/DBManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "services/TimerButtonManager.h"
#include "services/TimerButtons.h"

namespace qv {

namespace {
constexpr int kPackageGroups = 5;  // offers are made from the first five hero groups

std::string Times(int n) {
  std::string s = "x";
  s += std::to_string(n);
  return s;
}
}  // namespace

// The result indexes the six goldSprites. Tests run from the largest amount down, so the first
// match is the highest tier: 13999 gives 4, 14000 gives 5, and anything below 500 gives 0.
int StoreManager::FindGoldSprite(int amount) {
  if (amount > 13999) return 5;
  if (amount >= 6750) return 4;
  if (amount >= 2400) return 3;
  if (amount >= 900) return 2;
  if (amount >= 500) return 1;
  return 0;
}

int StoreManager::FindMsSprite(int amount) {
  if (amount > 5299) return 5;
  if (amount >= 2700) return 4;
  if (amount >= 960) return 3;
  if (amount >= 360) return 2;
  if (amount >= 200) return 1;
  return 0;
}

// Each group owns six consecutive indices: offsets 0 to 2 for the default case, 3 and 4 for
// special, 5 for legendary. No random number is used, so the same stored offer yields the same
// heroes after a restart. Example: group 2 with articles 3 and 4 in the top slot gives rand 9 * 7
// = 63 and base 12; a special entry at i = 0 gives 12 + 3 + 63 % 2 = 16, and a legendary one gives
// 17.
std::vector<int> StoreManager::PackedHeroes(const std::vector<HeroRarity>& rarities, int packageGroup,
                                            int topItemIdx, int botItemIdx, bool top) {
  int rand = topItemIdx + botItemIdx + packageGroup;
  if (top) rand *= 7;
  std::vector<int> out;
  for (size_t i = 0; i < rarities.size(); ++i) {
    const int r = rand + static_cast<int>(i);
    const int base = 6 * packageGroup;
    switch (rarities[i]) {
      case HeroRarity::legendary:
        out.push_back(base + 5);
        break;
      case HeroRarity::special:
        out.push_back(base + 3 + r % 2);
        break;
      default:
        out.push_back(base + r % 3);
        break;
    }
  }
  return out;
}

void StoreManager::Awake() {
  // Set before the timers are loaded: their callbacks run at once and can already draw an offer,
  // which Store can save only through this manager.
  dbManager = Ref<DBManager>(DBManager::Instance());
  Ref<StoreManager> self(this);
  auto* m = TimerButtonManager::Instance();
  m->Initialize(topbuttonID, [self](const std::string&, bool i, const std::string&) {
    if (self) self->InitializationComplete(true, i);
  });
  m->Initialize(botbuttonID, [self](const std::string&, bool i, const std::string&) {
    if (self) self->InitializationComplete(false, i);
  });
  if (DBManager* db = dbManager.get()) InitializePackage(db->PlayerInfo.specialPackage);
}

void StoreManager::InitializationComplete(bool top, bool interactable) {
  if (auto* g = (top ? topgoodsObject : botgoodsObject).canvasGroup.get()) {
    g->interactable = interactable;
    g->alpha = interactable ? 1.0f : 0.5f;
  }
  RefreshButton(top);
}

void StoreManager::InitializePackage(const std::string& text) {
  std::string problem;
  std::optional<SpecialPackageInfo> info;
  if (!text.empty()) {
    info = ParseSpecialPackage(text, &problem);
    // Indices are checked against goodsDatas, so the articles must be in place before Awake; with
    // an empty list a well-formed string is rejected too.
    if (info && (!ValidIndex(info->topItemIdx) || !ValidIndex(info->botItemIdx) || info->step_package < 0 ||
                 info->step_package >= kPackageGroups))
      problem = "it names an article or group that does not exist", info.reset();
    if (!info) Log::Error("special packages: stored offer unusable (", problem, "); new offers are drawn");
  }
  if (!info) {
    // Forces a new draw whatever the timer says: the stored offer cannot be shown.
    TimerButtonManager::Instance()->ModifyTime(topbuttonID, TimeSpan::FromHMS(24 * 365, 0, 0), true);
    // The top refresh draws both article indices, so it comes before the bottom one, which only
    // shows botItemIdx.
    RefreshButton(true);
    RefreshButton(false);
    return;
  }
  // All five values are taken over before either slot is filled, because the heroes of each slot
  // depend on the group and on both article indices.
  packageGroup = info->step_package;
  topItemIdx = info->topItemIdx;
  btopItem = info->btopItem;
  botItemIdx = info->botItemIdx;
  bbotItem = info->bbotItem;
  RefreshItem(topgoodsObject, topbuttonID, topItemIdx, true);
  RefreshItem(botgoodsObject, botbuttonID, botItemIdx, false);
}

void StoreManager::FixedUpdate() {
  currentTime += Time::deltaTime();
  if (currentTime > kTimerRefreshSeconds) {
    currentTime = 0;
    RefreshButton(true);
    RefreshButton(false);
  }
}

void StoreManager::RefreshButton(bool top) {
  auto* m = TimerButtonManager::Instance();
  const TimerButtonIDs id = top ? topbuttonID : botbuttonID;
  if (auto* t = (top ? topTimeText : botTimeText).get()) t->text = m->GetRemainingTime(id);
  // With no articles the timer is left expired, so the draw is tried again on the next poll.
  if (!m->TimeExpired(id) || goodsDatas.empty()) return;
  if (!top) {
    RefreshItem(botgoodsObject, botbuttonID, botItemIdx, false);
    return;
  }
  const int n = static_cast<int>(goodsDatas.size());
  topItemIdx = Random::Range(0, n);
  if (n < 2) {
    Log::Error("special packages: only one article; both slots show it");
    botItemIdx = topItemIdx;
  } else {
    // Redraws until the slots differ. This can end only with two or more articles, hence the
    // separate branch above.
    do botItemIdx = Random::Range(0, n);
    while (botItemIdx == topItemIdx);
  }
  packageGroup = Random::Range(0, kPackageGroups);
  // A new offer starts unbought; the marks are cleared before Store so that the saved string
  // carries them.
  btopItem = bbotItem = 0;
  Store();
  RefreshItem(topgoodsObject, topbuttonID, topItemIdx, true);
}

void StoreManager::RefreshItem(OfferSlot& slot, TimerButtonIDs id, int k, bool top) {
  Ref<StoreManager> self(this);
  // ButtonClicked saves the new start on the device only. Initialize then loads it into memory;
  // without that the timer would still count as expired and the next poll would draw again.
  TimerButtonManager::Instance()->ButtonClicked(id, [self, top](bool expired) {
    if (!self || !expired) return;
    Ref<StoreManager> s = self;
    TimerButtonManager::Instance()->Initialize(
        top ? s->topbuttonID : s->botbuttonID, [s, top](const std::string&, bool i, const std::string&) {
          if (!s) return;
          if (auto* g = (top ? s->topgoodsObject : s->botgoodsObject).canvasGroup.get()) {
            g->interactable = i;
            g->alpha = i ? 1.0f : 0.5f;
          }
        });
  });
  if (!ValidIndex(k)) return;
  GoodsData& article = goodsDatas[static_cast<size_t>(k)];
  GameObject* row = slot.itemRow.get();
  // The loop relies on childCount falling at once, so it needs DestroyImmediate; a deferred
  // removal would never let it end.
  if (row)
    while (row->childCount() > 0) World::DestroyImmediate(row->GetChild(row->childCount() - 1));

  // These articles show a single star icon with the hero count, and their packedHeroIdx is left
  // untouched.
  if (article.nHeroes == 1 || article.nHeroes == 9 || article.bNobleHero) {
    AddIcon(row, nobleSprites, Times(article.nHeroes));
  } else {
    // The article lives on in goodsDatas and is refilled on each refresh, so the old heroes are
    // dropped first.
    article.packedHeroIdx.clear();
    randIdx = (topItemIdx + botItemIdx + packageGroup) * (top ? 7 : 1);
    const std::vector<int> heroes =
        PackedHeroes(article.packedHeroRarities, packageGroup, topItemIdx, botItemIdx, top);
    DBManager* db = dbManager.get();
    // Stops at the shorter list: three rarities with two counts give two heroes.
    for (size_t i = 0; i < heroes.size() && i < article.packedHeroCount.size(); ++i) {
      article.packedHeroIdx.push_back(heroes[i]);
      // A hero missing from the catalogue gets the sealed icon, but its index stays in the
      // article.
      HeroData* h = db ? db->totalHeroes.At(heroes[i]) : nullptr;
      AddIcon(row, h ? h->HeroSprite() : std::string("sealedHero"), Times(article.packedHeroCount[i]));
    }
  }
  for (size_t i = 0; i < article.exchanged.size(); ++i) {
    const int amount = article.exchanged[i];
    // An amount whose type entry is missing is shown with the msSprites icons, like any type other
    // than gold.
    const bool gold = i < article.exchangedType.size() && article.exchangedType[i] == CurrencyType::gold;
    AddIcon(row, gold ? goldSprites[FindGoldSprite(amount)] : msSprites[FindMsSprite(amount)], Times(amount));
  }
  // Applied last, because the timer callback above may just have set the same canvas group from
  // the timer's settings.
  const bool bought = (top ? btopItem : bbotItem) != 0;
  if (slot.onArticle) slot.onArticle(article, bought);
  if (auto* g = slot.canvasGroup.get()) {
    g->alpha = bought ? 0.5f : 1.0f;
    g->interactable = !bought;
  }
}

void StoreManager::AddIcon(GameObject* row, const std::string& sprite, const std::string& text) {
  // A slot without a row still gets its packed heroes; only the icons are skipped.
  if (!row) return;
  Image* icon = ui::CreateImage(row, sprite, Color::White(), "Item");
  icon->preserveAspect = true;
  Label* count =
      ui::CreateLabel(icon->gameObject(), text, 20, Color::White(), TextAnchor::LowerRight, "Count");
  count->shadow = true;
  RectOf(count->gameObject())->Stretch(0, -14, -10, 0);
}

SpecialPackageInfo StoreManager::State() const {
  return {packageGroup, topItemIdx, btopItem, botItemIdx, bbotItem};
}

SpecialPackageInfo StoreManager::StateWithBought(bool top) const {
  // Changes a copy; the slot itself stays unbought until SendBuyInfo.
  SpecialPackageInfo s = State();
  (top ? s.btopItem : s.bbotItem) = 1;
  return s;
}

const GoodsData* StoreManager::SlotArticle(bool top) const {
  const int k = top ? topItemIdx : botItemIdx;
  // Points into goodsDatas, so it must not be kept across a change to that vector.
  return ValidIndex(k) ? &goodsDatas[static_cast<size_t>(k)] : nullptr;
}

void StoreManager::SendBuyInfo(bool top) {
  (top ? btopItem : bbotItem) = 1;
  // Follows the mark, since Store builds its string from the current fields.
  Store();
  OfferSlot& slot = top ? topgoodsObject : botgoodsObject;
  if (auto* g = slot.canvasGroup.get()) {
    g->alpha = 0.5f;
    g->interactable = false;
  }
}

void StoreManager::Store() {
  DBManager* db = dbManager.get();
  if (!db) return;
  // The purchase already stored this very string with its payment; a second write would change nothing.
  const SpecialPackageInfo s = State();
  if (db->PlayerInfo.specialPackage ==
      FormatSpecialPackage(s.step_package, s.topItemIdx, s.btopItem, s.botItemIdx, s.bbotItem))
    return;
  db->SaveSpecialPackage(s.step_package, s.topItemIdx, s.btopItem, s.botItemIdx, s.bbotItem);
}

}  // namespace qv
