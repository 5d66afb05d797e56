/*
 * Connects scene names to the functions that build them, and gives hero sprites their generated
 * portraits. Registering a scene only stores a callback; nothing is built until that scene is
 * loaded. Without a catalogue, portrait registration ends with a log line.
 */
#include "scenes/Scenes.h"

#include "heroes/HeroCatalogue.h"
#include "platform/engine/Scene.h"
#include "platform/services/Log.h"
#include "platform/ui/SpriteLibrary.h"

namespace qv {

void RegisterGameScenes() {
  SceneManager::Register("Showcase", [] { BuildShowcaseScene(); });
  SceneManager::Register("Loading", [] { BuildLoadingScene(); });
  SceneManager::Register("Game", [] { BuildBattleScene(false); });
  SceneManager::Register("SoloGame", [] { BuildSoloGameScene(); });
  SceneManager::Register("Login", [] { BuildLoginScene(); });
  SceneManager::Register("Menu", [] { BuildMenuScene(); });
  SceneManager::Register("Tutorial", [] { BuildTutorialScene(); });
}

void RegisterHeroPortraits(const HeroCatalogue& catalogue) {
  for (int i = 0; i < catalogue.Count(); ++i) {
    const HeroData* h = catalogue.Get(i);
    // Gaps in the catalogue and heroes without a sprite name are skipped, since there is no name
    // to register a portrait under.
    if (!h || h->heroSprite.empty()) continue;
    PortraitLook look{h->index, static_cast<int>(h->heroGroup), static_cast<int>(h->heroRarity)};
    SpriteLibrary::RegisterPortrait(h->heroSprite, look);
  }
}

void RegisterHeroPortraits() {
  std::vector<std::string> errors;
  if (auto cat = HeroCatalogue::LoadDefault(&errors)) RegisterHeroPortraits(*cat);
  else Log::Info("sprites: no hero catalogue; placeholder portraits only");
}

}  // namespace qv
