/*
 * Builds references and queries as values and turns their operations into calls on the database
 * core. Builder calls return a changed copy and record a mistake instead of throwing. Problem()
 * brings that mistake out when an operation starts, and the operation then reports it without
 * reaching the core. Written values are normalised and checked here first, so the core receives
 * them in stored form.
 */
#include "platform/db/Query.h"

#include <unordered_set>

#include "platform/db/DatabaseCore.h"
#include "platform/db/DbPath.h"
#include "platform/db/JsonOrder.h"

namespace qv {
namespace {

std::string Shown(const std::string& path) {
  return Printable(path);
}

}  // namespace

// ---- ValueListener ------------------------------------------------------------------------------

void ValueListener::Remove() {
  if (!state_ || state_->removed) return;
  // A listener that was refused at creation has no core. Setting the flag is then enough, as its
  // pending error callback tests it before running.
  if (core_)
    core_->RemoveListener(state_);
  else
    state_->removed = true;
}

bool ValueListener::IsActive() const {
  return state_ && !state_->removed;
}

// ---- Query --------------------------------------------------------------------------------------

Query Query::OrderByChild(std::string_view childPath) const {
  Query q = *this;
  q.isQuery_ = true;
  std::string err;
  std::string canon = CanonicalPath(childPath, err);
  // The earliest mistake wins, as error_ is set only while empty. The spec is filled in
  // regardless, but Problem() stops the query before it is used.
  if (q.error_.empty() && (q.spec_.order == QuerySpec::Order::Child || hasOrder_))
    q.error_ = "a query takes one order";
  else if (q.error_.empty() && !err.empty())
    q.error_ = "OrderByChild: " + err;
  else if (q.error_.empty() && canon.empty())
    q.error_ = "OrderByChild needs a child path";
  q.spec_.order = QuerySpec::Order::Child;
  q.spec_.childPath = canon;
  q.hasOrder_ = true;
  return q;
}

Query Query::OrderByKey() const {
  Query q = *this;
  q.isQuery_ = true;
  if (q.error_.empty() && hasOrder_) q.error_ = "a query takes one order";
  q.spec_.order = QuerySpec::Order::Key;
  q.hasOrder_ = true;
  return q;
}

Query Query::StartAt(nlohmann::json value) const {
  Query q = *this;
  q.isQuery_ = true;
  if (q.error_.empty() && q.spec_.startAt) q.error_ = "StartAt given twice";
  q.spec_.startAt = std::move(value);
  return q;
}

Query Query::EndAt(nlohmann::json value) const {
  Query q = *this;
  q.isQuery_ = true;
  if (q.error_.empty() && q.spec_.endAt) q.error_ = "EndAt given twice";
  q.spec_.endAt = std::move(value);
  return q;
}

Query Query::LimitToFirst(size_t n) const {
  Query q = *this;
  q.isQuery_ = true;
  // Either limit counts as taken, so repeating LimitToFirst is refused just like combining it with
  // LimitToLast.
  if (q.error_.empty() && (q.spec_.limitToFirst || q.spec_.limitToLast)) q.error_ = "a query takes one limit";
  q.spec_.limitToFirst = n;
  return q;
}

Query Query::LimitToLast(size_t n) const {
  Query q = *this;
  q.isQuery_ = true;
  if (q.error_.empty() && (q.spec_.limitToFirst || q.spec_.limitToLast)) q.error_ = "a query takes one limit";
  q.spec_.limitToLast = n;
  return q;
}

// Returns an empty string when the object can be used; operations ask this before they touch
// core_, which may be null. The spec is checked only here because its parts may come in any order:
// StartAt(true) is a good bound until a later OrderByKey() makes it wrong. A plain reference skips
// that check.
std::string Query::Problem() const {
  if (!core_) return "the reference belongs to no database";
  if (!error_.empty()) return error_;
  if (isQuery_)
    if (auto why = CheckQuery(spec_)) return *why;
  return {};
}

Async<DataSnapshot> Query::GetValue() const {
  if (std::string why = Problem(); !why.empty())
    return FailLater<DataSnapshot>(isQuery_ ? "Query" : "GetValue", Shown(path_), why);
  return core_->Read(path_, isQuery_ ? std::optional<QuerySpec>(spec_) : std::nullopt);
}

ValueListener Query::AddValueListener(std::function<void(const ValueEvent&)> fn) const {
  // Shared by the returned handle, the core or a posted callback, so it lives as long as one of
  // them still needs it.
  auto state = std::make_shared<ListenerState>();
  state->path = path_;
  if (isQuery_) state->query = spec_;
  state->fn = std::move(fn);
  std::string why = Problem();
  if (!why.empty() || !state->fn) {
    if (why.empty()) why = "no listener function";
    Log::Error("[Database] ValueListener ", Shown(path_), " IsFaulted: ", why);
    if (state->fn)
      Dispatcher::Post([state, why] {
        if (!state->removed) state->fn(ValueEvent{DataSnapshot(), why});
      });
    return ValueListener(nullptr, state);
  }
  core_->AddListener(state);
  return ValueListener(core_, state);
}

// ---- DatabaseReference --------------------------------------------------------------------------

DatabaseReference DatabaseReference::Child(std::string_view path) const {
  // An error already on this reference is carried on and the new path is not examined, so a chain
  // of Child calls reports its first mistake.
  std::string err = error_;
  std::string canon;
  if (err.empty()) canon = CanonicalPath(path, err);
  // Depth is measured on the joined path: "a/b/c" below a node at depth 30 makes 33 and is
  // refused, though short in itself.
  std::string full = JoinPath(path_, canon);
  if (err.empty() && PathDepth(full) > kMaxDepth)
    err = "path deeper than " + std::to_string(kMaxDepth) + " levels";
  // On failure the text is joined as given, so that messages can show what was asked for.
  return DatabaseReference(core_, err.empty() ? full : JoinPath(path_, path), err);
}

DatabaseReference DatabaseReference::Parent() const {
  // Going up keeps an earlier error, whereas Root() starts without one.
  return DatabaseReference(core_, ParentPath(path_), error_);
}
DatabaseReference DatabaseReference::Root() const {
  return DatabaseReference(core_, "", "");
}
std::string DatabaseReference::Key() const {
  return LastKey(path_);
}

DatabaseReference DatabaseReference::Push() const {
  if (!core_) return DatabaseReference(nullptr, path_, "the reference belongs to no database");
  // This only names a new child; nothing is written until a value is set on it.
  return Child(core_->PushIds().Next());
}

Async<Unit> DatabaseReference::SetValue(nlohmann::json value) const {
  return Set("SetValue", value);
}

Async<Unit> DatabaseReference::SetRawJson(std::string_view jsonText) const {
  nlohmann::json value = nlohmann::json::parse(jsonText, nullptr, false);
  // The parser was told not to throw, so bad text shows up as a discarded value, which is distinct
  // from the valid JSON text "null".
  if (value.is_discarded()) return FailLater<Unit>("SetRawJson", Shown(path_), "the text is not JSON");
  return Set("SetRawJson", value);
}

Async<Unit> DatabaseReference::RemoveValue() const {
  // Null is the stored form of a removal, so this takes the same path and checks as any other
  // write.
  return Set("RemoveValue", nullptr);
}

Async<Unit> DatabaseReference::Set(const char* op, const nlohmann::json& value) const {
  std::string why = Problem();
  nlohmann::json stored;
  // The result can be ignored because a failure fills in `why`. The depth of this node is passed
  // so that the limit covers path and value together.
  if (why.empty()) NormaliseValue(value, PathDepth(path_), stored, why);
  // Tested after normalising, so an array passes at the root: [1,2] has become {"0":1,"1":2} by
  // now. Null passes too and clears the whole tree.
  if (why.empty() && path_.empty() && !stored.is_null() && !stored.is_object())
    why = "the root can only hold an object";
  if (!why.empty()) return FailLater<Unit>(op, Shown(path_), why);
  return core_->Write(op, path_, {StoreWrite{path_, std::move(stored)}});
}

// Keys may be paths of several segments below this node. Each entry is checked before the core is
// called, and the first problem refuses the whole update, so no part of it is written.
Async<Unit> DatabaseReference::UpdateChildren(const std::map<std::string, nlohmann::json>& updates) const {
  const char* op = "UpdateChildren";
  std::string why = Problem();
  std::vector<StoreWrite> writes;
  std::unordered_set<std::string> seen;
  for (auto it = updates.begin(); why.empty() && it != updates.end(); ++it) {
    std::string rel = CanonicalPath(it->first, why);
    if (!why.empty()) break;
    std::string full = JoinPath(path_, rel);
    if (PathDepth(full) > kMaxDepth) {
      why = "path deeper than " + std::to_string(kMaxDepth) + " levels";
      break;
    }
    nlohmann::json stored;
    if (!NormaliseValue(it->second, PathDepth(full), stored, why)) break;
    if (full.empty() && !stored.is_null() && !stored.is_object()) why = "the root can only hold an object";
    writes.push_back({full, std::move(stored)});
    // Compared in canonical form, so "a/b" and "/a/b/" count as the same target although they are
    // different map keys.
    if (!seen.insert(full).second) why = "update names \"" + Shown(full) + "\" twice";
  }
  // One write inside another would make the result depend on their order; the service refuses it too.
  for (size_t i = 0; why.empty() && i < writes.size(); ++i)
    for (std::string p = writes[i].path; why.empty() && !p.empty();) {
      // Climbs through every ancestor of the write: with "a" and "a/b/c" it tries "a/b", then
      // finds "a" and refuses. The loop tests p before this step, so the root is looked up as well
      // and a write to it conflicts with any write below it.
      p = ParentPath(p);
      if (seen.count(p)) why = "update paths \"" + Shown(p) + "\" and \"" + writes[i].path + "\" overlap";
    }
  if (!why.empty()) return FailLater<Unit>(op, Shown(path_), why);
  // The writes go over in one call, which lets the core treat them as a single operation.
  return core_->Write(op, path_, std::move(writes));
}

Async<TransactionResult> DatabaseReference::RunTransaction(
    std::function<TransactionAction(nlohmann::json&)> fn) const {
  std::string why = Problem();
  // An empty function is refused here because calling it later would throw std::bad_function_call.
  if (why.empty() && !fn) why = "no transaction function";
  if (!why.empty()) return FailLater<TransactionResult>("RunTransaction", Shown(path_), why);
  return core_->Transact(path_, std::move(fn));
}

}  // namespace qv
