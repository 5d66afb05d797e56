#pragma once
// DBManager: the one owner of the player's data while the game runs and the only user of the database.
//
// Index
//   Set-up            DBManager::Create(setup) / fields filled before activation; SetSignedInUser
//   Player record     CreateNewUserDB, LoadUserDB, CheckUserDB, the Save* calls, deck/coin encoding
//   PvP               MakePlayerEntry, SearchMatch, MakeBotDeckInfo, UpdateRankPoint, SaveDefenseLog,
//                     LoadDefenseLog, RemoveDefenseLog, GetRankers, ComputeRank, GetLeaguePoint
//   Server gate       LoadServerStatus then CheckServerStatus; CheckNetwork; CreateNotice (a hook)
//   Economy           PurchasePack, GetExchanged, hero gains, DrawHeroes, RollDice, UpgradeHero,
//                     ComposeHero, DecomposeHero, GetWinReward, coins, league reward, BuyGoods
//   Mail              SaveMails, LoadMails, RemoveMail, ClaimMail
//   Events            OnPlayerLoaded, OnSearched, OnDefenseLogLoaded, OnRankingLoaded, OnHeroAdded,
//                     OnNoticeRequested(kind)
//
// Creating it (a scene builder, once; a later copy removes itself):
//   DBManagerSetup s;  s.database = OpenEmbeddedDatabase();          // or OpenDatabase("memory")
//   DBManager* db = DBManager::Create(std::move(s));                   // catalogue, bot names: defaults
//   db->SetSignedInUser(uid);           // the sign-in's identifier; then CreateNewUserDB or LoadUserDB
//
// Contracts
// - Main thread only. Database results come back through the Dispatcher (one frame later at the
//   earliest); every Async returned here completes on the main thread.
// - Changes are made in memory first and written at once; most writes are fire and forget. A write's
//   failure is logged by the database layer; memory keeps the new value.
// - A rule that pays and grants is one update (a write batch): purchases, dice, upgrades, decomposing,
//   the league reward. Battle results and advertisement extras settle through SettleBattle /
//   SettleAdReward: one update, memory changed only once it is stored. A mail claim credits, deletes
//   and counts off in one transaction of the player node. Amounts saturate at the 32-bit range.
// - Shared counters (inbox/cnt, defenseLog/<uid>/cnt) and rank points change only by transaction; a
//   removal counts off only what it removed.
// - Continuations hold a Ref to the manager: a result that arrives after the manager was destroyed does
//   nothing.
// - Data from other players (rank records, defence logs) is checked before use: a child that cannot be
//   read, names another identifier than its key, or carries an unplayable deck is skipped with a logged
//   error. An opponent deck that is not playable is refused by ApplyOPDeck (false; opDeck unchanged).
// - Database logs carry the tag "[Database]"; user identifiers are logged, tokens never reach here.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CollectionPlan.h"
#include "data/EnchantCoin.h"
#include "data/GoodsData.h"
#include "data/ListFormats.h"
#include "data/Mail.h"
#include "data/MatchEntry.h"
#include "data/PlayerInfo.h"
#include "data/Settlement.h"
#include "heroes/GameEnums.h"
#include "heroes/HeroCatalogue.h"
#include "heroes/HeroesListData.h"
#include "platform/db/Database.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SingleInstance.h"

namespace qv {

inline constexpr std::string_view kDbTag = "[Database] ";
inline constexpr int kMaxCoins = 5;
inline constexpr int kDefenseLogLimit = 20;  // a log is written while the counter is at most this
inline constexpr int kDefenseLogsShown = 10;
inline constexpr int kMailsShown = 10;
inline constexpr int kRankersShown = 10;
inline constexpr int kSearchGapStart = 10;
inline constexpr int kSearchGapStep = 10;
inline constexpr int kSearchGapMax = 40;
inline constexpr int kRecentOpponents = 4;
inline constexpr std::string_view kBotNamesFile = "botnames.txt";
inline constexpr std::string_view kNetworkCheckAddressKey = "networkCheckAddress";

// StoreUnusable: the embedded store file could not be opened (damaged, or held by another copy of the
// game); it is kept unchanged and the player is told so rather than that the network is missing.
enum class NoticeKind : int { NoNetwork = 1, Maintenance = 2, UpdateRequired = 3, Tamper = 4, StoreUnusable = 5 };

// What start-up learns about the signed-in player's node (CheckUserDB).
enum class UserRecordState {
  Missing,    // no node at users/<uid>: a new player
  Exists,     // a node is there, whatever state its fields are in (LoadUserDB repairs or skips them)
  ReadFault,  // the read failed: nothing is known; ask again later
  Refused,    // the identifier cannot name a player record
};
// The outcome of writing a new player's first record (CreateNewUserDB).
enum class NewUserResult {
  Created,        // the record and its welcome mail were written together
  AlreadyExists,  // a node was already there; nothing was written
  Failed,         // the write failed; nothing was written
};

// What a scene hands the manager before it is activated. Anything left empty takes its default.
struct DBManagerSetup {
  std::shared_ptr<Database> database;        // default: OpenEmbeddedDatabase()
  std::unique_ptr<HeroCatalogue> catalogue;  // default: HeroCatalogue::LoadDefault()
  std::optional<std::string> botNamesText;   // default: the text of assets/botnames.txt
  bool bEmbeddedStore = true;                // the network check then probes the store itself
  std::string applicationVersion;            // default: the running version
  bool runNetworkCheck = true;
};

class DBManager : public SingleInstance<DBManager> {
 public:
  // Creates the manager's object, fills it from `setup` and activates it. Returns the instance (an
  // existing instance when there already is one; the new copy then removes itself).
  static DBManager* Create(DBManagerSetup setup);

