#pragma once
// The server gate for screens: reads the server status and hands `open` to `then` on the main thread
// (DBManager::CheckServerStatus has already shown its notice when it is false). Without a player-data
// manager the gate is closed. `then` is dropped when `owner` is gone by the time the answer arrives.
#include <functional>

#include "platform/engine/GameObject.h"

namespace qv {

void PassServerGate(Component* owner, std::function<void(bool open)> then);

}  // namespace qv
