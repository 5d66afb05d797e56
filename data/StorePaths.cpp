/*
 * Builds references to player records below the database root, screens user identifiers, and runs
 * the transactions on counters and the inbox. The mail references start from UserNode, so the
 * users branch is spelled in one place. Each transaction works from the value it is handed, not
 * from a copy read earlier.
 */
#include "data/StorePaths.h"

#include "data/Amounts.h"
#include "data/Mail.h"
#include "data/RecordJson.h"
#include "platform/db/DbPath.h"

namespace qv {

bool IsValidUserID(std::string_view uid) {
  if (uid.empty() || uid.size() > 128) return false;
  // These two are refused by name; for the rest, an empty answer from CheckKey means it found
  // nothing to object to.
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
    // Aborting leaves the transaction uncommitted, which is how a second removal of the same node
    // learns that it took nothing away.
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
  // The mail and its count in one transaction of the inbox: apart, a stop between them left the counter
  // one short. Operators and the game both count by transaction here.
  const std::string key = MailsNode(root, uid).Push().Key();
  // Key and value are fixed before the transaction, so running its function again would write the
  // same mail, not a second one.
  const nlohmann::json value = ToPlainJson(ToJson(mail));
  UserNode(root, uid)
      .Child("inbox")
      .RunTransaction([key, value](nlohmann::json& v) {
        if (!v.is_object()) v = nlohmann::json::object();
        nlohmann::json& mails = v["mails"];
        if (!mails.is_object()) mails = nlohmann::json::object();
        const bool isNew = !mails.contains(key);
        mails[key] = value;
        auto cnt = v.find("cnt");
        std::optional<std::int32_t> count = cnt != v.end() ? LeafInt(*cnt) : std::nullopt;
        // The new mail is already in the map here, so it is taken off before the next line adds
        // it: with 3 mails now stored, the count becomes 2 and then 3.
        if (!count || *count < 0) count = static_cast<std::int32_t>(mails.size()) - (isNew ? 1 : 0);
        v["cnt"] = SaturatingAdd(*count, isNew ? 1 : 0);
        return TransactionAction::Commit;
      })
      .Then([done](const Async<TransactionResult>& w) mutable {
        if (w.IsFaulted())
          done.SetError(w.Error());
        else
          done.SetResult({});
      });
  return done.GetAsync();
}

}  // namespace qv
