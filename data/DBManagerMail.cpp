// The inbox: writing, listing the newest mails, deleting, claiming.
#include <algorithm>

#include "data/DBManager.h"
#include "data/RecordJson.h"
#include "data/StorePaths.h"
#include "platform/services/Log.h"

namespace qv {

Async<Unit> DBManager::SaveMails(MailType mType, const std::string& letterTitle,
                                 const std::string& letterContent, int nMS) {
  if (!HasUser("SaveMails")) return Async<Unit>::FromError("no player");
  Async<Unit> w = WriteMail(FDBref, PlayerInfo.userID, Mail(mType, letterTitle, letterContent, nMS));
  w.Then([](const Async<Unit>& r) {
    if (r.IsFaulted()) Log::Error(kDbTag, "SaveMails.IsFaulted: ", r.Error());
  });
  return w;
}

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

Async<Unit> DBManager::RemoveMail(int position) {
  if (position < 0 || position >= static_cast<int>(mailEntriesKeys.size())) {
    Log::Error("RemoveMail: no mail at position ", position);
    return Async<Unit>::FromError("no such mail");
  }
  if (!HasUser("RemoveMail")) return Async<Unit>::FromError("no player");
  const std::string key = mailEntriesKeys[static_cast<size_t>(position)];
  const std::string uid = PlayerInfo.userID;
  AsyncSource<Unit> done;
  Then(MailsNode(FDBref, uid).Child(key).RemoveValue(), [this, uid, key, done](const Async<Unit>& r) mutable {
    if (r.IsFaulted()) {
      // The mail stays stored and can be claimed again after the next load.
      Log::Error(kDbTag, "RemoveMail.IsFaulted: ", r.Error());
      done.SetError(r.Error());
      return;
    }
    AddToCounter(MailCounter(FDBref, uid), -1);
    auto it = std::find(mailEntriesKeys.begin(), mailEntriesKeys.end(), key);
    if (it != mailEntriesKeys.end()) {
      const auto pos = it - mailEntriesKeys.begin();
      mailEntriesKeys.erase(it);
      mailEntries.erase(mailEntries.begin() + pos);
    }
    done.SetResult({});
  });
  return done.GetAsync();
}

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
    const int position = static_cast<int>(it - mailEntriesKeys.begin());
    Mail& mail = mailEntries[static_cast<size_t>(position)];
    if (mail.IsDisposed()) {  // a second press while the first claim is still being deleted
      done.SetResult(false);
      return;
    }
    mail.Dispose();
    GetExchanged(mail.attachment, CurrencyType::moonstone);
    Then(RemoveMail(position), [done](const Async<Unit>& r) mutable { done.SetResult(!r.IsFaulted()); });
  });
  return done.GetAsync();
}

}  // namespace qv
