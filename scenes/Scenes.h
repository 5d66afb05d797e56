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

class HeroCatalogue;

void RegisterGameScenes();
void RegisterHeroPortraits(const HeroCatalogue& catalogue);
void RegisterHeroPortraits();  // loads the default catalogue quietly
void BuildShowcaseScene();
const std::vector<std::pair<std::string, std::string>>& ShowcaseLanguageSamples();

// Battle flow: "Loading", "Game", "SoloGame" and the stand-in start screen "Start".
//   EnsureBattleManagers()      the long-lived managers a battle needs (player data on the embedded
//                               store, battle, balance, scene changes, synergies, ads, timers), made once
//   RequestQuickBattle(request) "ranked", "exploration:N" or "mine", optionally "+auto" (the player's
//                               board plays itself); the start screen starts it once the player is loaded
void BuildLoadingScene();
void BuildBattleScene(bool solo);
void BuildSoloGameScene();
void BuildStartScene();
void EnsureBattleManagers();
bool RequestQuickBattle(const std::string& request, std::string& error);

}  // namespace qv
