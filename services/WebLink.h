#pragma once
// The outside pages the game links to, and the way out to an update.
//
// Every address is a device setting (DeviceSettings), so an operator or a player can point it elsewhere;
// an address that is not a plain http(s) address is refused with a logged error. Addresses open in the
// desktop's browser (platform Browser: nothing is opened in tests).
//
//   WebLink component      shows its `NaverCafeButton` only while the Korean locale (index 4) is selected
//   WebLink::GoToUpdate()  on Android the store page, then, on every platform, quits the game
#include <string>

#include "platform/engine/GameObject.h"

namespace qv {

struct WebLinkSetting {
  const char* key;  // device setting
  const char* defaultAddress;
};

inline constexpr WebLinkSetting kLinkSite{"webLink.site", "https://quorvane.example/"};
inline constexpr WebLinkSetting kLinkTutorial{"webLink.tutorial", "https://quorvane.example/guide"};
inline constexpr WebLinkSetting kLinkVideo{"webLink.video", "https://video.quorvane.example/"};
inline constexpr WebLinkSetting kLinkFacebook{"webLink.facebook", "https://social.quorvane.example/facebook"};
inline constexpr WebLinkSetting kLinkInstagram{"webLink.instagram",
                                               "https://social.quorvane.example/instagram"};
inline constexpr WebLinkSetting kLinkDiscord{"webLink.discord", "https://chat.quorvane.example/"};
inline constexpr WebLinkSetting kLinkCafe{"webLink.cafe", "https://community.quorvane.example/"};
inline constexpr WebLinkSetting kLinkStore{"webLink.store", "https://store.quorvane.example/quorvane"};

class WebLink : public Component {
 public:
  QV_CLONEABLE(WebLink)
  static constexpr int kKoreanLocale = 4;

  Ref<GameObject> NaverCafeButton;

  // The address a link opens: its setting, or the default when the setting is absent.
  static std::string Address(const WebLinkSetting& link);
  static bool Open(const WebLinkSetting& link);

  static void GoToUpdate();
  static void OpenVELMORA() { Open(kLinkSite); }
  static void OpenVELMORATutorial() { Open(kLinkTutorial); }
  static void OpenYoutube() { Open(kLinkVideo); }
  static void OpenFacebook() { Open(kLinkFacebook); }
  static void OpenInstgram() { Open(kLinkInstagram); }
  static void OpenDiscord() { Open(kLinkDiscord); }
  static void OpenNaverCafe() { Open(kLinkCafe); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowCafe();
};

}  // namespace qv
