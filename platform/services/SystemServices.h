#pragma once
// The desktop's small services: the clipboard, the web browser and quitting the program.
//
//   Clipboard::SetText("abc");  Clipboard::GetText();
//   Browser::Open("https://...");        only http and https addresses; false when refused or failed
//   Application::Quit();                 the front end ends its loop after the current frame
//
// Each has a backend the front end installs (SDL's clipboard, the desktop's opener). Until then the
// clipboard is a string in memory and the browser records the address without opening anything, so
// tests and headless runs never reach the desktop. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace qv {

class Clipboard {
 public:
  static bool SetText(const std::string& text);
  static std::string GetText();
  // nullptr functions restore the in-memory clipboard.
  static void SetBackend(std::function<bool(const std::string&)> set, std::function<std::string()> get);
};

class Browser {
 public:
  // True when the address was handed to the opener.
  static bool Open(const std::string& address);
  // An address the browser may be given: http:// or https:// followed by a host, no spaces, quotes or
  // control characters (addresses come from settings a player can edit).
  static bool IsOpenableAddress(const std::string& address);
  static void SetOpener(std::function<bool(const std::string&)> open);
  // The desktop's opener: runs xdg-open with the address as its one argument (no shell in between).
  static bool OpenWithDesktop(const std::string& address);
  // Addresses handed over since the last call (the in-memory opener's record; tests).
  static std::vector<std::string> TakeOpened();
};

class Application {
 public:
  static void Quit();
  static bool QuitRequested();
  static void ResetQuit();        // tests
  static std::string Platform();  // "Linux", "Android", ...
};

}  // namespace qv
