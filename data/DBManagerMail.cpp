// The inbox: writing, listing the newest mails, deleting, claiming.
#include <algorithm>

#include "data/Amounts.h"
#include "data/DBManager.h"
#include "data/RecordJson.h"
#include "data/StorePaths.h"
#include "platform/services/Log.h"

namespace qv {

// WriteMail's result goes back to the caller as well as to the logging callback, so a failed write
// is both logged and visible to whoever waits on it. The lists in memory are not touched; a new
// mail is listed by the next LoadMails.
Async<Unit> DBManager::SaveMails(MailType mType, const std::string& letterTitle,
                                 const std::string& letterContent, int nMS) {
  if (!HasUser("SaveMails")) return Async<Unit>::FromError("no player");
  Async<Unit> w = WriteMail(FDBref, PlayerInfo.userID, Mail(mType, letterTitle, letterContent, nMS));
  w.Then([](const Async<Unit>& r) {
    if (r.IsFaulted()) Log::Error(kDbTag, "SaveMails.IsFaulted: ", r.Error());
  });
  return w;
}

// mailEntries and mailEntriesKeys are parallel: the same index means the same mail in both. They
// are emptied before the player check, so a call without a player leaves an empty inbox. A failed
// read is only logged and still completes normally; callers get an error just for the missing
// player.
Async<Unit> DBManager::LoadMails() {
  mailEntries.clear();
  mailEntriesKeys.clear();
  if (!HasUser("LoadMails")) return Async<Unit>::FromError("no player");
  AsyncSource<Unit> done;
  Then(MailsNode(FDBref, PlayerInfo.userID).OrderByKey().LimitToLast(kMailsShown).GetValue(),
       [this, done](const Async<DataSnapshot>& r) mutable {
         if (r.IsFaulted()) {
           Log::Error(kDbTag, "LoadMails.IsFaulted: ", r.Error());
           done.SetResult({});
           return;
         }
         for (const DataSnapshot& child : r.Result().Children()) {
           std::string problem;
           auto mail = ReadMail(child.Value(), problem);
           // An unreadable mail is skipped before either list grows, which keeps the positions of
           // the two lists in step.
           if (!mail) {
             Log::Error(kDbTag, "LoadMails: mail ", child.Key(), " skipped: ", problem);
             continue;
           }
           mailEntries.push_back(std::move(*mail));
           mailEntriesKeys.push_back(child.Key());
         }
         done.SetResult({});
       });
  return done.GetAsync();
}

// The position refers to the lists as they stand now. It is turned into a key at once, because a
// reload during the removal can shift positions but not keys.
Async<Unit> DBManager::RemoveMail(int position) {
  if (position < 0 || position >= static_cast<int>(mailEntriesKeys.size())) {
    Log::Error("RemoveMail: no mail at position ", position);
    return Async<Unit>::FromError("no such mail");
  }
  if (!HasUser("RemoveMail")) return Async<Unit>::FromError("no player");
  const std::string key = mailEntriesKeys[static_cast<size_t>(position)];
  const std::string uid = PlayerInfo.userID;
  AsyncSource<Unit> done;
  Then(RemoveIfPresent(MailsNode(FDBref, uid).Child(key)),
       [this, uid, key, done](const Async<TransactionResult>& r) mutable {
         if (r.IsFaulted()) {
           // The mail stays stored and can be claimed again after the next load.
           Log::Error(kDbTag, "RemoveMail.IsFaulted: ", r.Error());
           done.SetError(r.Error());
           return;
         }
         // The counter drops only if this call really took the mail away. A mail that was already
         // gone leaves the counter alone but still disappears from the lists.
         if (r.Result().committed) AddToCounter(MailCounter(FDBref, uid), -1);
         ForgetMail(key);
         done.SetResult({});
       });
  return done.GetAsync();
}

void DBManager::ForgetMail(const std::string& key) {
  auto it = std::find(mailEntriesKeys.begin(), mailEntriesKeys.end(), key);
  if (it == mailEntriesKeys.end()) return;
  // The offset is taken before the erase invalidates the iterator. With keys a, b, c and key b it
  // is 1, and entry 1 goes from both lists.
  const auto pos = it - mailEntriesKeys.begin();
  mailEntriesKeys.erase(it);
  mailEntries.erase(mailEntries.begin() + pos);
}

namespace {
// The claim of mail `key` applied to the whole player node: credit the stored attachment, delete the
// mail and count it off, all in one write. Abort when the mail is gone (claimed already, elsewhere).
TransactionAction ClaimInNode(nlohmann::json& v, const std::string& key, std::int32_t memoryMoonstone) {
  if (!v.is_object()) return TransactionAction::Abort;
  auto inbox = v.find("inbox");
  if (inbox == v.end() || !inbox->is_object()) return TransactionAction::Abort;
  auto mails = inbox->find("mails");
  if (mails == inbox->end() || !mails->is_object() || !mails->contains(key)) return TransactionAction::Abort;
  std::string problem;
  auto mail = ReadMail((*mails)[key], problem);
  // A mail that cannot be read counts as an attachment of 0 and is still deleted below.
  const std::int32_t attachment = mail ? mail->attachment : 0;
  // The balance from memory is only a fallback for a missing or unreadable stored one. With 100
  // stored, 80 in memory and 50 attached, the result is 150.
  std::int32_t now = memoryMoonstone;
  if (auto it = v.find("moonstone"); it != v.end())
    if (auto stored = LeafInt(*it)) now = *stored;
  v["moonstone"] = SaturatingAdd(now, attachment);
  mails->erase(key);
  // A counter that cannot be read (or went negative) is rebuilt from the mails that stay.
  auto cnt = inbox->find("cnt");
  // The mail is already erased here, so a rebuilt counter takes the remaining size as it is: a
  // count of 5 becomes 4, while a count of 0 with two mails left becomes 2.
  std::optional<std::int32_t> count = cnt != inbox->end() ? LeafInt(*cnt) : std::nullopt;
  (*inbox)["cnt"] = count && *count > 0 ? *count - 1 : static_cast<std::int32_t>(mails->size());
  return TransactionAction::Commit;
}
}  // namespace

// Yields true only when the transaction committed; a closed server, an unlisted mail, a running
// claim and a failed write all yield false rather than an error.
Async<bool> DBManager::ClaimMail(const std::string& pushKey) {
  AsyncSource<bool> done;
  Then(LoadServerStatus(), [this, pushKey, done](const Async<Unit>&) mutable {
    if (!CheckServerStatus()) {
      done.SetResult(false);
      return;
    }
    auto it = std::find(mailEntriesKeys.begin(), mailEntriesKeys.end(), pushKey);
    if (it == mailEntriesKeys.end()) {
      Log::Error("ClaimMail: the mail is no longer listed");
      done.SetResult(false);
      return;
    }
    Mail& mail = mailEntries[static_cast<size_t>(it - mailEntriesKeys.begin())];
    if (mail.IsDisposed() || !HasUser("ClaimMail")) {  // a second press while the first claim runs
      done.SetResult(false);
      return;
    }
    // Marked before the transaction starts, so that a second press finds the mark while the write
    // is still under way.
    mail.Dispose();
    const std::int32_t memory = PlayerInfo.moonstone;
    const std::string uid = PlayerInfo.userID;
    Then(UserRef().RunTransaction(
             [pushKey, memory](nlohmann::json& v) { return ClaimInNode(v, pushKey, memory); }),
         [this, pushKey, uid, done](const Async<TransactionResult>& r) mutable {
           if (r.IsFaulted()) {
             Log::Error(kDbTag, "ClaimMail.IsFaulted: ", r.Error(),
                        "; the mail stays and may be claimed again");
             auto at = std::find(mailEntriesKeys.begin(), mailEntriesKeys.end(), pushKey);
             if (at != mailEntriesKeys.end()) {
               Mail& m = mailEntries[static_cast<size_t>(at - mailEntriesKeys.begin())];
               // A fresh Mail with the same contents replaces the marked one, so the player can
               // press claim again.
               m = Mail(m.type, m.titleText, m.mainText, m.attachment);
             }
             done.SetResult(false);
             return;
           }
           // Another player may have signed in during the write, and their balance and inbox must
           // stay as they are. An aborted claim also drops the mail from the lists, since it is no
           // longer stored.
           if (PlayerInfo.userID == uid) {
             if (auto ms = LeafInt(r.Result().snapshot.Child("moonstone").Value()))
               PlayerInfo.moonstone = *ms;
             ForgetMail(pushKey);
             // The record's listener spoke before memory held the credit; the wallet displays read again.
             OnPlayerLoaded.Invoke();
           }
           done.SetResult(r.Result().committed);
         });
  });
  return done.GetAsync();
}

}  // namespace qv
