#pragma once
// Which database the game plays on: the embedded SQLite store (the default) or a shared quorvane-server,
// chosen with `quorvane --server URL` or kept in the device setting "server".
//
//   ChooseServer("http://host:8080");     // "" goes back to the embedded store; remembered
//   PlayerDatabase p = OpenPlayerDatabase();
//   // p.embedded: the embedded store; otherwise p.uid is the signed-in player, or p.error says why the
//   // sign-in failed (then every operation of p.database faults with that reason).
#include <memory>
#include <string>

#include "platform/db/Database.h"

namespace qv {

inline constexpr const char* kServerSettingKey = "server";

void ChooseServer(const std::string& url);
std::string ChosenServer();

struct PlayerDatabase {
  std::shared_ptr<Database> database;
  bool embedded = true;
  std::string uid;
  std::string error;
};
PlayerDatabase OpenPlayerDatabase();

// When a server is chosen, makes the game's sign-in (Auth::Get()) the server's device sign-in, so that
// the Login screen signs the player in as the server's player. Call once at start, after ChooseServer.
void InstallServerSignIn();

}  // namespace qv