  // ---- state read by other parts -----------------------------------------------------------------
  std::shared_ptr<Database> database;
  DatabaseReference FDBref;  // the database root
  qv::PlayerInfo PlayerInfo;
  UserRank userRank = UserRank::Beginner;
  HeroesListData totalHeroes;                          // the catalogue, with the player's levels and cards
  std::array<HeroesListData, kDeckSlots> playerDecks;  // catalogue records themselves
  HeroesListData opDeck;                               // six records of its own (opDeckRecords)
  int nGroup = 0;
  std::vector<std::string> botNames;
  std::string botNamesFile;  // the bot-name text, one name per line
  std::array<Color, 9> rankColors{};
  std::string serverStatus, appVersion;
  std::vector<ReMatchEntry> reMatchEntries;
  std::vector<std::string> reMatchEntiresKeys;
  int searchGap = kSearchGapStart;
  std::vector<MatchEntry> opList;
  std::vector<Mail> mailEntries;
  std::vector<std::string> mailEntriesKeys;
  EnchantCoinsListData enchantCoinsList;
  std::vector<MatchEntry> rankers;
  bool bEmbeddedStore = true;
  std::string applicationVersion;

  static inline Event<> OnPlayerLoaded;
  static inline Event<> OnSearched;
  static inline Event<> OnDefenseLogLoaded;
  static inline Event<> OnRankingLoaded;
  static inline Event<> OnHeroAdded;
  // The notice overlay belongs to the interface; it attaches here and shows notice `kind`.
  static inline Event<int> OnNoticeRequested;

  // ---- set-up --------------------------------------------------------------------------------------
  void Awake() override;
  void OnDestroy() override;
  // The identifier the sign-in returned. Refused (false, logged) when it cannot be a database key.
  bool SetSignedInUser(const std::string& uid);
  const std::string& SignedInUser() const { return signedInUserID_; }
  HeroCatalogue* Catalogue() const { return catalogue_.get(); }
  int CatalogueSize() const { return totalHeroes.Count(); }
  // The recently met opponents (starts as {"null"}). The battle manager may bind its own queue.
  std::deque<std::string>& matchedUsers() { return *matchedUsers_; }
  void BindRecentOpponents(std::deque<std::string>* queue) {
    matchedUsers_ = queue ? queue : &ownMatchedUsers_;
  }

  // ---- player record ---------------------------------------------------------------------------------
  // Writes the first record of the signed-in player named `userName` together with the welcome mail, as
  // one write that happens only while users/<uid> does not exist: an existing player is never replaced.
  Async<NewUserResult> CreateNewUserDB(const std::string& userName);
  void InitializeLocalInfo();
  std::string GetUserCollectionsInfo() const;
  Async<NewUserResult> SaveInitUserDB();
  // Completes when the record (and the live rank points) have been taken into memory; faulted when the
  // read failed or no record exists.
  Async<Unit> LoadUserDB(const std::string& uid);
  // Whether users/<uid> exists. A node counts as the player's whatever its fields hold (a missing or
  // different userID, unreadable values): only an absent node is a new player, and a failed read is
  // reported as such, never as an absent player.
  Async<UserRecordState> CheckUserDB(const std::string& uid);
  void HandlePlayerInfoChanged(const ValueEvent& e);
  Async<Unit> SaveUserDeck(int slot);
  void SaveALLDecks();
  static std::string EncryptDeck(const HeroesListData& list) { return FormatDeck(list); }
  void DecryptDeck(HeroesListData& dst, std::string_view text) const;
  // Loads the opponent deck with its levels. False (logged, opDeck unchanged) when any item is not two
  // integers, names a hero outside the catalogue or a level outside 1..11, or there are more than six.
  bool ApplyOPDeck(std::string_view opInput);
  void SaveUserGold();
  void SaveUserMoonstone();
  void SaveUserStage(int stage);
  void SaveLeagueReward(int rtype, int rValue, int hIndex);
  void SaveSpecialPackage(int step_package, int topItemIdx, int btopItem, int botItemIdx, int bbotItem);
  void SaveUserCollections();
  void ApplyHeroesCollections();
  Async<Unit> SaveCoins();
  std::string EncryptCoins() const;
  void DecryptCoins(std::string_view text);

