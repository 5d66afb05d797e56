/*
 * Gives the program a clipboard, a way to open web addresses and a quit flag, all backed by one
 * State object. Each clipboard or browser call first looks for an installed function and otherwise
 * works on State's own memory. Browser::Open checks the address before either path. Quit only
 * raises a flag, which the main loop has to poll.
 */
#include "platform/services/SystemServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/services/Log.h"

// POSIX leaves this declaration to the program; it passes our environment on to the spawned
// process.
extern char** environ;

namespace qv {
namespace {

struct State {
  std::string memoryClipboard;
  std::function<bool(const std::string&)> setClip;
  std::function<std::string()> getClip;
  std::function<bool(const std::string&)> opener;
  std::vector<std::string> opened;
  bool quit = false;
};
State& S() {
  static State s;
  return s;
}

}  // namespace

bool Clipboard::SetText(const std::string& text) {
  // With a backend installed the in-memory text is left as it was, so it reappears once the
  // backend is removed.
  if (S().setClip) return S().setClip(text);
  S().memoryClipboard = text;
  return true;
}

std::string Clipboard::GetText() {
  return S().getClip ? S().getClip() : S().memoryClipboard;
}

void Clipboard::SetBackend(std::function<bool(const std::string&)> set, std::function<std::string()> get) {
  S().setClip = std::move(set);
  S().getClip = std::move(get);
}

bool Browser::IsOpenableAddress(const std::string& a) {
  // rfind with position 0 matches only at the start, so this is a case-sensitive prefix test.
  const bool http = a.rfind("http://", 0) == 0, https = a.rfind("https://", 0) == 0;
  if (!http && !https) return false;
  const size_t host = http ? 7 : 8;
  if (a.size() <= host || a[host] == '/' || a.size() > 2048) return false;
  // The unsigned type matters: as signed values, UTF-8 bytes from 0x80 up would be negative and
  // fail the c <= 0x20 test.
  for (unsigned char c : a)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>')
      return false;
  return true;
}

bool Browser::Open(const std::string& address) {
  if (!IsOpenableAddress(address)) {
    Log::Error("browser: not an address to open: \"", address, "\"");
    return false;
  }
  if (S().opener) return S().opener(address);
  S().opened.push_back(address);
  Log::Info("browser: would open ", address);
  return true;
}

void Browser::SetOpener(std::function<bool(const std::string&)> open) {
  S().opener = std::move(open);
}

std::vector<std::string> Browser::TakeOpened() {
  std::vector<std::string> out;
  out.swap(S().opened);
  return out;
}

bool Browser::OpenWithDesktop(const std::string& address) {
  // Checked again because this can be called directly, without passing through Open.
  if (!IsOpenableAddress(address)) return false;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself. Success means xdg-open was started, not that a
  // page was shown.
  const int rc = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Error("browser: xdg-open could not be started (error ", rc, ")");
    return false;
  }
  // xdg-open hands the address to the browser and ends; reap it so no zombie stays behind.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  Log::Info("browser: opened ", address);
  return true;
}

void Application::Quit() {
  Log::Info("application: quit requested");
  S().quit = true;
}
bool Application::QuitRequested() {
  return S().quit;
}
void Application::ResetQuit() {
  S().quit = false;
}

std::string Application::Platform() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__)
  return "macOS";
#elif defined(_WIN32)
  return "Windows";
#else
  return "Linux";
#endif
}

}  // namespace qv
