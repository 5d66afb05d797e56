#pragma once
// Where each record lives in the database tree, and the checks on identifiers used inside paths.
//
// A user identifier becomes a path segment (users/<uid>, rank/<uid>, defenseLog/<uid>); one that is not a
// plain key ("a/b", "..", empty) would address another node, so every identifier from outside (sign-in,
// another player's record) passes IsValidUserID before it is used.
#include <string>
#include <string_view>

#include "platform/db/Database.h"

namespace qv {

bool IsValidUserID(std::string_view uid);

DatabaseReference UserNode(const DatabaseReference& root, std::string_view uid);        // users/<uid>
DatabaseReference RankNode(const DatabaseReference& root, std::string_view uid);        // rank/<uid>
DatabaseReference DefenseLogNode(const DatabaseReference& root, std::string_view uid);  // defenseLog/<uid>
DatabaseReference MailsNode(const DatabaseReference& root, std::string_view uid);  // users/<uid>/inbox/mails
DatabaseReference MailCounter(const DatabaseReference& root, std::string_view uid);  // users/<uid>/inbox/cnt

// Adds `delta` to the integer at `ref` (missing counts as 0) by transaction: other clients change the
// same counters.
Async<TransactionResult> AddToCounter(const DatabaseReference& ref, int delta);

// Removes the node by transaction; committed is true only when there was something to remove, so two
// removals of the same node count it off once.
Async<TransactionResult> RemoveIfPresent(const DatabaseReference& ref);

// Writes `mail` under a new push key of the player's inbox and raises the inbox counter, both in one
// transaction of the inbox node (a counter that cannot be read is rebuilt from the mails). The returned
// operation completes when both are written (faulted when neither was).
class Mail;
Async<Unit> WriteMail(const DatabaseReference& root, const std::string& uid, const Mail& mail);

}  // namespace qv
