/*
 * Builds the object tree of one board side in two phases. The skeleton phase creates an inactive
 * root with its containers, labels and block template, and collects raw pointers to them in a
 * BoardSide. The caller then adds the manager and controller to managerObject, and the finishing
 * phase copies the collected pointers into their fields. Activating the root comes last, since it
 * sets the components going.
 */
#include "battle/BoardBuilder.h"

#include "battle/BattleHooks.h"
#include "battle/BattleLayout.h"
#include "platform/engine/World.h"

namespace qv {
namespace {

GameObject* Child(GameObject* parent, const std::string& name, Vector3 local = {}) {
  GameObject* g = World::Create(name, parent);
  g->transform.localPosition = local;
  return g;
}

}  // namespace

BoardSide BuildSideSkeleton(const BoardSideOptions& o) {
  const BalanceSettings& bal = o.balance ? *o.balance : BattleHooks::Balance();
  BoardSide s;
  s.root = World::Create(o.bPlayer ? "PlayerSide" : "OpponentSide");
  // Has to come before the first AddComponent, so that nothing below runs while the side is half
  // built.
  s.root->SetActive(false);
  s.root->transform.localPosition = o.bPlayer ? layout::kPlayerRoot : layout::kOpponentRoot;

  GameObject* host = Child(s.root, o.bPlayer ? kPlayerBoardName : "OpHeroesManager");
  s.managerObject = host;
  GameObject* board = Child(host, "Board");
  s.boardAnim = board->AddComponent<Animator>();
  for (int y = 0; y < 4; ++y) {
    GameObject* row = Child(board, "Row" + std::to_string(y));
    // Cells get their place from the layout, while the rows stay at the board's origin and only
    // group them.
    for (int x = 0; x < 4; ++x) Child(row, "Cell" + std::to_string(x), layout::CellPosition(x, y));
  }

  s.numBlockPool = Child(s.root, "NumBlockPool");
  if (o.bPlayer) s.numBlockPool->tag = kMyBlockPoolTag;
  s.enemyManager = Child(s.root, "EnemyManager");
  s.enemyPool = Child(s.root, "EnemyPool");
  s.bulletPool = Child(s.root, "BulletPool");
  s.fxPool = Child(s.root, "FXPool");
  Child(s.root, "SpawnPoint", layout::kSpawnPoint);
  Child(s.root, "Base", layout::kBasePosition);

  s.energyLabel = Child(s.root, "EnergyLabel", layout::kEnergyLabel)->AddComponent<BoardText>();
  if (o.bPlayer) {
    GameObject* button = Child(s.root, "SacrificeButton", layout::kSacrificeControl);
    s.sacrifice = button->AddComponent<SacrificeButton>();
    BoardText* text = Child(button, "Text")->AddComponent<BoardText>();
    text->text = "Sacrifice";
    s.sacrifice->sacrificeText = Ref<BoardText>(text);
  }

  s.templates = Child(s.root, "Templates");
  s.templates->SetActive(false);
  s.blockTemplate = Child(s.templates, "NumBlock");
  s.blockTemplate->SetActive(false);  // stays inactive when the templates' parent is shown
  NumBlock* block = s.blockTemplate->AddComponent<NumBlock>();
  s.blockTemplate->AddComponent<Animator>();
  block->heroSlot = Child(s.blockTemplate, "HeroSlot", layout::kHeroSlot);
  block->numberText = Ref<BoardText>(Child(s.blockTemplate, "Number")->AddComponent<BoardText>());
  block->moveSpeed = bal.moveSpeed;
  block->blockColors = bal.blockColors;
  block->textColors = bal.textColors;
  return s;
}

// Expects a non-null manager. The controller may be null, which skips only its back reference. On
// the opponent's side s.sacrifice is null, so that manager's button reference is empty.
void FinishBoardSide(BoardSide& s, HeroesManager* m, BoardController* c, const BoardSideOptions& o) {
  s.manager = m;
  s.controller = c;
  m->NumBlock = s.blockTemplate;
  m->NumBlockPool = Ref<GameObject>(s.numBlockPool);
  m->FXPool = Ref<GameObject>(s.fxPool);
  m->EnemyManager = Ref<GameObject>(s.enemyManager);
  m->EnemyPool = Ref<GameObject>(s.enemyPool);
  m->BulletPool = Ref<GameObject>(s.bulletPool);
  m->boardAnim = Ref<Animator>(s.boardAnim);
  // Found by name, so the string must match the child that BuildSideSkeleton creates under the
  // manager's object.
  m->boardLayout = Ref<GameObject>(m->gameObject()->Find("Board"));
  m->energyUI = Ref<BoardText>(s.energyLabel);
  m->sacrificeButton = Ref<SacrificeButton>(s.sacrifice);
  // Without a deck in the options, playerDeck keeps whatever the manager was constructed with.
  if (o.deck) m->playerDeck = *o.deck;
  if (c) c->heroesManager = Ref<HeroesManager>(m);
  if (o.activate) s.root->SetActive(true);
}

}  // namespace qv
