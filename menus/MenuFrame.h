#pragma once
// The frame of the "Menu" scene around its pages: the player panel and its buttons (mail, settings,
// copy identifier) at the top, the page area, the bottom toggles.
//
//   BuildMenuFrame()              builds the whole menu into the current scene from the registered pages
//                                 (the "Menu" scene calls RegisterAllMenuPages first)
//   SetMenuInboxAttach(attach)    the inbox screen's hook: `attach(mailButton)` runs on the frame's mail
//                                 button (an object with a Button and an icon, named "MailButton") each
//                                 time the menu is built, so the inbox can add its own components (open
//                                 its overlay on a press, show the waiting-mail mark). Without a hook the
//                                 button opens an empty inbox overlay.
//   SetMenuSettingsOpener(open)   what the settings button does (the shell installs its settings screen)
//
// Object names other screens and scripted journeys rely on: "PlayerInfo", "MailButton",
// "SettingsButton", "Pages" (one child per page, named by page id), "MenuBar" (one toggle per page,
// named "Toggle-<id>").
#include <functional>

namespace qv {

class GameObject;

void BuildMenuFrame();
void SetMenuInboxAttach(std::function<void(GameObject& mailButton)> attach);
void SetMenuSettingsOpener(std::function<void()> open);

}  // namespace qv
