/*
 * Builds both sides of a battle while they are still inactive, then wakes them together. Boards
 * come first because the lanes are built from them, and the lanes are linked once both exist. The
 * hero templates and their hooks follow, and activation comes last.
 */
#include "battle/BattleAssembly.h"

#include "battle/BattleHooks.h"
#include "battle/OpBoardController.h"
#include "battle/OpHeroesManager.h"
#include "data/DBManager.h"
#include "enemies/LaneHooks.h"
#include "heroes/skills/HeroTemplates.h"
#include "heroes/skills/SkillKit.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"

namespace qv {

BattleAssembly BattleAssembly::Build(const BattleSetup& setup) {
  BattleAssembly b;
  ConfigureSkillLayers();
  b.playerTag = World::Create("PlayerMarker");
  b.playerTag->tag = "Player";

  if (setup.bPlayerAuto)
    b.me = BuildBoardSide<HeroesManager, OpBoardController>(
        {.bPlayer = true, .activate = false, .deck = setup.tutorialDeck});
  else
    b.me = BuildBoardSide({.bPlayer = true, .activate = false, .deck = setup.tutorialDeck});
  b.op = BuildBoardSide<OpHeroesManager, OpBoardController>(
      {.bPlayer = false, .activate = false, .deck = setup.tutorialDeck});
  // The cast gives null for a side without an OpBoardController, such as a hand-played player
  // board. The pace is set while the side is still inactive.
  if (auto* c = dynamic_cast<OpBoardController*>(b.me.controller)) c->rankOverride = setup.playerRank;
  if (auto* c = dynamic_cast<OpBoardController*>(b.op.controller)) c->rankOverride = setup.opRank;

  b.myLane = BuildLane(b.me, {.bPlayer = true, .baseHPMax = setup.baseHPMax});
  b.opLane = BuildLane(b.op, {.bPlayer = false, .baseHPMax = setup.baseHPMax});
  LinkLanes(b.myLane, b.opLane);

  const HeroesListData* catalogue = setup.catalogue;
  if (!catalogue)
    if (auto* db = DBManager::Instance()) catalogue = &db->totalHeroes;
  GameObject* holder = World::Create("HeroTemplateRoot");
  holder->SetActive(false);
  if (catalogue) {
    b.heroTemplates = BuildHeroTemplates(*catalogue, holder);
    const GameObject* templates = b.heroTemplates;
    Ref<GameObject> keep(holder);
    // The lambda holds a bare templates pointer, so it tests the holder's reference on each call
    // and returns nullptr once the holder is gone.
    BattleHooks::Get().heroTemplate = [keep, templates](const HeroData& d) -> const GameObject* {
      return keep ? FindHeroTemplate(templates, d) : nullptr;
    };
    // Installed only for a catalogue passed in the setup. The hook keeps the pointer, so that
    // catalogue must outlive the hook.
    if (setup.catalogue) SkillHooks::Get().catalogue = [catalogue] { return catalogue; };
  } else {
    Log::Error("battle: no hero catalogue; the boards' blocks will carry no heroes");
  }

  b.me.root->SetActive(true);
  b.op.root->SetActive(true);
  return b;
}

}  // namespace qv
