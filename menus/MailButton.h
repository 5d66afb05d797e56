#pragma once
// MailButton: one mail of the inbox: its type icon and name, title, text, the attached moonstones and the
// claim button.
//
//   Initialize(mail, pushKey)   fills the entry; the push key finds the mail again after earlier claims
//   GetAttachment()             claims through DBManager::ClaimMail (server gate, credit, removal). On
//                               success the entry goes and `onClaimed(moonstones)` runs; a refused claim
//                               pays nothing here, keeps the entry and its claim button disabled until the
//                               entry is shown again, and runs `onRefused`.
#include <cstdint>
#include <functional>
#include <string>

#include "data/Mail.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Image;
class Label;

class MailButton : public Component {
 public:
  QV_CLONEABLE(MailButton)
  int index = 0;
  std::int32_t attachedMS = 0;
  std::string pushKey;
  MailType type = MailType::Notice;
  Ref<Image> mailTypeIcon;
  Ref<Label> typeText, titleText, mainText, attachmentText;
  Ref<Button> ClaimButtonOBJ;
  std::function<void(std::int32_t moonstones)> onClaimed;
  std::function<void()> onRefused;

  // Sprite per MailType name.
  static std::string TypeIcon(MailType type);
  void Initialize(const Mail& mail, const std::string& key);
  void GetAttachment();
  bool Claiming() const { return claiming_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Task Claim();
  bool claiming_ = false;
};

}  // namespace qv
