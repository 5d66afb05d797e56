/*
 * Turns class names from data into live components. Two tables, one for heroes and one for
 * projectiles, pair each name with a function that adds that class to an object. Adding, the quiet
 * checks and the name lists all read these same tables, so one new row makes a class known to all
 * of them. Lookup is an exact, case-sensitive match.
 */
#include "heroes/skills/HeroRegistry.h"

#include <utility>

#include "heroes/skills/AttackCycleHeroes.h"
#include "heroes/skills/BoardHeroes.h"
#include "heroes/skills/EnemyControlHeroes.h"
#include "heroes/skills/ProjectileHeroes.h"
#include "heroes/skills/SupportHeroes.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

template <class Base>
struct Entry {
  std::string_view name;
  Base* (*add)(GameObject*);
};

// One instance per class gives every row the same function type, whatever it creates. The return
// converts T* to Base*, so a class that does not derive from Base fails to compile.
template <class Base, class T>
Base* Add(GameObject* obj) {
  return obj->AddComponent<T>();
}

// The name is the class token itself turned into text, so key and type cannot drift apart.
// Renaming a class therefore also changes the name that data must use.
#define QV_HERO(T)      \
  Entry<Hero> {         \
#T, &Add < Hero, T> \
  }
#define QV_BULLET(T)            \
  Entry<::qv::Bullet> {         \
#T, &Add < ::qv::Bullet, T> \
  }

// Built on the first call and kept for the rest of the program, so pointers to its rows stay valid
// and other files' static initialisers may use it. Row order is the order RegisteredHeroClasses
// returns.
const std::vector<Entry<Hero>>& HeroEntries() {
  static const std::vector<Entry<Hero>> entries = {
      QV_HERO(Cannon),        QV_HERO(Farmer),    QV_HERO(Hound),     QV_HERO(Mutineer),
      QV_HERO(Sailor),        QV_HERO(Warthog),   QV_HERO(Civilian),  QV_HERO(Vanilla),
      QV_HERO(EmptyHero),     QV_HERO(Archer),    QV_HERO(Bugler),    QV_HERO(Carpenter),
      QV_HERO(General),       QV_HERO(Grizzly),   QV_HERO(Justice),   QV_HERO(Lord),
      QV_HERO(Patrol),        QV_HERO(Rifleman),  QV_HERO(Swordsman), QV_HERO(Turret),
      QV_HERO(Vanguard),      QV_HERO(Vigilante), QV_HERO(Alchemist), QV_HERO(Engineer),
      QV_HERO(Chef),          QV_HERO(Gambler),   QV_HERO(Runner),    QV_HERO(Musician),
      QV_HERO(Soldier),       QV_HERO(Trainer),   QV_HERO(Tyrant),    QV_HERO(Savior),
      QV_HERO(Knight),        QV_HERO(Architect), QV_HERO(Diplomat),  QV_HERO(Pioneer),
      QV_HERO(Revolutionary), QV_HERO(Spokesman), QV_HERO(Statesman), QV_HERO(Controller),
      QV_HERO(Spy),           QV_HERO(Sniper),    QV_HERO(Conqueror), QV_HERO(Assassin),
      QV_HERO(Captain),       QV_HERO(Doctor),    QV_HERO(Solicitor), QV_HERO(Navigator),
      QV_HERO(FortuneTeller), QV_HERO(Tactician),
  };
  return entries;
}

const std::vector<Entry<::qv::Bullet>>& BulletEntries() {
  static const std::vector<Entry<::qv::Bullet>> entries = {
      QV_BULLET(Bullet),          QV_BULLET(EmptyBullet),    QV_BULLET(CannonBullet),
      QV_BULLET(FarmerBullet),    QV_BULLET(MutineerBullet), QV_BULLET(HoundBullet),
      QV_BULLET(SailorBullet),    QV_BULLET(WarthogBullet),  QV_BULLET(ArcherBullet),
      QV_BULLET(GrizzlyBullet),   QV_BULLET(RiflemanBullet), QV_BULLET(VigilanteBullet),
      QV_BULLET(CarpenterBullet), QV_BULLET(JusticeBullet),  QV_BULLET(LordBullet),
  };
  return entries;
}

#undef QV_HERO
#undef QV_BULLET

// Walks the rows in order; of two rows with one name the first would win. The result points into
// the table passed in, so that table must outlive it.
template <class Base>
const Entry<Base>* FindEntry(const std::vector<Entry<Base>>& entries, std::string_view name) {
  for (const auto& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

// The views refer to string literals from the macros, so they stay valid after the returned vector
// is gone.
template <class Base>
std::vector<std::string_view> Names(const std::vector<Entry<Base>>& entries) {
  std::vector<std::string_view> out;
  for (const auto& e : entries) out.push_back(e.name);
  return out;
}

}  // namespace

// A null object returns nullptr without a log entry; only an unknown name is logged. The caller
// chooses the fallback.
Hero* AddHeroComponent(GameObject* obj, std::string_view className) {
  if (!obj) return nullptr;
  const auto* e = FindEntry(HeroEntries(), className);
  if (!e) {
    Log::Error("hero registry: no behaviour class named '", className, "'");
    return nullptr;
  }
  return e->add(obj);
}

::qv::Bullet* AddBulletComponent(GameObject* obj, std::string_view className) {
  if (!obj) return nullptr;
  const auto* e = FindEntry(BulletEntries(), className);
  if (!e) {
    Log::Error("hero registry: no projectile class named '", className, "'");
    return nullptr;
  }
  return e->add(obj);
}

bool HasHeroBehaviour(std::string_view className) {
  return FindEntry(HeroEntries(), className) != nullptr;
}
bool HasBulletBehaviour(std::string_view className) {
  return FindEntry(BulletEntries(), className) != nullptr;
}
std::vector<std::string_view> RegisteredHeroClasses() {
  return Names(HeroEntries());
}
std::vector<std::string_view> RegisteredBulletClasses() {
  return Names(BulletEntries());
}

}  // namespace qv
