// The sign-in screen as a player meets it: a new player names themselves, a returning player goes
// straight to the menu, and a store that cannot be read is waited for rather than overwritten.
#include "menus/MenuButtons.h"
#include "platform/engine/Animator.h"
#include "platform/services/Localization.h"
#include "platform/services/SystemServices.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "services/LoginManager.h"
#include "services/LoginPanel.h"
#include "services/NoticeCanvas.h"
#include "tests/login/LoginSupport.h"

namespace qv::test {
namespace {

using LoginFlow = ShellTest;

// The test walks through a refused name, an accepted one, the tutorial and the menu. It stores no
// record first, so the existence check finds nobody and the name panel opens.
TEST_F(LoginFlow, ANewPlayerNamesThemselvesAndStartsWithTheTutorial) {
  Managers();
  SceneManager::LoadScene("Login");
  ASSERT_TRUE(RunUntil([] { return Shown("NewPlayerPanel") != nullptr; }, 120)) << "no name entry";
  EXPECT_EQ(Shown("UserCheckingPanel"), nullptr);
  auto* field = World::Find("PlayerNameField")->GetComponent<InputField>();
  auto* start = World::Find("BeginningButton")->GetComponent<BeginningButton>();
  auto* alert = World::Find("Alert")->GetComponent<Label>();

  // Four characters are one short of the minimum of five. Press answers false at once, and the
  // shake and the message are checked without running a frame.
  field->SetText("Tiny");
  EXPECT_FALSE(start->Press());
  EXPECT_EQ(World::Find("Alert")->GetComponent<Animator>()->TriggerCount("Shake"), 1);
  EXPECT_EQ(alert->text, Localization::Instance().Text("Login", "NameTooShort"));
  // The node is read from the database instead of from the manager, so a record written behind the
  // refused name would be found. Settle gives the read time to complete before its result is used.
  auto none = db->Root().Child("users/local-player").GetValue();
  Settle(5);
  EXPECT_FALSE(none.Result().Exists()) << "a refused name writes nothing";

  // The spaces are part of the test: the record and the menu label must both show the trimmed
  // name, Marigold.
  field->SetText("  Marigold ");
  EXPECT_TRUE(start->Press());
  // A new player is taught the board first; the menu comes after the tutorial.
  ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveSceneName() == "Tutorial"; }, 600));
  // The test does not play the tutorial; it loads the menu directly to see the new record shown
  // there.
  SceneManager::LoadScene("Menu");
  ASSERT_TRUE(RunUntil([] { return World::Find("PlayerName") != nullptr; }, 10));
  Settle(5);
  EXPECT_EQ(World::Find("PlayerName")->GetComponent<Label>()->text, "Marigold");
  EXPECT_EQ(DBManager::Instance()->PlayerInfo.playerName, "Marigold");
  EXPECT_EQ(DBManager::Instance()->PlayerInfo.gold, 50);
  EXPECT_TRUE(LoginManager::Instance() && !LoginManager::Instance()->bExistingPlayer);
}

TEST_F(LoginFlow, AReturningPlayerGoesStraightToTheMenu) {
  Managers();
  // The record has to be stored before the Login scene loads, or the check would find no player
  // and open the name panel.
  db->Root().Child("users/local-player").SetValue(Veteran());
  Settle(2);
  SceneManager::LoadScene("Login");
  bool sawNameEntry = false;
  int frames = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        // The flag stays set once the panel has been seen, so a name entry that flashes up for a
        // single frame still fails the test.
        sawNameEntry = sawNameEntry || Shown("NewPlayerPanel");
        // This counts checks, and the first one comes before any frame has run: a menu reached
        // after 5 frames gives 6. The limit below therefore allows at most 18 frames.
        ++frames;
        return SceneManager::ActiveSceneName() == "Menu";
      },
      120));
  EXPECT_FALSE(sawNameEntry);
  EXPECT_LT(frames, 20) << "the first menu opens without the loading screen's pause";
  Settle(3);
  EXPECT_EQ(World::Find("PlayerName")->GetComponent<Label>()->text, "Veteran");
  EXPECT_EQ(World::Find("Gold")->GetComponent<Label>()->text, "777");
  EXPECT_TRUE(LoginManager::Instance()->bExistingPlayer);
}

