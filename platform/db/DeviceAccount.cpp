/*
 * Keeps a device's id and secret in a JSON file and uses them to open sessions on a server. The
 * credentials are read from disk or made anew, and a sign-in trades them for a token. The opened
 * database gets that first token plus a callback that repeats the sign-in with the same
 * credentials. A caller therefore loads, signs in and opens, in that order.
 */
#include "platform/db/DeviceAccount.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/ValueTag.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

constexpr const char* kFile = "server-account.json";

// Both length limits are inclusive and count bytes. The cast matters because isalnum is undefined
// for negative values, which bytes above 127 give where char is signed.
bool Plain(const std::string& s, size_t lo, size_t hi) {
  if (s.size() < lo || s.size() > hi) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

class ServerSignIn final : public DeviceSignIn {
 public:
  explicit ServerSignIn(std::string url) : url_(std::move(url)) {}
  DeviceSignInResult SignIn(const std::string& deviceId, const std::string& secret) override {
    return SignInDevice(url_, deviceId, secret);
  }

 private:
  std::string url_;
};

}  // namespace

std::optional<DeviceCredentials> LoadOrCreateDeviceCredentials(const std::string& folder,
                                                               std::string& error) {
  const std::string path = folder + "/" + kFile;
  std::ifstream in(path);
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON yields a discarded value, which fails the is_object test
    // below.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_object() && j.value("deviceId", "").size() && j.value("secret", "").size()) {
      DeviceCredentials c{j["deviceId"], j["secret"]};
      if (Plain(c.deviceId, 8, 128) && c.secret.size() >= 32) return c;
    }
    // A broken file would tie the device to a new account; keep it for inspection and refuse.
    error = "the device account file " + path + " is damaged; move it away to start a new account";
    return std::nullopt;
  }
  // The id comes to 4 + 32 = 36 characters and the secret to 64, so both pass the checks made when
  // the file is read back.
  DeviceCredentials c{"dev-" + RandomHex(16), RandomHex(32)};
  if (c.secret.empty()) {
    error = "no secure random source for the device secret";
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The body goes to a temporary name, is synced and only then renamed, so a crash does not leave
  // half a file under the real name, which the next start would refuse as damaged. A short write
  // counts as failure.
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::string body = nlohmann::json{{"deviceId", c.deviceId}, {"secret", c.secret}}.dump();
  bool ok = fd >= 0 && ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size()) &&
            ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot write the device account file " + path;
    return std::nullopt;
  }
  return c;
}

std::unique_ptr<DeviceSignIn> MakeServerSignIn(const std::string& serverUrl) {
  return std::make_unique<ServerSignIn>(serverUrl);
}

std::shared_ptr<Database> OpenServerDatabase(const std::string& serverUrl, const DeviceCredentials& creds,
                                             const std::string& token) {
  // The url and credentials are captured by value because the store keeps this callback after the
  // caller's references may have gone.
  auto renew = [serverUrl, creds]() -> std::optional<std::string> {
    DeviceSignInResult r = SignInDevice(serverUrl, creds.deviceId, creds.secret);
    if (!r.ok) {
      Log::Error("[Database] sign-in again at ", serverUrl, " IsFaulted: ", r.error);
      return std::nullopt;
    }
    return r.token;
  };
  return std::make_shared<Database>(std::make_unique<RemoteStore>(serverUrl, token, renew), "", serverUrl);
}

}  // namespace qv
