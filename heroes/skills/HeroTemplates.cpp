/*
 * Builds the inactive objects that heroes are copied from, one per hero record. Each gets a
 * sprite, the behaviour component named by its record, a projectile child and the effect children
 * its skill needs, with pointers to them stored in the component's fields. The component has to
 * exist first, because the dressing steps choose what to add by its actual type. The finished
 * templates sit under one holder and are found again by object name, so building and finding must
 * derive that name in the same way.
 */
#include "heroes/skills/HeroTemplates.h"

#include <string>

#include "battle/BoardText.h"
#include "enemies/LaneBuilder.h"
#include "heroes/Bullet.h"
#include "heroes/CombatViews.h"
#include "heroes/FXaudioPlayer.h"
#include "heroes/Hero.h"
#include "heroes/skills/AttackCycleHeroes.h"
#include "heroes/skills/BoardHeroes.h"
#include "heroes/skills/EnemyControlHeroes.h"
#include "heroes/skills/HeroRegistry.h"
#include "heroes/skills/ProjectileHeroes.h"
#include "heroes/skills/SkillSprites.h"
#include "heroes/skills/SupportHeroes.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/services/Log.h"
#include "platform/ui/SpriteRenderer.h"

namespace qv {
namespace {

// Created effects remove themselves; carried ones stay on the hero and replay when switched on; toggles
// are shown and hidden by their rule.
enum class FxKind { Created, Carried, Toggle };

// Switched off before the caller adds components. Several of them, such as AssassinKill and
// SniperShot, start their work in OnEnable and must not do so on a template.
GameObject* Child(GameObject* parent, const std::string& name) {
  GameObject* o = World::Create(name, parent);
  o->SetActive(false);
  return o;
}

GameObject* MakeFX(GameObject* owner, const std::string& name, const std::string& sprite, FxKind kind,
                   float scale = 1.0f, Color tint = Color::White(), float life = 0.8f) {
  GameObject* o = Child(owner, name);
  auto* r = o->AddComponent<SpriteRenderer>(sprite);
  r->color = tint;
  // Effects sort at 20, projectiles at 15 and the hero itself at 10, which keeps effects in front
  // of both.
  r->sortingOrder = 20;
  o->transform.localScale = {scale, scale, 1};
  // A toggle gets neither a fade nor a removal timer, so `life` has no effect on it. A carried
  // effect only fades; a created one fades and is removed after the same time.
  if (kind != FxKind::Toggle) {
    auto* fade = o->AddComponent<AlphaFade>();
    fade->duration = life;
  }
  if (kind == FxKind::Created) o->AddComponent<FXdestroyer>()->lifetime = life;
  return o;
}

// Unlike Child this lets the caller choose the starting state: the Lord's kill count starts shown,
// the Knight's shield count hidden. `at` is relative to the owner.
GameObject* MakeLabel(GameObject* owner, const std::string& name, Vector3 at, bool shown) {
  GameObject* o = World::Create(name, owner);
  o->SetActive(shown);
  o->transform.localPosition = at;
  o->AddComponent<BoardText>();
  auto* w = o->AddComponent<WorldText>();
  w->fontSize = 0.45f;
  return o;
}

// Built from the record's class name, so heroClass "Archer" gives "Skill-Archer".
std::string Sound(const HeroData& d) {
  return "Skill-" + d.heroClass;
}

constexpr Color kGold{1.0f, 0.85f, 0.3f, 1};
constexpr Color kBlue{0.55f, 0.8f, 1.0f, 1};
constexpr Color kRed{1.0f, 0.45f, 0.4f, 1};
constexpr Color kGreen{0.5f, 1.0f, 0.6f, 1};
constexpr Color kPurple{0.8f, 0.6f, 1.0f, 1};

GameObject* MakeBullet(GameObject* owner, const std::string& name, const std::string& cls,
                       const HeroData& d) {
  GameObject* b = Child(owner, name);
  b->layer = Physics2D::NameToLayer(kBulletLayer);
  Bullet* bullet = AddBulletComponent(b, cls);
  // An unknown class name has already been logged by the registry; the plain projectile keeps the
  // hero able to shoot.
  if (!bullet) bullet = b->AddComponent<Bullet>();
  auto* col = b->AddComponent<CircleCollider2D>();
  col->isTrigger = true;
  col->radius = 0.2f;
  const std::string group(EnumName(d.heroGroup));
  // Renderer and SpriteView get the same sprite name, made from the hero's group; change both
  // together.
  b->AddComponent<SpriteRenderer>("Bullet-" + group)->sortingOrder = 15;
  b->AddComponent<SpriteView>()->sprite = "Bullet-" + group;
  // Blast projectiles are recognised by name, and their hit effect starts at scale 1 so that only
  // the radius decides its size. A radius of 2 gives a scale of 0.4, and 0.4 x 10 units is 4, the
  // diameter of the blast.
  const bool blast = cls == "CannonBullet" || cls == "GrizzlyBullet";
  GameObject* hit = MakeFX(b, "BreakFX", blast ? "SkillFX-Ring" : "HitFX", FxKind::Created,
                           blast ? 1.0f : 0.6f, cls == "GrizzlyBullet" ? kRed : Color::White(), 0.4f);
  // The blast is scaled to 0.2 x its radius, so at scale 1 it must span ten units to match it.
  if (blast) hit->GetComponent<SpriteRenderer>()->size = {10, 10};
  hit->AddComponent<FXaudioPlayer>()->sound = "Hit";
  // The hit effect is a child of the projectile template, so the pointer stays inside the tree
  // that is copied.
  bullet->BreakFX = hit;
  return b;
}

void DressProjectile(GameObject* bulletTmpl, const HeroData& d) {
  Bullet* b = bulletTmpl->GetComponent<Bullet>();
  // Chosen by the component's real type, not the record's text, so a projectile that fell back to
  // the plain class gets no extras. Classes without a branch here need none.
  if (auto* c = dynamic_cast<CarpenterBullet*>(b)) {
    GameObject* o = MakeFX(bulletTmpl, "Obstacle", "SkillFX-Barrier", FxKind::Toggle, 0.9f);
    // On this layer the obstacle ignores projectiles, including the one that carries it, as well
    // as bases and other skill areas; see ConfigureSkillLayers.
    o->layer = Physics2D::NameToLayer(kSkillAreaLayer);
    auto* col = o->AddComponent<CircleCollider2D>();
    col->isTrigger = true;
    // The collider scales with the object: 0.6 x 0.9 is 0.54 units while the parents are at scale
    // 1.
    col->radius = 0.6f;
    o->AddComponent<ObstacleDestoryer>();
    c->Obstacle = o;
  } else if (auto* j = dynamic_cast<JusticeBullet*>(b)) {
    GameObject* judge = MakeFX(bulletTmpl, "JudgeFX", "SkillFX-Skull", FxKind::Toggle, 0.8f);
    judge->transform.localPosition = {0, 0.9f, 0};
    judge->AddComponent<Animator>();
    judge->AddComponent<JusticeJudge>();
    judge->AddComponent<FXaudioPlayer>()->sound = Sound(d);
    j->BulletSkillFX = judge;
  } else if (auto* l = dynamic_cast<LordBullet*>(b)) {
    l->BulletSkillFX = MakeFX(bulletTmpl, "BulletSkillFX", "SkillFX-Slash", FxKind::Created, 0.5f, kGold);
  }
}

// The skill's own effects, by class.
void DressHero(Hero* h, GameObject* t, const HeroData& d) {
  // These three helpers fix the owner to the hero template and differ only in kind, which decides
  // whether the effect removes itself, replays or waits for its rule.
  auto created = [&](const char* name, const char* sprite, float scale = 1.0f, Color tint = Color::White()) {
    return MakeFX(t, name, sprite, FxKind::Created, scale, tint);
  };
  auto carried = [&](const char* name, const char* sprite, float scale = 1.0f, Color tint = Color::White()) {
    return MakeFX(t, name, sprite, FxKind::Carried, scale, tint);
  };
  auto toggle = [&](const char* name, const char* sprite, float scale = 1.0f, Color tint = Color::White()) {
    return MakeFX(t, name, sprite, FxKind::Toggle, scale, tint);
  };
  const std::string sound = Sound(d);

  // The first matching type ends the chain. Because dynamic_cast also accepts subclasses, a class
  // derived from another one listed here has to be tested before it. A hero without a branch
  // simply gets no skill effects.
  if (auto* x = dynamic_cast<Archer*>(h)) {
    x->SkillFX = toggle("SkillFX", "SkillFX-Ring", 0.35f, kBlue);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Bugler*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Bolt", 0.8f);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<General*>(h)) {
    x->SkillFX = carried("SkillFX", "SkillFX-Burst", 0.8f, kGold);
    x->SkillTargetFX = created("SkillTargetFX", "SkillFX-Crosshair", 1.5f);
  } else if (auto* x = dynamic_cast<Justice*>(h)) {
    // A second projectile beside the one every hero gets. It is always of the plain class and does
    // not go through DressProjectile, so it carries no judge effect.
    x->defaultBullet = MakeBullet(t, "DefaultBullet", "Bullet", d);
  } else if (auto* x = dynamic_cast<Lord*>(h)) {
    x->SkillFX = carried("SkillFX", "SkillFX-Burst", 0.8f, kGold);
    x->SkillTargetFX = created("SkillTargetFX", "SkillFX-Slash", 0.8f, kGold);
    x->NumberUpFX = created("NumberUpFX", "SkillFX-Arrow", 1.0f, kGold);
    x->killCount = MakeLabel(t, "KillCount", {0.6f, 0.6f, -0.1f}, true);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Patrol*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Burst", 0.7f);
    // Carried, so it has no removal timer and can be switched on again for a later check.
    GameObject* check = carried("SkillTargetFX", "SkillFX-Arrow", 0.7f, kRed);
    check->transform.localPosition = {0, 0.9f, 0};
    check->AddComponent<PatrolSpotCheck>();
    x->SkillTargetFX = check;
  } else if (auto* x = dynamic_cast<Rifleman*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Burst", 0.4f);
  } else if (auto* x = dynamic_cast<Swordsman*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Burst", 0.7f);
    x->SkillTargetFX = created("SkillTargetFX", "SkillFX-Slash", 2.5f, kBlue);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Vanguard*>(h)) {
    x->SkillFX = toggle("SkillFX", "SkillFX-Chevron", 0.4f);
  } else if (auto* x = dynamic_cast<Vigilante*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Crosshair", 0.6f);
  } else if (auto* x = dynamic_cast<Alchemist*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Bolt", 0.8f);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Engineer*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Burst", 0.7f);
    x->SkillTargetFX = created("SkillTargetFX", "SkillFX-Arrow", 0.8f, kGreen);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Chef*>(h)) {
    x->SkillFX = carried("SkillFX", "SkillFX-Plus", 0.8f);
  } else if (auto* x = dynamic_cast<Gambler*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Bolt", 1.0f, kGold);
    x->SkillFailFX = created("SkillFailFX", "SkillFX-Cross", 0.8f);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Runner*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Bolt", 0.8f);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Musician*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Chevron", 0.8f);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Trainer*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Chevron", 0.8f, kGreen);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Tyrant*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Chevron", 1.0f, kRed);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Savior*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Plus", 1.0f);
    x->SaviorSkillAttackFX = created("SaviorSkillAttackFX", "SkillFX-Burst", 1.0f, kRed);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Knight*>(h)) {
    // The Knight has two shields: this small mark in the block's corner, and below it the large
    // template with the collider.
    GameObject* mark = toggle("ToggleSkillFX", "SkillFX-Shield", 0.4f);
    mark->transform.localPosition = {-0.6f, 0.6f, -0.1f};
    mark->AddComponent<Animator>();
    x->ToggleSkillFX = mark;
    GameObject* shield = toggle("ShieldTemplate", "SkillFX-Shield", 1.6f);
    shield->layer = Physics2D::NameToLayer(kSkillAreaLayer);
    auto* col = shield->AddComponent<CircleCollider2D>();
    col->isTrigger = true;
    col->radius = 1.0f;  // scaled with the object: 1.6 units, wider than the base it guards
    auto* s = shield->AddComponent<KnightSkillTargetFX>();
    // Belongs to the shield, not the hero, so each copy of the shield brings its own. Its scale
    // multiplies with the parent's: 0.8 x 1.6 is 1.28.
    s->BreakFX = MakeFX(shield, "BreakFX", "SkillFX-Burst", FxKind::Created, 0.8f, kBlue);
    x->SkillTargetFX = shield;
    x->ShieldBreakFX = carried("ShieldBreakFX", "SkillFX-Burst", 0.7f, kBlue);
    // Shares the corner of the mark but lies at z -0.2 instead of -0.1, so the number and the mark
    // are not in the same plane. It starts hidden.
    x->shieldCntText = MakeLabel(t, "ShieldCount", {-0.6f, 0.6f, -0.2f}, false);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Architect*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Burst", 0.7f);
    x->SkillTargetFX = created("SkillTargetFX", "SkillFX-Ring", 0.5f, kGreen);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Diplomat*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Burst", 0.7f);
    x->SkillTargetFX = created("SkillTargetFX", "SkillFX-Arrow", 0.7f);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Pioneer*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Arrow", 1.0f, kGold);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Revolutionary*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Ring", 1.0f, kRed);
    x->SkillTargetFX = created("SkillTargetFX", "SkillFX-Arrow", 0.7f, kRed);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Spokesman*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Burst", 0.7f);
    x->SkillTargetFX = created("SkillTargetFX", "SkillFX-Arrow", 0.7f);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Statesman*>(h)) {
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Controller*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Static", 0.7f);
    // Lock marks over the opposing board; their lifetime is the lock's and is set when they are made.
    x->SkillTargetFX_H = toggle("SkillTargetFX_H", "Lock", 1.5f, kPurple);
    x->SkillTargetFX_H->AddComponent<FXdestroyer>();
    x->SkillTargetFX_VH = toggle("SkillTargetFX_VH", "Lock", 2.2f, kRed);
    x->SkillTargetFX_VH->AddComponent<FXdestroyer>();
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Spy*>(h)) {
    x->SkillFX = carried("SkillFX", "SkillFX-Static", 0.8f);
    // Built as a toggle so that no fade or fixed lifetime is attached; how long the disruption
    // lasts comes from SpyDisruption's skillValue, which can differ.
    GameObject* disruption = toggle("SkillTargetFX", "SkillFX-Static", 0.5f, kPurple);
    disruption->AddComponent<SpyDisruption>();
    x->SkillTargetFX = disruption;
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Sniper*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Crosshair", 0.6f);
    // SniperShot waits 0.5 seconds by default and sits on this object, so the object must live
    // longer than that. Raise the lifetime below if the wait is ever raised past it.
    GameObject* shot = toggle("SkillTargetFX", "SkillFX-Crosshair", 0.9f, kRed);
    shot->AddComponent<SniperShot>();
    shot->AddComponent<FXdestroyer>()->lifetime = 1.0f;  // outlasts the shot
    x->SkillTargetFX = shot;
  } else if (auto* x = dynamic_cast<Conqueror*>(h)) {
    // VanguardEnemy and GeneralEnemy stay null here, which leaves the choice of enemy to the
    // opposing lane's own templates.
    x->SkillFX = created("SkillFX", "SkillFX-Burst", 1.0f, kRed);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Assassin*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Burst", 0.6f);
    // The skull is shown for its full second even when AssassinKill's roll fails, since the roll
    // only decides whether the kill task starts.
    GameObject* kill = toggle("SkillTargetFX", "SkillFX-Skull", 0.6f);
    kill->transform.localPosition = {0, 0.9f, 0};
    kill->AddComponent<AssassinKill>();
    kill->AddComponent<FXdestroyer>()->lifetime = 1.0f;  // outlasts the kill
    x->SkillTargetFX = kill;
  } else if (auto* x = dynamic_cast<Captain*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Stars", 1.0f);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Doctor*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Plus", 0.8f, kRed);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Solicitor*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Chevron", 0.8f, kBlue);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Navigator*>(h)) {
    x->SkillTargetFX = created("SkillTargetFX", "SkillFX-Stars", 0.7f);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<FortuneTeller*>(h)) {
    // The ring follows the component's blast radius as it is now: the default splashRange of 2
    // gives a scale of 0.8. A radius changed after this point would leave the ring at its old
    // size.
    x->SkillTargetFX =
        created("SkillTargetFX", "SkillFX-Ring", 0.4f * static_cast<float>(x->splashRange), kPurple);
    x->SkillAudioFX = sound;
  } else if (auto* x = dynamic_cast<Tactician*>(h)) {
    x->SkillFX = created("SkillFX", "SkillFX-Burst", 0.8f);
    x->SkillFieldFX = created("SkillFieldFX", "SkillFX-Ring", 6.0f, kPurple);
    // A text label, not a sprite, so it does not come from MakeFX and the fade and removal timer
    // are added by hand. Without the timer a label would be left behind for every enemy hit.
    GameObject* label = MakeLabel(t, "SkillTargetFX", {}, false);
    auto* fade = label->AddComponent<AlphaFade>();
    fade->riseSpeed = {0, 0.8f};
    label->AddComponent<FXdestroyer>()->lifetime = 1.0f;
    x->SkillTargetFX = label;
    x->SkillAudioFX = sound;
  }
}

}  // namespace

