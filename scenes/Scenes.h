#pragma once
// The program's scenes, registered by name with the engine's SceneManager.
//
//   RegisterGameScenes()     registers every scene the game has (the front end calls it once at start;
//                            calling it again is harmless). Each scene's builder file adds its line here.
//   RegisterHeroPortraits()  gives every catalogue hero's `heroSprite` name a generated portrait drawn
//                            from its group, rarity and catalogue index (heroes.json); without a
//                            readable catalogue the placeholder "Hero-<index>" portraits remain.
//   BuildShowcaseScene()     the widget and sprite showcase ("Showcase").
//   ShowcaseLanguageSamples() one sample line per language of the game, in language-list order, as
//                            (menu name, sample text); the showcase shows them and tests render them.
#include <string>
#include <utility>
#include <vector>

namespace qv {

class GameObject;
class HeroCatalogue;

void RegisterGameScenes();
void RegisterHeroPortraits(const HeroCatalogue& catalogue);
void RegisterHeroPortraits();  // loads the default catalogue quietly
void BuildShowcaseScene();
const std::vector<std::pair<std::string, std::string>>& ShowcaseLanguageSamples();

// Battle flow: "Loading", "Game", "SoloGame".
//   EnsureBattleManagers()      the long-lived managers a battle needs (player data on the embedded
//                               store, battle, balance, scene changes, synergies, ads, timers), made once
//   RequestQuickBattle(request) "ranked", "exploration:N" or "mine", optionally "+auto" (the player's
//                               board plays itself); the menu starts it once the player is loaded
//   LaunchBattle(q, owner)      starts a battle against a bot through the server gate and the deck check
//                               (a task of `owner`); the menu opens afterwards on the battle's page
void BuildLoadingScene();
void BuildBattleScene(bool solo);
void BuildSoloGameScene();
// The drawing of both sides of an assembled battle (boards, lanes, bases, health bars), as the battle
// scenes show it; the tutorial shows its battle the same way.
struct BattleAssembly;
GameObject* BuildBattleDisplay(BattleAssembly& battle);
// The board tutorial ("Tutorial"): its fixed board, guide panel and lanes.
void BuildTutorialScene();
void EnsureBattleManagers();
bool RequestQuickBattle(const std::string& request, std::string& error);

class Component;

struct QuickBattle {
  enum class Kind { None, Ranked, Exploration, Mine } kind = Kind::None;
  int stage = 0;  // exploration: 0 takes the player's next stage
  bool autoplay = false;
};
bool LaunchBattle(const QuickBattle& q, Component& owner);
QuickBattle TakePendingQuickBattle();
bool HasPendingQuickBattle();
// The stage the player's exploration continues with (1..41).
int NextExplorationStage();
// Milliseconds since the program started (start-up figures in the log).
long MillisecondsSinceStart();
// Hands the loaded player record, catalogue and selected deck to the battle manager.
void SyncBattleManagerWithPlayer();

// The shell: "Login" (sign-in, name entry) and "Menu" (player panel, pages, settings).
void BuildLoginScene();
void BuildMenuScene();
// The background music of the shell's scenes, with the now-playing strip above the menu bar.
void BuildMusic(bool withPanel);
// Broken designer files: shows why the game cannot start on `canvas` and answers true (nothing else
// should start then); answers false when every file is sound.
bool ShowDesignerDataProblems(GameObject* canvas);

}  // namespace qv
