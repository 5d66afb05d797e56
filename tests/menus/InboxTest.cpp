// The inbox as a player uses it: the newest mails with their types, claims in any order with their
// payout, the count and the menu's marker, and claims that are refused.
#include "MenuTestSupport.h"
#include "menus/InboxButton.h"
#include "menus/MailButton.h"
#include "menus/MenuOverlay.h"
#include "menus/pvp/PvpText.h"

namespace qv::test {
namespace {

// Carries what one opened inbox gives a test, as plain pointers into the world that own nothing.
// The marker and button sit on the menu canvas and outlast the overlay; the inbox belongs to one
// overlay, so a test that closes and reopens must take a new pointer from Press.
struct Opened {
  InboxButton* inbox = nullptr;
  InboxMarker* marker = nullptr;
  GameObject* button = nullptr;
};

class InboxScreen : public MenuTest {
 protected:
  // Settles between building and pressing so that the marker's own load has landed first. The test
  // that wants both loads in flight together builds the button itself instead of calling this.
  Opened Open() {
    Opened o;
    o.button = BuildInboxButton(canvas);
    o.marker = o.button->GetComponent<InboxMarker>();
    Settle(5);
    o.inbox = Press(o);
    return o;
  }
  // Opens the inbox overlay from the mail button.
  InboxButton* Press(const Opened& o) {
    o.button->GetComponent<Button>()->Press();
    Settle(5);
    auto* inbox = World::FindObjectOfType<InboxButton>();
    EXPECT_NE(inbox, nullptr);
    // The inbox object must hang directly below the newest overlay. A missing inbox is compared as
    // nullptr, so a failed lookup is reported without a crash here; gtest's ASSERT macros are no
    // choice in a function that returns a value.
    EXPECT_EQ(TopMenuOverlay(), inbox ? inbox->gameObject()->parent() : nullptr)
        << "an overlay over the menu";
    return inbox;
  }
  // Reads the store, not the mail list in memory, so a claim that merely updates the screen is
  // caught. Once the last mail is gone the node is no object any more, which counts as 0.
  int StoredMails() {
    auto v = Get("users/me/inbox/mails");
    return v.is_object() ? static_cast<int>(v.size()) : 0;
  }
  // The stored amount, to be held against the one in `db->PlayerInfo`: a payout has to reach both.
  int StoredMoonstones() { return Get("users/me/moonstone").get<int>(); }
};

TEST_F(InboxScreen, WelcomeMailClaimedEmptiesTheInbox) {
  Opened o = Open();
  auto mails = o.inbox->Entries();
  ASSERT_EQ(mails.size(), 1u) << "a new player's inbox holds the welcome mail";
  EXPECT_EQ(mails[0]->type, MailType::Reward);
  EXPECT_EQ(mails[0]->typeText->text, "Reward");
  EXPECT_EQ(mails[0]->titleText->text, "Welcome Reward");
  EXPECT_EQ(mails[0]->attachmentText->text, "500");
  EXPECT_EQ(mails[0]->mailTypeIcon->sprite, MailButton::TypeIcon(MailType::Reward));
  EXPECT_TRUE(o.marker->Alarm->activeSelf());
  EXPECT_EQ(o.inbox->countText->text, "1 mail");
  const int before = db->PlayerInfo.moonstone;
  // The counter is compared with its earlier value and not with a fixed number, so the test holds
  // whatever a new player's counter starts at.
  const int cnt = Get("users/me/inbox/cnt").get<int>();
  mails[0]->ClaimButtonOBJ->Press();
  Settle(10);
  EXPECT_EQ(db->PlayerInfo.moonstone, before + 500);
  EXPECT_EQ(StoredMoonstones(), before + 500);
  EXPECT_EQ(StoredMails(), 0);
  EXPECT_EQ(Get("users/me/inbox/cnt").get<int>(), cnt - 1);
  EXPECT_TRUE(o.inbox->Entries().empty());
  EXPECT_EQ(o.inbox->payoutText->text, "+500 moonstones");
  EXPECT_TRUE(o.inbox->emptyText->gameObject()->activeSelf());
  EXPECT_FALSE(o.marker->Alarm->activeSelf()) << "the menu's marker goes out with the last mail";
}

TEST_F(InboxScreen, ClaimsInAnyOrderTakeExactlyTheirMails) {
  // Drop the welcome mail so the amounts below are the only ones.
  Put("users/me/inbox/mails", nullptr);
  // Attachments of 0, 30 and 70 make the balance tell which mail was paid: after the first and
  // third claim it must be up by 70, where taking the middle one would give 30. Settling after
  // each save keeps the mails in this order.
  db->SaveMails(MailType::Notice, "News", "Servers rest on Monday.", 0);
  Settle(5);
  db->SaveMails(MailType::Gift, "Gift", "For you.", 30);
  Settle(5);
  db->SaveMails(MailType::Letter, "Letter", "Hello.", 70);
  Settle(5);
  Opened o = Open();
  auto mails = o.inbox->Entries();
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(o.inbox->countText->text, "3 mails");
  EXPECT_EQ(mails[0]->titleText->text, "News") << "oldest of the newest first";
  EXPECT_EQ(mails[2]->titleText->text, "Letter");
  // Copied before the claims, because the key has to name the surviving mail in the store after
  // the list has changed.
  const std::string middle = mails[1]->pushKey;
  const int before = db->PlayerInfo.moonstone;
  mails[0]->ClaimButtonOBJ->Press();
  Settle(10);
  EXPECT_EQ(o.inbox->payoutText->text, "+0 moonstones") << "a mail without attachment is claimed too";
  // By now the list holds two mails, so position 2 no longer exists in it. The entry must find its
  // mail by key for this press to work.
  mails[2]->ClaimButtonOBJ->Press();
  Settle(10);
  EXPECT_EQ(db->PlayerInfo.moonstone, before + 70);
  auto left = Get("users/me/inbox/mails");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left.contains(middle)) << "the third mail was claimed, not whatever sits third now";
  ASSERT_EQ(o.inbox->Entries().size(), 1u);
  EXPECT_EQ(o.inbox->countText->text, "1 mail");
  EXPECT_EQ(o.marker->countText->text, "1");