  // ---- matchmaking, defence logs, ranking -------------------------------------------------------------
  MatchEntry MakePlayerEntry() const;
  void UpdateMatchEntry();
  Async<Unit> UpdateUserRank();
  void SearchMatch();
  void MakePVPBOTEntry(int n);
  std::string MakeBotDeckInfo(int groupIndex, int grade);
  // Adds `value` to a player's live rank points by transaction, never below 1000; "BOT" changes nothing.
  Async<TransactionResult> UpdateRankPoint(const std::string& playerID, int value);
  static UserRank ComputeRank(int rankPoint);
  static int GetLeaguePoint(int rankPoint);
  // Written by the attacker into the defender's log, unless the defender already holds more than 20.
  // Completes true when the log was written.
  Async<bool> SaveDefenseLog(const MatchEntry& opEntry, bool bWinner, int opRankPointChanged);
  void LoadDefenseLog();
  Async<Unit> RemoveDefenseLog(int index);
  Async<TransactionResult> RefCNTCounter(const std::string& path, bool bAdd);
  void GetRankers();

  // ---- server gate --------------------------------------------------------------------------------------
  Async<Unit> LoadServerStatus();
  bool CheckServerStatus();
  void CheckNetwork();
  void CreateNotice(int kind);
  // A plain web request to `address`, supplied by the platform when one exists; unset on the embedded
  // store, whose own reachability is what the check then tests.
  static inline std::function<Async<Unit>(const std::string& address)> WebRequest;

  // ---- economy -------------------------------------------------------------------------------------------
  bool PurchasePack(int price, CurrencyType currency);
  void GetExchanged(int exchanged, CurrencyType currency);
  void AddHeroCollection(int idx);
  void AddHeroByPackage(int idx, int n);
  std::deque<int> DrawHeroes(int n, bool bNobleHeroes);
  int DrawCommon();
  int DrawSpecial();
  int DrawLegend();
  int PickSpecial() const;
  int PickLegend() const;
  int RollDice();
  static int GetRequiredGolds(int lv);
  static int GetRequiredCollections(int lv);
  bool UpgradeHero(int idx, int lv);
  void ComposeHero(HeroData& h);
  void DecomposeHero(HeroData& h, int ms);
  Async<Unit> GetWinReward(int gold, int moonstone);
  void GetCoin(const EnchantCoin& coin);
  void UpgradeCoinByAds();
  // The league reward on offer (from PlayerInfo.leagueReward), choosing and storing one when the string is
  // empty or unreadable.
  LeagueRewardInfo CurrentLeagueReward();
  LeagueRewardInfo ChooseLeagueReward();  // chooses and stores the next reward
  void GrantLeagueReward(const LeagueRewardInfo& reward);
  // Passes the server gate, grants the offered reward when open, and always chooses the next one.
  // Completes true when the reward was granted.
  Async<bool> ClaimLeagueReward();
  // Pays for `goods` and grants what it holds. nullopt when the payment was refused (nothing granted);
  // otherwise the heroes drawn for the recruitment screen (empty when the article draws none).
  std::optional<std::deque<int>> BuyGoods(const GoodsData& goods);

  // ---- collection operations stored as one update (DBManagerCollection.cpp) ----------------------------
  // Each pays and grants through one multi-path write and changes memory only when that write succeeded:
  // a refused payment completes at once with NotEnough; a failed write with WriteFailed (logged, and
  // OnCollectionWriteFailed raised) and nothing is taken or granted. One operation runs at a time; a
  // second one started before the first completed is Refused, so a double press never pays twice.
  enum class CollectionStatus { Done, NotEnough, Refused, WriteFailed };
  struct CollectionOutcome {
    CollectionStatus status = CollectionStatus::Refused;
    std::deque<int> heroes;  // drawn or rolled heroes, in order
    bool Done() const { return status == CollectionStatus::Done; }
  };
  static inline Event<> OnCollectionWriteFailed;
  bool CollectionWritePending() const { return collectionWritePending_; }
  CollectionPlan PlanCollection() const;
  Async<CollectionOutcome> CommitCollection(CollectionPlan plan, std::deque<int> heroes,
                                            const std::string& operation);
  // A shop article at its charged price. `offerState` (a special-offer slot's state with its bought flag
  // set) is stored in the same write.
  Async<CollectionOutcome> CommitPurchase(const GoodsData& goods,
                                          std::optional<SpecialPackageInfo> offerState = std::nullopt);
  // The whole pack drawn again for `price` in the article's currency.
  Async<CollectionOutcome> CommitRedraw(const GoodsData& goods, int price);
  Async<CollectionOutcome> CommitUpgrade(int idx, int lv);
  Async<CollectionOutcome> CommitCompose(int idx, int moonstonePrice);
  Async<CollectionOutcome> CommitDecompose(int idx, int moonstones);
  // Needs at least four coins.
  Async<CollectionOutcome> CommitDiceRoll();
  // Grants the offered league reward (when `grant`) and stores the next one, in one write.
  Async<CollectionOutcome> CommitLeagueReward(bool grant);

