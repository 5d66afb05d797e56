/*
 * Without a manager `then` runs before the call returns; otherwise it waits for the status load,
 * whose own result is ignored.
 */
#include "services/ServerGate.h"

#include "data/DBManager.h"

namespace qv {

void PassServerGate(Component* owner, std::function<void(bool open)> then) {
  DBManager* db = DBManager::Instance();
  if (!db) {
    then(false);
    return;
  }
  Ref<Component> self(owner);
  Ref<DBManager> m(db);
  db->LoadServerStatus().Then([self, m, then = std::move(then)](const Async<Unit>&) {
    if (!self || !m) return;
    then(m->CheckServerStatus());
  });
}

}  // namespace qv
