#include "data/StorePaths.h"

#include "data/Amounts.h"
#include "data/Mail.h"
#include "data/RecordJson.h"
#include "platform/db/DbPath.h"

namespace qv {

bool IsValidUserID(std::string_view uid) {
  if (uid.empty() || uid.size() > 128) return false;
  if (uid == "null" || uid == kBotPlayerID) return false;
  return CheckKey(uid).empty();
}

DatabaseReference UserNode(const DatabaseReference& root, std::string_view uid) {
  return root.Child("users").Child(uid);
}
DatabaseReference RankNode(const DatabaseReference& root, std::string_view uid) {
  return root.Child("rank").Child(uid);
}
DatabaseReference DefenseLogNode(const DatabaseReference& root, std::string_view uid) {
  return root.Child("defenseLog").Child(uid);
}
DatabaseReference MailsNode(const DatabaseReference& root, std::string_view uid) {
  return UserNode(root, uid).Child("inbox").Child("mails");
}
DatabaseReference MailCounter(const DatabaseReference& root, std::string_view uid) {
  return UserNode(root, uid).Child("inbox").Child("cnt");
}

Async<TransactionResult> AddToCounter(const DatabaseReference& ref, int delta) {
  return ref.RunTransaction([delta](nlohmann::json& v) {
    auto now = LeafInt(v);
    v = SaturatingAdd(now.value_or(0), delta);
    return TransactionAction::Commit;
  });
}

Async<TransactionResult> RemoveIfPresent(const DatabaseReference& ref) {
  return ref.RunTransaction([](nlohmann::json& v) {
    if (v.is_null()) return TransactionAction::Abort;
    v = nullptr;
    return TransactionAction::Commit;
  });
}

Async<Unit> WriteMail(const DatabaseReference& root, const std::string& uid, const Mail& mail) {
  AsyncSource<Unit> done;
  if (!IsValidUserID(uid)) {
    done.SetError("not a valid user id");
    return done.GetAsync();
  }
  DatabaseReference slot = MailsNode(root, uid).Push();
  DatabaseReference counter = MailCounter(root, uid);
  slot.SetValue(ToPlainJson(ToJson(mail))).Then([done, counter](const Async<Unit>& w) mutable {
    if (w.IsFaulted()) {
      done.SetError(w.Error());
      return;
    }
    AddToCounter(counter, +1);
    done.SetResult({});
  });
  return done.GetAsync();
}

}  // namespace qv