// Skill areas ignore bases, projectiles and each other. Otherwise the Knight's shield, which is
// wider than the base it guards, would touch that base, and projectiles would run into shields and
// obstacles. Setting the same pairs again changes nothing, so calling this for every template is
// harmless.
void ConfigureSkillLayers() {
  ConfigureCombatLayers();
  const int bullet = Physics2D::NameToLayer(kBulletLayer);
  const int area = Physics2D::NameToLayer(kSkillAreaLayer);
  Physics2D::IgnoreLayerCollision(area, Physics2D::NameToLayer(kBaseLayer));
  Physics2D::IgnoreLayerCollision(bullet, area);
  Physics2D::IgnoreLayerCollision(area, area);
}

// Returns an object that is still inactive. Sprites and layers are set up first so that a single
// template can also be built without BuildHeroTemplates.
GameObject* BuildHeroTemplate(const HeroData& record, GameObject* parent) {
  RegisterSkillSprites();
  ConfigureSkillLayers();
  // The object name falls back to heroName when heroObject is empty. BuildHeroTemplates and
  // FindHeroTemplate repeat this rule; changed in one place only, templates would be built twice
  // or not found.
  const std::string name = record.heroObject.empty() ? record.heroName : record.heroObject;
  GameObject* t = Child(parent, name);
  // Without a sprite of its own the hero uses one named after its index, so index 7 gives
  // "Hero-7".
  t->AddComponent<SpriteRenderer>(record.heroSprite.empty() ? "Hero-" + std::to_string(record.index)
                                                            : record.heroSprite)
      ->sortingOrder = 10;
  Hero* h = AddHeroComponent(t, record.heroClass);
  if (!h) {
    Log::Error("hero templates: '", record.heroName, "' names no known behaviour; it fights as a plain hero");
    // Vanilla has no branch in DressHero, so a hero with an unknown class still gets a sprite and
    // a projectile but no skill effects.
    h = t->AddComponent<Vanilla>();
  }
  // An empty projectile name is normal and means the plain class, without a log entry; only a name
  // that is filled in but unknown is reported.
  GameObject* shot = MakeBullet(t, "Bullet", record.bullet.empty() ? "Bullet" : record.bullet, record);
  DressProjectile(shot, record);
  h->Bullet = shot;
  DressHero(h, t, record);
  return t;
}

GameObject* BuildHeroTemplates(const HeroesListData& list, GameObject* parent) {
  GameObject* holder = Child(parent, "HeroTemplates");
  // Null records are skipped, and of several records with the same object name the first supplies
  // the template. An empty list still returns a holder, just without children.
  for (HeroData* record : list)
    if (record && !holder->Find(record->heroObject.empty() ? record->heroName : record->heroObject))
      BuildHeroTemplate(*record, holder);
  return holder;
}

// Accepts a null holder, so a lookup before the templates are built gives nullptr. The result is
// const because it is the shared original: copy it instead of changing it.
const GameObject* FindHeroTemplate(const GameObject* holder, const HeroData& record) {
  if (!holder) return nullptr;
  return holder->Find(record.heroObject.empty() ? record.heroName : record.heroObject);
}

}  // namespace qv