TEST_F(LoginFlow, AnUnreadableStoreShowsTheNetworkNoticeOnceAndIsAskedAgain) {
  Managers();
  db->Root().Child("users/local-player").SetValue(Veteran());
  Settle(2);
  // This is set after the record has been stored and settled, so the setup does not use up the
  // failures. The next three Get calls fail and the fourth reads the real record.
  store->failReads = 3;
  SceneManager::LoadScene("Login");
  // The limit is 1200 frames, far more than in the other tests, because the sign-in may wait
  // between one attempt and the next.
  ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveSceneName() == "Menu"; }, 60 * 20))
      << "the check was not retried";
  EXPECT_EQ(NoticeOverlayCount(), 1) << "one notice per streak of faults";
  GameObject* notice = World::Find("NoticeCanvas");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Find("NoticeBox/noticeText")->GetComponent<Label>()->text,
            "No Network: our vigilante can't find you!");
  auto r = db->Root().Child("users/local-player").GetValue();
  Settle(2);
  EXPECT_EQ(r.Result().Child("gold").Value(), 777) << "the record was replaced";
  EXPECT_FALSE(r.Result().Child("inbox").Exists()) << "the welcome gift was sent again";
}

TEST_F(LoginFlow, AMenuOpenedBeforeSignInSignsInFirst) {
  Managers();
  db->Root().Child("users/local-player").SetValue(Veteran());
  Settle(2);
  SceneManager::LoadScene("Menu");
  Settle(2);
  EXPECT_TRUE(SceneManager::ActiveSceneName() == "Login" || SceneManager::ActiveSceneName() == "Menu");
  // Menu was the first scene loaded, so its name alone would not prove a sign-in. Waiting for 777
  // gold as well shows that the stored record has been loaded.
  ASSERT_TRUE(RunUntil(
      [] {
        return SceneManager::ActiveSceneName() == "Menu" && DBManager::Instance()->PlayerInfo.gold == 777;
      },
      120));
}

TEST_F(LoginFlow, AFailedFirstWriteSaysSoAndCanBeTriedAgain) {
  Managers();
  SceneManager::LoadScene("Login");
  ASSERT_TRUE(RunUntil([] { return Shown("NewPlayerPanel") != nullptr; }, 120));
  auto* field = World::Find("PlayerNameField")->GetComponent<InputField>();
  auto* start = World::Find("BeginningButton")->GetComponent<BeginningButton>();
  field->SetText("Marigold");
  // The name panel is already showing, so the existence check is over and this failure is left for
  // the write.
  store->failReads = 1;  // the write's transaction cannot read the node
  // The test compares with the count at this point, so notices raised earlier do not matter.
  const int notices = NoticeOverlayCount();
  // True means that the name was accepted and the write was started. The failure shows up only in
  // the frames that follow.
  EXPECT_TRUE(start->Press());
  Settle(5);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Login");
  EXPECT_EQ(NoticeOverlayCount(), notices + 1) << "the player is told";
  EXPECT_TRUE(World::Find("BeginningButton")->GetComponent<Button>()->interactable);
  // The field is not filled again: the second press uses the name still in it, and the store's one
  // failure is used up.
  EXPECT_TRUE(start->Press());
  ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveSceneName() == "Tutorial"; }, 600));
  EXPECT_EQ(DBManager::Instance()->PlayerInfo.playerName, "Marigold");
}

TEST_F(LoginFlow, TheSettingsCopyThePlayersIdentifier) {
  Managers();
  db->Root().Child("users/local-player").SetValue(Veteran());
  Settle(2);
  SceneManager::LoadScene("Login");
  ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveSceneName() == "Menu"; }, 120));
  Settle(2);
  World::Find("SettingsButton")->GetComponent<Button>()->Press();
  Settle(2);
  // Text left on the clipboard by another test could otherwise make the check below pass.
  Clipboard::SetText("");
  World::Find("CopyIdButton")->GetComponent<Button>()->Press();
  EXPECT_EQ(Clipboard::GetText(), "local-player");
  Settle(1);
  EXPECT_EQ(World::Find("CopiedText")->GetComponent<Label>()->text,
            Localization::Instance().Text("Settings", "IdCopied"));
}

TEST_F(LoginFlow, NobodySignedInHasNoIdentifier) {
  Managers();
  GameObject* host = World::Create("LoginManager");
  // The host stays inactive while the component is added, and no frame runs between its activation
  // and the first check, so that check sees the state before the sign-in completes.
  host->SetActive(false);
  auto* lm = host->AddComponent<LoginManager>();
  host->SetActive(true);
  EXPECT_EQ(lm->GetUserID(), "") << "before the sign-in completes";
  Settle(3);
  EXPECT_EQ(lm->GetUserID(), "local-player");
  // No frame runs after this call, so the identifier has to be gone as soon as SignOut returns.
  lm->auth->SignOut();
  EXPECT_EQ(lm->GetUserID(), "");
}

}  // namespace
}  // namespace qv::test
