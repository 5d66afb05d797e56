/*
 * Resolves a link to its stored or default address, checks it and hands it to the browser, and
 * keeps the cafe button in step with the selected language while the component is enabled.
 */
#include "services/WebLink.h"

#include "platform/services/DeviceSettings.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/services/SystemServices.h"

namespace qv {

std::string WebLink::Address(const WebLinkSetting& link) {
  return DeviceSettings::GetString(link.key, link.defaultAddress);
}

bool WebLink::Open(const WebLinkSetting& link) {
  const std::string address = Address(link);
  // The check comes after the lookup, so an address from the settings and a default pass through
  // the same test.
  if (!Browser::IsOpenableAddress(address)) {
    Log::Error("link: setting ", link.key, " holds no address to open");
    return false;
  }
  return Browser::Open(address);
}

void WebLink::GoToUpdate() {
  if (Application::Platform() == "Android") Open(kLinkStore);
  Application::Quit();
}

void WebLink::OnEnable() {
  // The event reports later changes only, so the present locale has to be applied here first.
  ShowCafe();
  Ref<WebLink> self(this);
  Localization::Instance().OnLocaleChanged.Add(this, [self] {
    if (self) self->ShowCafe();
  });
}

void WebLink::OnDisable() {
  Localization::Instance().OnLocaleChanged.Remove(this);
}

void WebLink::ShowCafe() {
  if (GameObject* b = NaverCafeButton.get())
    b->SetActive(Localization::Instance().SelectedIndex() == kKoreanLocale);
}

}  // namespace qv