  // ---- mail ----------------------------------------------------------------------------------------------
  Async<Unit> SaveMails(MailType mType, const std::string& letterTitle, const std::string& letterContent,
                        int nMS);
  Async<Unit> LoadMails();
  Async<Unit> RemoveMail(int position);
  // Server gate, then credit and deletion in one update, by the mail's push key (positions shift as
  // earlier mails are claimed). Completes true when this claim credited the mail.
  Async<bool> ClaimMail(const std::string& pushKey);

  // ---- settlements (each one update of the player's record, see Settlement.h) -----------------------
  // Writes the rewards, coin, stage and recorded rank change of one result together, then applies the
  // rank change. Memory changes only after the write succeeded; a faulted result changed nothing.
  Async<SettlementResult> SettleBattle(const BattleSettlement& s);
  // The extra of a watched advertisement: currencies and the coin upgrade in one update.
  Async<SettlementResult> SettleAdReward(std::int32_t gold, std::int32_t moonstone, bool upgradeLastCoin);
  const PendingRankChange& PendingRank() const { return pendingRank_; }
  // Every save of the player's record between the two calls becomes one update, written at the end:
  // a rule that pays and grants (a purchase, a dice roll, an upgrade) is then stored whole or not at
  // all. Batches nest; the outermost end writes. The returned operation completes with that write.
  void BeginWriteBatch();
  Async<Unit> EndWriteBatch();

  // ---- shared server (h18) --------------------------------------------------------------------------------
  // Records the start of a ranked battle against `op`'s published record (battles/<me>/<op>); the shared
  // server allows the settlement to change the defender's rank points and log only for a recorded battle.
  // Nothing to do against bots or on the embedded store. Completes when recorded, faulted otherwise.
  Async<Unit> RecordRankedBattle(const MatchEntry& op);

 private:
  HeroData* Hero(int idx) const { return totalHeroes.At(idx); }
  bool HasUser(const char* operation) const;
  DatabaseReference UserRef() const;
  // Writes below users/<uid>; inside a write batch the keys are collected and written at its end.
  Async<Unit> UpdateUser(std::map<std::string, nlohmann::json> updates);
  void RunSearch(size_t limit);
  void ForgetMail(const std::string& key);
  void ReadRankers(size_t limit);
  void RebuildDefenseLogCounter(const std::string& uid);
  void QueryDefenseLogs(const std::string& uid, int count);
  Async<TransactionResult> RewriteRankRecord(std::shared_ptr<std::int64_t> before = nullptr);
  void ResetOpDeck();
  template <class T, class F>
  void Then(const Async<T>& a, F fn);

  std::unique_ptr<HeroCatalogue> catalogue_;
  std::array<HeroData, kDeckSize> opDeckRecords_;
  std::string signedInUserID_;
  ValueListener playerListener_;
  std::deque<std::string> ownMatchedUsers_{"null"};
  std::deque<std::string>* matchedUsers_ = &ownMatchedUsers_;
  bool runNetworkCheck_ = true;
  bool bSearching_ = false;
  struct WriteBatch {
    int depth = 0;
    std::map<std::string, nlohmann::json> updates;
    AsyncSource<Unit> done;
  };
  WriteBatch batch_;
  PendingRankChange pendingRank_;
  bool collectionWritePending_ = false;  // a CommitCollection write is on its way
  friend struct DBManagerTestAccess;
};

// Runs `fn(result)` on the main thread when `a` completes, unless the manager is gone by then.
template <class T, class F>
void DBManager::Then(const Async<T>& a, F fn) {
  Ref<DBManager> self(this);
  a.Then([self, fn = std::move(fn)](const Async<T>& r) mutable {
    if (!self) return;
    fn(r);
  });
}

}  // namespace qv
