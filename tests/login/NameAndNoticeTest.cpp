// The name rules, the notice overlay with its triggers, and the outside links.
#include "tests/login/LoginSupport.h"

#include <algorithm>

#include "platform/services/Localization.h"
#include "platform/services/SystemServices.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/NoticeCanvas.h"
#include "services/PlayerName.h"
#include "services/WebLink.h"

namespace qv::test {
namespace {

TEST(PlayerName, RulesTable) {
  // The text has a blank line and a Windows line ending. The blank line must give no entry, and
  // the carriage return must not stay on heck, or that word would match no ordinary name.
  const std::vector<std::string> bad = LoadBadWords("darn\n\nheck\r\n");
  ASSERT_EQ(bad, (std::vector<std::string>{"darn", "heck"})) << "empty lines would refuse every name";
  struct Case {
    const char* name;
    NameProblem want;
  };
  // The rows fix the limits at 5 and 13 characters, counted after trimming. The Korean rows tell
  // characters from bytes: five syllables take 15 bytes in UTF-8 and would be too long by bytes,
  // while four take 12 and would wrongly pass. The last rows show that a bad word is found inside
  // a longer name.
  for (Case c : {Case{"abcd", NameProblem::TooShort},
                 Case{"abcde", NameProblem::None},
                 Case{"abcdefghijklm", NameProblem::None},  // 13
                 Case{"abcdefghijklmn", NameProblem::TooLong},
                 Case{"  abcd  ", NameProblem::TooShort},  // spaces around do not count
                 Case{"가나다라마", NameProblem::None},     // characters, not bytes
                 Case{"가나다라", NameProblem::TooShort},
                 Case{"ภาษาไทยดี", NameProblem::None},
                 Case{"OhDARNit", NameProblem::BadWord},  // capitals are compared in lower case
                 Case{"xheckx", NameProblem::BadWord},
                 Case{"", NameProblem::TooShort}})
    EXPECT_EQ(CheckPlayerName(c.name, bad), c.want) << c.name;
  // The outer spaces go but the one inside the name stays.
  EXPECT_EQ(TrimPlayerName("  Mari gold "), "Mari gold");
}

// The list that ships with the game is checked apart from the small one above, because a single
// empty entry in it would refuse every player. The last line makes sure that an ordinary name
// still passes.
TEST(PlayerName, TheShippedListHasNoEmptyEntry) {
  const auto words = LoadDefaultBadWords();
  EXPECT_FALSE(words.empty());
  for (const auto& w : words) EXPECT_FALSE(w.empty());
  EXPECT_EQ(CheckPlayerName("Marigold", words), NameProblem::None);
}

using Notices = ShellTest;

TEST_F(Notices, EachKindHasItsTextAndButtons) {
  Managers();
  struct Case {
    int kind;
    const char* text;
    bool update, site;
  };
  // The two flags are the update button and the site button, in that order. The network notice has
  // neither, the maintenance notice has the site button and the version notice has the update
  // button.
  for (Case c : {Case{1, "No Network: our vigilante can't find you!", false, false},
                 Case{2, "Maintenanace: carpenter is honing our ship Velmora", false, true},
                 Case{3, "\"Quorvane\" is updated! Download on Appstore/GooglePlay", true, false}}) {
    GameObject* g = CreateNoticeOverlay(c.kind);
    auto* n = g->GetComponent<NoticeCanvas>();
    EXPECT_EQ(n->noticeText->text, c.text) << c.kind;
    EXPECT_EQ(n->UpdateButton->activeSelf(), c.update) << c.kind;
    EXPECT_EQ(n->TotheVELMORAButton->activeSelf(), c.site) << c.kind;
    EXPECT_TRUE(n->CloseButton->gameObject()->activeSelf());
    // Each overlay is closed before the next kind is made, so the notices do not pile up over the
    // loop.
    n->Close();
  }
  GameObject* other = CreateNoticeOverlay(9);
  EXPECT_EQ(other->GetComponent<NoticeCanvas>()->noticeText->text, "") << "another kind keeps the template text";
}

TEST_F(Notices, TheGateAndTheNetworkCheckRaiseThem) {
  DBManager* m = Managers();
  // The later counts are relative to this one: two for the closed server, one for the version and
  // one for the network make before + 4.
  const int before = NoticeOverlayCount();
  // A closed server, twice in a row: two overlays.
  db->Root().Child("admin").SetValue({{"serverStatus", "off"}, {"appVersion", m->applicationVersion}});
  // The load brings in the admin record and the check then judges it, so Settle has to come
  // between them. The second round shows that a repeated closed server gives a second overlay
  // instead of being merged with the first.
  for (int i = 0; i < 2; ++i) {
    auto s = m->LoadServerStatus();
    Settle(3);
    EXPECT_FALSE(m->CheckServerStatus());
  }
  EXPECT_EQ(NoticeOverlayCount(), before + 2);
  // An open server with another version asks for the update.
  db->Root().Child("admin").SetValue({{"serverStatus", "on"}, {"appVersion", "0.0.0-old"}});
  m->LoadServerStatus();
  Settle(3);
  EXPECT_FALSE(m->CheckServerStatus());
  std::vector<std::string> texts;
  // The totals do not say which notices were raised, so the texts of the active overlays are
  // gathered and counted by kind. Overlays are looked for among the world's root objects.
  for (const auto& root : World::Roots())
    if (auto* n = root->GetComponent<NoticeCanvas>(); n && root->activeSelf()) texts.push_back(n->noticeText->text);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Maintenanace: carpenter is honing our ship Velmora"), 2);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "\"Quorvane\" is updated! Download on Appstore/GooglePlay"), 1);
  // The network check on a store that cannot be reached.
  store->failReads = 1;
  m->CheckNetwork();
  Settle(3);
  EXPECT_EQ(NoticeOverlayCount(), before + 4);
}

