// Creation of the manager and the player record: new players, loading and watching, every save.
#include "data/DBManager.h"

#include <fstream>
#include <sstream>

#include "data/BotNames.h"
#include "data/EmbeddedStore.h"
#include "data/PlayerDatabase.h"
#include "data/RecordJson.h"
#include "data/StorePaths.h"
#include "platform/services/Assets.h"
#include "platform/services/Log.h"

namespace qv {

namespace {
// League colours, Beginner to Heroes; menus tint names and sliders with them.
constexpr std::array<Color, 9> kRankColors = {
    Color::FromRGBA8(170, 170, 170), Color::FromRGBA8(120, 120, 130), Color::FromRGBA8(176, 112, 64),
    Color::FromRGBA8(192, 200, 210), Color::FromRGBA8(240, 196, 64),  Color::FromRGBA8(96, 216, 200),
    Color::FromRGBA8(96, 160, 255),  Color::FromRGBA8(200, 96, 255),  Color::FromRGBA8(255, 96, 96)};
}  // namespace

DBManager* DBManager::Create(DBManagerSetup setup) {
  GameObject* go = World::Create("DBManager");
  // Kept inactive while the fields are filled, because Awake reads them on activation and picks
  // defaults for whatever is still empty.
  go->SetActive(false);
  auto* m = go->AddComponent<DBManager>();
  m->database = std::move(setup.database);
  m->catalogue_ = std::move(setup.catalogue);
  if (setup.botNamesText) m->botNamesFile = std::move(*setup.botNamesText);
  m->bEmbeddedStore = setup.bEmbeddedStore;
  m->applicationVersion = std::move(setup.applicationVersion);
  m->runNetworkCheck_ = setup.runNetworkCheck;
  go->SetActive(true);
  return Instance();
}

void DBManager::Awake() {
  // A copy that does not become the instance stops here, before it opens a database or starts a
  // network check.
  if (!ClaimInstance()) return;
  if (!database) {
    // The embedded store, or the shared server the player chose (signed in already).
    PlayerDatabase chosen = OpenPlayerDatabase();
    database = chosen.database;
    bEmbeddedStore = chosen.embedded;
    if (!chosen.uid.empty()) signedInUserID_ = chosen.uid;
  }
  FDBref = database->Root();
  // The qualified name is needed: inside the class, PlayerInfo means the member, which hides the
  // type.
  PlayerInfo = qv::PlayerInfo();
  if (!catalogue_) {
    catalogue_ = HeroCatalogue::LoadDefault();
    if (!catalogue_) {
      // Without a catalogue no hero can be owned or drawn; the rules below then refuse quietly.
      Log::Error("DBManager: the hero catalogue could not be loaded; no heroes are available");
      // An empty catalogue keeps catalogue_ non-null for the List call below. The hero count and
      // nGroup then come out as 0, and the loops bounded by the count do nothing.
      catalogue_ = std::make_unique<HeroCatalogue>();
    }
  }
  totalHeroes = catalogue_->List();
  // Integer division: heroes of an incomplete last group are not counted as a group.
  nGroup = totalHeroes.Count() / kHeroesPerGroup;
  ResetOpDeck();
  opList.clear();
  reMatchEntries.clear();
  reMatchEntiresKeys.clear();
  mailEntries.clear();
  mailEntriesKeys.clear();
  rankers.clear();
  rankColors = kRankColors;
  if (applicationVersion.empty()) applicationVersion = RunningAppVersion();
  if (runNetworkCheck_) CheckNetwork();
  if (botNamesFile.empty()) botNamesFile = ReadBotNamesFile(AssetPath(kBotNamesFile));
  botNames = SplitBotNames(botNamesFile);
}

void DBManager::OnDestroy() {
  playerListener_.Remove();
}

bool DBManager::SetSignedInUser(const std::string& uid) {
  if (!IsValidUserID(uid)) {
    Log::Error("DBManager: the signed-in identifier cannot name a player record; refused");
    return false;
  }
  signedInUserID_ = uid;
  return true;
}

// opDeck holds pointers into opDeckRecords_, so ApplyOPDeck can later overwrite the records
// without rebuilding this list.
void DBManager::ResetOpDeck() {
  opDeck.Clear();
  for (HeroData& h : opDeckRecords_) opDeck.Add(&h);
}

bool DBManager::HasUser(const char* operation) const {
  if (IsValidUserID(PlayerInfo.userID)) return true;
  Log::Error(kDbTag, operation, ": no player is loaded; nothing written");
  return false;
}

DatabaseReference DBManager::UserRef() const {
  return UserNode(FDBref, PlayerInfo.userID);
}

// Outside a batch this writes at once. Inside one it only merges the keys and returns the batch's
// shared operation, which completes after the outermost EndWriteBatch, so waiting on it before
// that end would wait for nothing.
Async<Unit> DBManager::UpdateUser(std::map<std::string, nlohmann::json> updates) {
  if (!HasUser("UpdateUser")) return Async<Unit>::FromError("no player");
  if (batch_.depth == 0) return UserRef().UpdateChildren(updates);
  // "/gold" and "gold" name the same child; the later save of a key wins.
  for (auto& [key, value] : updates) {
    std::string_view k = key;
    while (!k.empty() && k.front() == '/') k.remove_prefix(1);
    batch_.updates[std::string(k)] = std::move(value);
  }
  return batch_.done.GetAsync();
}

void DBManager::BeginWriteBatch() {
  // Only the outermost begin resets the state. With two nested batches depth goes 0, 1, 2, and the
  // inner begin keeps the updates collected so far.
  if (batch_.depth++ == 0) {
    batch_.updates.clear();
    batch_.done = AsyncSource<Unit>();
  }
}

Async<Unit> DBManager::EndWriteBatch() {
  if (batch_.depth == 0) return Async<Unit>::FromError("no write batch");
  if (--batch_.depth > 0) return batch_.done.GetAsync();
  // The source and the updates are moved into locals before the write, so a callback that opens a
  // new batch cannot disturb the one being finished.
  AsyncSource<Unit> done = batch_.done;
  auto updates = std::move(batch_.updates);
  batch_.updates.clear();
  // A batch that collected nothing succeeds without a write and without asking for a loaded
  // player.
  if (updates.empty()) {
    done.SetResult({});
    return done.GetAsync();
  }
  // Depth is already 0 here, so UpdateUser sends the updates to the database instead of collecting
  // them again. If no player is loaded it returns an error, which is passed on to everyone holding
  // the batch's operation.
  UpdateUser(std::move(updates)).Then([done](const Async<Unit>& w) mutable {
    if (w.IsFaulted())
      done.SetError(w.Error());
    else
      done.SetResult({});
  });
  return done.GetAsync();
}

// ---- new player --------------------------------------------------------------------------------------

Async<NewUserResult> DBManager::CreateNewUserDB(const std::string& userName) {
  // The identifier is copied before HasUser, which tests PlayerInfo.userID and not
  // signedInUserID_.
  PlayerInfo.userID = signedInUserID_;
  PlayerInfo.playerName = userName;
  if (!HasUser("CreateNewUserDB")) return Async<NewUserResult>::FromResult(NewUserResult::Failed);
  // Must run before the collections text is built, because that text is formatted from the levels
  // and cards set here.
  InitializeLocalInfo();
  PlayerInfo.collections = GetUserCollectionsInfo();
  return SaveInitUserDB();
}

void DBManager::InitializeLocalInfo() {
  // The catalogue records themselves hold the player's progress, so values left from an earlier
  // player are cleared before the starting heroes are set.
  for (HeroData* h : totalHeroes) {
    h->level = 0;
    h->quantity = 0;
  }
  for (int i = 0; i < kDeckSize && i < totalHeroes.Count(); ++i) Hero(i)->level = 1;
  if (HeroData* civilian = Hero(0)) civilian->quantity = 2;
  // Runs after the levels are final. The deck texts below also depend on that order, since they
  // carry the levels.
  for (HeroData* h : totalHeroes) h->SetAbility();
  for (int slot = 0; slot < kDeckSlots; ++slot) {
    playerDecks[slot].Clear();
    // Every slot starts with the same first heroes, as pointers to the catalogue records, so a
    // later level change shows in all decks. A catalogue smaller than a deck gives shorter decks.
    for (int i = 0; i < kDeckSize && i < totalHeroes.Count(); ++i) playerDecks[slot].Add(Hero(i));
    PlayerInfo.deck[slot] = EncryptDeck(playerDecks[slot]);
  }
}

std::string DBManager::GetUserCollectionsInfo() const {
  return FormatCollections(totalHeroes);
}

Async<NewUserResult> DBManager::SaveInitUserDB() {
  if (!HasUser("SaveUserDB")) return Async<NewUserResult>::FromResult(NewUserResult::Failed);
  PlayerInfoInit init(PlayerInfo.userID, PlayerInfo.playerName, PlayerInfo.rankPoint, 50,
                      PlayerInfo.moonstone, PlayerInfo.stage, std::string(kStartingLeagueReward),
                      std::string(kStartingSpecialPackage), PlayerInfo.collections, PlayerInfo.deck[0],
                      PlayerInfo.deck[1], PlayerInfo.deck[2], PlayerInfo.deck[3],
                      std::string(kStartingCoins));
  // The record and its welcome mail are one node written in one step, and only over nothing: a kill
  // leaves both or neither, and a record that appeared since the check is left as it is.
  nlohmann::json node = nlohmann::json::parse(ToJson(init).dump());
  const Mail welcome(MailType::Reward, std::string(kWelcomeMailTitle), std::string(kWelcomeMailText),
                     kWelcomeMailMoonstones);
  // The mail's key is chosen before the transaction starts and is part of the captured node, so
  // the handler stores the same mail however often it is run.
  node["inbox"]["mails"][database->NewPushKey()] = nlohmann::json::parse(ToJson(welcome).dump());
  // Must match the number of mails placed in the node, which is the single welcome mail.
  node["inbox"]["cnt"] = 1;
  AsyncSource<NewUserResult> done;
  const std::string uid = PlayerInfo.userID;
  UserRef()
      .RunTransaction([node](nlohmann::json& current) {
        // An abort is not a fault: the transaction completes with committed false, which is
        // reported below as AlreadyExists.
        if (!current.is_null()) return TransactionAction::Abort;
        current = node;
        return TransactionAction::Commit;
      })
      .Then([done, uid](const Async<TransactionResult>& w) mutable {
        // Each outcome is delivered as a result and none as an error, so callers must look at the
        // NewUserResult; testing for a fault tells them nothing.
        if (w.IsFaulted()) {
          Log::Error(kDbTag, "SaveUserDB.IsFaulted: ", w.Error());
          done.SetResult(NewUserResult::Failed);
        } else if (!w.Result().committed) {
          Log::Error(kDbTag, "SaveUserDB: users/", uid, " already exists; the new record was not written");
          done.SetResult(NewUserResult::AlreadyExists);
        } else {
          Log::Info(kDbTag, "SaveUserDB.IsCompleted");
          done.SetResult(NewUserResult::Created);
        }
      });
  return done.GetAsync();
}

// ---- load and watch -----------------------------------------------------------------------------------

Async<Unit> DBManager::LoadUserDB(const std::string& uid) {
  AsyncSource<Unit> done;
  if (!IsValidUserID(uid)) {
    Log::Error(kDbTag, "loadDBtask.IsFaulted: not a valid user identifier");
    done.SetError("not a valid user identifier");
    return done.GetAsync();
  }
  // The member Then drops the callback when the manager is gone, so using this inside it is sound.
  // In that case nothing below runs, and done is not completed from here.
  Then(UserNode(FDBref, uid).GetValue(), [this, uid, done](const Async<DataSnapshot>& r) mutable {
    if (r.IsFaulted()) {
      Log::Error(kDbTag, "loadDBtask.IsFaulted: ", r.Error());
      done.SetError(r.Error());
      return;
    }
    // A missing node would otherwise become an empty record that the rank refresh then publishes.
    std::vector<std::string> problems;
    std::optional<qv::PlayerInfo> info;
    if (r.Result().Exists()) info = ReadPlayerInfo(r.Result().Value(), problems);
    if (!info) {
      Log::Error(kDbTag, "loadDBtask.IsFaulted: no player record for ", uid);
      done.SetError("no player record");
      return;
    }
    for (const std::string& p : problems) Log::Error(kDbTag, "loadDBtask: player ", uid, ": ", p);
    if (info->userID != uid) {
      Log::Error(kDbTag, "loadDBtask: player ", uid, ": field userID names another player; the key is kept");
      // UserRef builds the path of later saves from this field. Keeping a foreign identifier would
      // send this player's saves to another player's node.
      info->userID = uid;
    }
    PlayerInfo = std::move(*info);
    pendingRank_ = ReadPendingRankChange(r.Result().Value());  // applied by the rank refresh below
    ApplyHeroesCollections();
    // Decks only point to catalogue records. The levels they show come from the collections
    // applied just above, not from the deck text.
    for (int slot = 0; slot < kDeckSlots; ++slot) DecryptDeck(playerDecks[slot], PlayerInfo.deck[slot]);
    DecryptCoins(PlayerInfo.coins);
    // The load counts as complete whatever the rank refresh returned; its error is not passed on
    // to the caller.
    Then(UpdateUserRank(), [done](const Async<Unit>&) mutable { done.SetResult({}); });
    // One listener per load: the previous one is removed so a change is not announced twice.
    playerListener_.Remove();
    // Here the database's own listener call is used and not Then, so the callback needs its own
    // Ref to notice that the manager was destroyed.
    Ref<DBManager> self(this);
    playerListener_ = UserNode(FDBref, uid).AddValueListener([self](const ValueEvent& e) {
      if (self) self->HandlePlayerInfoChanged(e);
    });
  });
  return done.GetAsync();
}

// Failures are delivered as states, not as a faulted operation: an invalid identifier gives
// Refused, a failed read ReadFault. Nothing is taken into memory.
Async<UserRecordState> DBManager::CheckUserDB(const std::string& uid) {
  AsyncSource<UserRecordState> done;
  if (!IsValidUserID(uid)) {
    Log::Error(kDbTag, "loadDBtask.IsFaulted: not a valid user identifier");
    done.SetResult(UserRecordState::Refused);
    return done.GetAsync();
  }
  Then(UserNode(FDBref, uid).GetValue(), [uid, done](const Async<DataSnapshot>& r) mutable {
    if (r.IsFaulted()) {
      Log::Error(kDbTag, "loadDBtask.IsFaulted: ", r.Error());
      done.SetResult(UserRecordState::ReadFault);
      return;
    }
    const DataSnapshot& s = r.Result();
    if (!s.Exists()) {
      done.SetResult(UserRecordState::Missing);
      return;
    }
    // Damaged fields are the loader's business (it repairs or skips them); the node is the player's.
    std::string id;
    if (!ReadTextField(s.Value(), "userID", id) || id != uid)
      Log::Error(kDbTag, "CheckUserDB: users/", uid,
                 " does not name its own identifier; kept as the player's");
    done.SetResult(UserRecordState::Exists);
  });
  return done.GetAsync();
}

void DBManager::HandlePlayerInfoChanged(const ValueEvent& e) {
  if (!e.error.empty()) {
    Log::Error(kDbTag, "player record listener: ", e.error);
    return;
  }
  // The event's value is not read: PlayerInfo stays as it is, and listeners are only told to look
  // at it again.
  OnPlayerLoaded.Invoke();
}

// ---- decks --------------------------------------------------------------------------------------------

Async<Unit> DBManager::SaveUserDeck(int slot) {
  if (slot < 0 || slot >= kDeckSlots) {
    Log::Error("SaveUserDeck: no deck slot ", slot);
    return Async<Unit>::FromError("no such slot");
  }
  // A deck still being put together is not an error: the call succeeds without writing, and the
  // last complete deck stays stored.
  if (playerDecks[slot].Count() != kDeckSize) return Async<Unit>::FromResult({});
  std::string text = EncryptDeck(playerDecks[slot]);
  // The text includes hero levels, so the same heroes after an upgrade count as a change and are
  // written.
  if (text == PlayerInfo.deck[slot]) return Async<Unit>::FromResult({});
  if (!HasUser("SaveUserDeck")) return Async<Unit>::FromError("no player");
  PlayerInfo.deck[slot] = text;
  return UpdateUser({{"/deck/" + std::to_string(slot), text}});
}

void DBManager::SaveALLDecks() {
  if (!HasUser("SaveALLDecks")) return;
  std::map<std::string, nlohmann::json> updates;
  for (int slot = 0; slot < kDeckSlots; ++slot)
    updates["deck/" + std::to_string(slot)] = EncryptDeck(playerDecks[slot]);
  // Slot 3 is the defence deck, the one copied to the player's rank record below.
  const std::string defence = updates["deck/3"];
  // The player's own record is written before the deck is judged, so a refused defence deck is
  // still saved there and only its publication is withheld.
  UpdateUser(updates);
  // Other players fight the published deck: one that lost a hero to a bad stored item stays unpublished.
  if (std::string why = CheckPlayableDeck(defence, CatalogueSize()); !why.empty()) {
    Log::Error("SaveALLDecks: the defence deck is not published: ", why);
    return;
  }
  // This goes to the rank record and not through UpdateUser, so an open write batch does not hold
  // it back.
  RankNode(FDBref, PlayerInfo.userID).UpdateChildren({{"deckInfo", defence}});
}

// Bad pieces are skipped, so dst can end up shorter than a full deck. SaveUserDeck then leaves
// that slot's stored text alone, because it writes full decks only.
void DBManager::DecryptDeck(HeroesListData& dst, std::string_view text) const {
  dst.Clear();
  // Only the index is read: the player's own heroes carry their levels in the catalogue, so the level
  // field's form does not matter here.
  int position = 0;
  for (std::string_view piece : SplitListItems(text)) {
    // Counted from 1 and before the checks, so the logged position matches the place in the text
    // even after skipped heroes.
    ++position;
    std::int32_t index = 0;
    if (!ParseInt32(SplitFields(piece).front(), index)) {
      Log::Error("player deck: hero ", position, " skipped: its index is not an integer");
      continue;
    }
    HeroData* h = Hero(index);
    if (!h) {
      Log::Error("player deck: hero ", position, " skipped: index ", index, " is outside the catalogue");
      continue;
    }
    dst.Add(h);
  }
}

// Works in two passes: the first only checks and the second only writes, so a fault in the last
// hero cannot leave half of a new deck behind. The problem text doubles as the stop flag, ending
// the check at the first fault.
bool DBManager::ApplyOPDeck(std::string_view opInput) {
  auto parsed = ParseDeck(opInput);
  std::string problem;
  if (parsed.empty() || parsed.size() > static_cast<size_t>(kDeckSize))
    problem = "it holds " + std::to_string(parsed.size()) + " heroes";
  for (size_t i = 0; problem.empty() && i < parsed.size(); ++i) {
    const auto& item = parsed[i];
    if (!item.value)
      problem = item.problem;
    else if (!Hero(item.value->index))
      problem = "hero index " + std::to_string(item.value->index) + " is outside the catalogue";
    else if (item.value->level < 1 || item.value->level > kMaxHeroLevel)
      problem = "hero level " + std::to_string(item.value->level) + " is outside 1.." +
                std::to_string(kMaxHeroLevel);
  }
  if (!problem.empty()) {
    Log::Error("ApplyOPDeck: opponent deck refused: ", problem);
    return false;
  }
  for (size_t i = 0; i < parsed.size(); ++i) {
    // The record is a copy because the catalogue's own record carries the player's level; setting
    // the opponent's level there would change the player's hero. SetLevel follows the copy so that
    // the opponent's level is the one that stays.
    opDeckRecords_[i].CopyFrom(*Hero(parsed[i].value->index));
    opDeckRecords_[i].SetLevel(parsed[i].value->level);
  }
  return true;
}

// ---- single fields ------------------------------------------------------------------------------------

void DBManager::SaveUserGold() {
  UpdateUser({{"/gold", PlayerInfo.gold}});
}
void DBManager::SaveUserMoonstone() {
  UpdateUser({{"/moonstone", PlayerInfo.moonstone}});
}
void DBManager::SaveUserStage(int stage) {
  // Writes the argument and does not touch PlayerInfo.stage; a caller that needs memory to agree
  // sets it as well.
  UpdateUser({{"/stage", stage}});
}

void DBManager::SaveLeagueReward(int rtype, int rValue, int hIndex) {
  PlayerInfo.leagueReward = FormatLeagueReward(rtype, rValue, hIndex);
  UpdateUser({{"/leagueReward", PlayerInfo.leagueReward}});
}

void DBManager::SaveSpecialPackage(int step_package, int topItemIdx, int btopItem, int botItemIdx,
                                   int bbotItem) {
  PlayerInfo.specialPackage = FormatSpecialPackage(step_package, topItemIdx, btopItem, botItemIdx, bbotItem);
  UpdateUser({{"/specialPackage", PlayerInfo.specialPackage}});
}

void DBManager::SaveUserCollections() {
  // The text is rebuilt from the catalogue records first, so changes made to levels and cards
  // since the last save are included.
  PlayerInfo.collections = GetUserCollectionsInfo();
  UpdateUser({{"/collections", PlayerInfo.collections}});
}

// The text has no hero index: item i belongs to catalogue hero i. A bad item is therefore skipped
// in place without shifting the ones after it, and heroes beyond the end of a short text keep
// their values.
void DBManager::ApplyHeroesCollections() {
  if (PlayerInfo.collections.empty()) return;
  auto items = ParseCollections(PlayerInfo.collections);
  if (items.size() > static_cast<size_t>(totalHeroes.Count()))
    Log::Error("collections: ", items.size() - totalHeroes.Count(), " items beyond the catalogue ignored");
  for (size_t i = 0; i < items.size() && i < static_cast<size_t>(totalHeroes.Count()); ++i) {
    const auto& item = items[i];
    std::string problem = item.problem;
    // A piece that could not be parsed has no value and brings its own problem text, so each range
    // test asks for the value first. The read of item.value further down relies on that text
    // having ended the turn.
    if (item.value && (item.value->level < 0 || item.value->level > kMaxHeroLevel))
      problem =
          "level " + std::to_string(item.value->level) + " is outside 0.." + std::to_string(kMaxHeroLevel);
    else if (item.value && item.value->quantity < 0)
      problem = "quantity " + std::to_string(item.value->quantity) + " is negative";
    if (!problem.empty()) {
      Log::Error("collections: hero ", i, " keeps its current values: ", problem);
      continue;
    }
    HeroData* h = Hero(static_cast<int>(i));
    h->level = item.value->level;
    h->quantity = item.value->quantity;
    // Recomputed after the level is set, as in InitializeLocalInfo.
    h->SetAbility();
  }
}

// ---- coins --------------------------------------------------------------------------------------------

std::string DBManager::EncryptCoins() const {
  std::vector<CoinItem> items;
  for (const EnchantCoin& c : enchantCoinsList.coinsList) items.push_back({c.coinIdx, c.coinGrade});
  return FormatCoins(items);
}

void DBManager::DecryptCoins(std::string_view text) {
  // An empty text leaves the current coins in place; it does not clear them.
  if (text.empty()) return;
  enchantCoinsList.coinsList.clear();
  int position = 0;
  for (const auto& item : ParseCoins(text)) {
    ++position;
    std::string problem = item.problem;
    // With 10 groups the highest index accepted is 9. The upper limit is held at 1 or more, so
    // index 0 still passes it when there are no groups.
    if (item.value && (item.value->coinIdx < kRarityCoin || item.value->coinIdx >= std::max(nGroup, 1)))
      problem = "coin index " + std::to_string(item.value->coinIdx) + " names no hero group";
    else if (item.value && item.value->coinGrade < 0)
      problem = "grade " + std::to_string(item.value->coinGrade) + " is negative";
    if (!problem.empty()) {
      Log::Error("coins: coin ", position, " skipped: ", problem);
      continue;
    }
    enchantCoinsList.coinsList.emplace_back(item.value->coinIdx, item.value->coinGrade);
  }
}

Async<Unit> DBManager::SaveCoins() {
  std::string text = EncryptCoins();
  // Compared before the player check, so unchanged coins succeed even with no player loaded.
  if (text == PlayerInfo.coins) return Async<Unit>::FromResult({});
  if (!HasUser("SaveCoins")) return Async<Unit>::FromError("no player");
  PlayerInfo.coins = text;
  return UpdateUser({{"/coins", text}});
}

}  // namespace qv