  // "Claim next" takes the first listed mail.
  o.inbox->acceptAllButton->Press();
  Settle(10);
  EXPECT_EQ(db->PlayerInfo.moonstone, before + 100);
  EXPECT_EQ(StoredMails(), 0);
  EXPECT_FALSE(o.inbox->acceptAllButton->interactable);
}

TEST_F(InboxScreen, OpenedWhileTheMarkerLoadsListsEachMailOnce) {
  GameObject* button = BuildInboxButton(canvas);  // its marker starts loading now
  button->GetComponent<Button>()->Press();         // and the screen asks as well, in the same frame
  Settle(10);
  auto* inbox = World::FindObjectOfType<InboxButton>();
  ASSERT_NE(inbox, nullptr);
  // Two overlapping loads could each add the welcome mail. The rows, the shared list in memory and
  // the marker's number are checked apart, since a duplicate might show in just one of them.
  EXPECT_EQ(inbox->Entries().size(), 1u);
  EXPECT_EQ(db->mailEntries.size(), 1u);
  EXPECT_EQ(button->GetComponent<InboxMarker>()->countText->text, "1");
}

TEST_F(InboxScreen, TwelveMailsListTheNewestTen) {
  Put("users/me/inbox/mails", nullptr);
  // Saves mails 0 to 11. With ten listed, 0 and 1 drop out, which leaves "Mail 2" at the front and
  // "Mail 11" at the back; the marker then reads "10+" instead of a number.
  for (int i = 0; i < 12; ++i) {
    db->SaveMails(MailType::Notice, "Mail " + std::to_string(i), "", i);
    Settle(3);
  }
  Opened o = Open();
  auto mails = o.inbox->Entries();
  ASSERT_EQ(mails.size(), 10u);
  EXPECT_EQ(mails.front()->titleText->text, "Mail 2");
  EXPECT_EQ(mails.back()->titleText->text, "Mail 11");
  EXPECT_EQ(o.marker->countText->text, "10+");
}

TEST_F(InboxScreen, RefusedClaimsPayNothingAndKeepTheMail) {
  Opened o = Open();
  auto mails = o.inbox->Entries();
  ASSERT_EQ(mails.size(), 1u);
  const int before = db->PlayerInfo.moonstone;

  // Closed server: the gate refuses before anything is written.
  SetServer("off");
  mails[0]->ClaimButtonOBJ->Press();
  Settle(10);
  EXPECT_EQ(db->PlayerInfo.moonstone, before);
  EXPECT_EQ(StoredMoonstones(), before);
  EXPECT_EQ(StoredMails(), 1);
  ASSERT_EQ(o.inbox->Entries().size(), 1u) << "the entry stays";
  EXPECT_FALSE(mails[0]->ClaimButtonOBJ->interactable) << "until the inbox is shown again";
  EXPECT_EQ(o.inbox->payoutText->text, pvp::Tr("INBOX", "ClaimFailed"));
  EXPECT_TRUE(o.inbox->payoutText->gameObject()->activeSelf());

  // Open server, but the player's record refuses every write: the store pays nothing either.
  SetServer("on");
  // Reopening is what makes the entry claimable again. Press looks the screen up by type, so the
  // old overlay gets time to go before the new one is opened.
  EXPECT_TRUE(CloseMenuOverlay());
  Settle(2);
  o.inbox = Press(o);
  Settle(10);
  mails = o.inbox->Entries();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_TRUE(mails[0]->ClaimButtonOBJ->interactable);
  // Covers the balance and the mails alike, as both lie below this path. The test store fails a
  // whole update when one of its paths is refused, so no half of a claim can land. Reads still
  // pass, which lets the checks below see what is really stored.
  raw->refusedPrefix = "users/me";
  mails[0]->ClaimButtonOBJ->Press();
  Settle(10);
  raw->refusedPrefix.clear();
  EXPECT_EQ(StoredMoonstones(), before) << "nothing paid in the store";
  EXPECT_EQ(StoredMails(), 1) << "the mail can be claimed later";
  EXPECT_EQ(o.inbox->Entries().size(), 1u);
  EXPECT_EQ(o.inbox->payoutText->text, pvp::Tr("INBOX", "ClaimFailed"));
}

}  // namespace
}  // namespace qv::test