TEST_F(Notices, OverlayTrapsPressesAndSurvivesSceneChanges) {
  Managers();
  SceneManager::LoadScene("Login");
  Settle(2);
  // The overlay is made while Login is the active scene, and the same object is checked again
  // after Menu has replaced it.
  GameObject* g = CreateNoticeOverlay(1);
  SceneManager::LoadScene("Menu");
  Settle(2);
  EXPECT_TRUE(g->activeInHierarchy()) << "the notice stays over the next scene";
  auto* n = g->GetComponent<NoticeCanvas>();
  n->CloseButton->Press();
  // The removal gets one frame before the world is searched for the notice.
  Settle(1);
  EXPECT_EQ(World::Find("NoticeCanvas"), nullptr);
}

TEST_F(Notices, ButtonsOpenTheSiteOrLeaveForTheUpdate) {
  Managers();
  // Addresses opened by earlier tests are dropped here, so the comparison below sees just the
  // press made in this test.
  Browser::TakeOpened();
  Application::ResetQuit();
  auto* site = CreateNoticeOverlay(2)->GetComponent<NoticeCanvas>();
  site->TotheVELMORAButton->GetComponent<Button>()->Press();
  // The default address is expected because the settings file is new and holds no address of its
  // own for the site.
  EXPECT_EQ(Browser::TakeOpened(), (std::vector<std::string>{kLinkSite.defaultAddress}));
  auto* update = CreateNoticeOverlay(3)->GetComponent<NoticeCanvas>();
  update->UpdateButton->GetComponent<Button>()->Press();
  EXPECT_TRUE(Application::QuitRequested());
  // The quit request outlives the test's objects, so it is cleared again for the tests that
  // follow.
  Application::ResetQuit();
}

TEST_F(Notices, LinksAreSettingsAndOnlyWebAddressesOpen) {
  Managers();
  Browser::TakeOpened();
  // The addresses come from the device settings, so each link is given its own value: one plain
  // web address, one with another scheme, and one with a quote, a semicolon and spaces.
  DeviceSettings::SetString(kLinkDiscord.key, "https://chat.example.org/quorvane");
  WebLink::OpenDiscord();
  DeviceSettings::SetString(kLinkVideo.key, "file:///etc/passwd");
  WebLink::OpenYoutube();
  DeviceSettings::SetString(kLinkFacebook.key, "https://x.example/\";rm -rf ~");
  WebLink::OpenFacebook();
  // The list must match exactly, so this one line shows both that the first link opened and that
  // the other two opened nothing.
  EXPECT_EQ(Browser::TakeOpened(), (std::vector<std::string>{"https://chat.example.org/quorvane"}));
  for (const char* ok : {"http://a.example", "https://a.example/p?q=1&r=2"})
    EXPECT_TRUE(Browser::IsOpenableAddress(ok)) << ok;
  // The refused samples cover an empty text, an address without a host, another scheme, a space or
  // line break inside, and a text shaped like a command-line option.
  for (const char* no : {"", "https://", "https:///x", "javascript:alert(1)", "https://a b", "https://a\nb", "--help"})
    EXPECT_FALSE(Browser::IsOpenableAddress(no)) << no;
}

TEST_F(Notices, TheCafeButtonShowsForKoreanOnly) {
  Managers();
  GameObject* host = World::Create("Links");
  host->SetActive(false);
  auto* links = host->AddComponent<WebLink>();
  GameObject* cafe = World::Create("Cafe", host);
  // The button is assigned while the host is inactive, so it is already in place when the
  // component becomes active.
  links->NaverCafeButton = Ref<GameObject>(cafe);
  Localization::Instance().Select(0);
  host->SetActive(true);
  EXPECT_FALSE(cafe->activeSelf());
  // The language changes while the component is active and no frame runs before the check, so the
  // button has to follow the change at once. Going back to locale 0 must hide it again.
  Localization::Instance().Select(WebLink::kKoreanLocale);
  EXPECT_TRUE(cafe->activeSelf());
  Localization::Instance().Select(0);
  EXPECT_FALSE(cafe->activeSelf());
}

}  // namespace
}  // namespace qv::test
