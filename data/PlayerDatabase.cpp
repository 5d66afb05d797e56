#include "data/PlayerDatabase.h"

#include "data/EmbeddedStore.h"
#include "data/StorePaths.h"
#include "platform/db/DeviceAccount.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"

namespace qv {

void ChooseServer(const std::string& url) {
  if (url.empty())
    DeviceSettings::DeleteKey(kServerSettingKey);
  else
    DeviceSettings::SetString(kServerSettingKey, url);
}

std::string ChosenServer() {
  return DeviceSettings::GetString(kServerSettingKey, "");
}

PlayerDatabase OpenPlayerDatabase() {
  PlayerDatabase p;
  const std::string url = ChosenServer();
  if (url.empty()) {
    p.database = OpenEmbeddedDatabase();
    return p;
  }
  p.embedded = false;
  auto fail = [&](std::string why) {
    Log::Error("[Database] Open ", url, " IsFaulted: ", why);
    p.error = why;
    p.database = std::make_shared<Database>(nullptr, why, url);
    return p;
  };
  auto creds = LoadOrCreateDeviceCredentials(PlayerDataFolder(), p.error);
  if (!creds) return fail(p.error);
  DeviceSignInResult r = MakeServerSignIn(url)->SignIn(creds->deviceId, creds->secret);
  if (!r.ok) return fail(r.error);
  if (!IsValidUserID(r.uid)) return fail("the server named an unusable player id");
  Log::Info("[Database] Open ", url, " IsCompleted");
  p.uid = r.uid;
  p.database = OpenServerDatabase(url, *creds, r.token);
  return p;
}

}  // namespace qv
