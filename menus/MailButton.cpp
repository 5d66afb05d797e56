/*
 * Fills one inbox entry from a mail and carries its claim from press to payout. Initialize copies
 * what a later claim needs, OnEnable ties the button to GetAttachment, and Claim awaits the
 * database before it reports through onClaimed or onRefused. The claiming_ flag spans that wait
 * and turns further presses away.
 */
#include "menus/MailButton.h"

#include "data/DBManager.h"
#include "menus/pvp/PvpText.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace qv {

std::string MailButton::TypeIcon(MailType t) {
  switch (t) {
    case MailType::Notice:
      return "Bubble";
    case MailType::Letter:
      return "Panel";
    case MailType::Gift:
      return "MoonstoneIcon";
    case MailType::Reward:
      return "Star";
  }
  return "Bubble";
}

void MailButton::Initialize(const Mail& mail, const std::string& key) {
  pushKey = key;
  type = mail.type;
  attachedMS = mail.attachment;
  if (auto* i = mailTypeIcon.get()) i->sprite = TypeIcon(mail.type);
  if (auto* l = typeText.get()) l->text = pvp::Tr(pvp::kMailTable, EnumName(mail.type));
  // The game's own welcome mail is stored in English; it is shown in the player's language.
  const bool welcome = mail.titleText == kWelcomeMailTitle;
  if (auto* l = titleText.get())
    l->text = welcome ? pvp::Tr(pvp::kMailTable, "WelcomeTitle") : mail.titleText;
  // The body is translated only when title and text both match the stored welcome mail; a mail
  // that merely shares the title keeps its own text.
  if (auto* l = mainText.get())
    l->text = welcome && mail.mainText == kWelcomeMailText ? pvp::Tr(pvp::kMailTable, "WelcomeText")
                                                           : mail.mainText;
  if (auto* l = attachmentText.get()) l->text = std::to_string(attachedMS);
}

void MailButton::OnEnable() {
  if (auto* b = ClaimButtonOBJ.get()) {
    // A refused claim clears claiming_ but leaves the button disabled, so this line makes it
    // usable again on the next show.
    b->interactable = !claiming_;
    Ref<MailButton> self(this);
    b->onClick.Add(this, [self] {
      if (self) self->GetAttachment();
    });
  }
}

void MailButton::OnDisable() {
  if (auto* b = ClaimButtonOBJ.get()) b->onClick.Remove(this);
}

void MailButton::GetAttachment() {
  if (claiming_) return;
  StartTask(Claim());
}

Task MailButton::Claim() {
  claiming_ = true;
  if (auto* b = ClaimButtonOBJ.get()) b->interactable = false;
  auto* db = DBManager::Instance();
  if (!db) co_return;
  const std::int32_t amount = attachedMS;
  auto claimed = co_await WaitFor(db->ClaimMail(pushKey));
  claiming_ = false;
  if (claimed.IsFaulted() || !claimed.Result()) {
    if (onRefused) onRefused();
    co_return;
  }
  // Copied out so that the call below does not depend on a member of an entry already marked for
  // destruction.
  auto claimedFn = onClaimed;
  World::Destroy(gameObject());  // marked at once, so the screen's count below leaves this entry out
  if (claimedFn) claimedFn(amount);
}

}  // namespace qv
