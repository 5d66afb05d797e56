#pragma once
// Heroes that carry their skill in the attack itself: each replaces the base attack cycle with its own,
// which chooses its target differently, fires differently or adds an effect to the shot.
//
// The own cycle, every fixed step: (fallback to the base cycle while skills are off, for the classes
// that have one) -> stop when atkSpeed is 0 -> fire when the timer is due -> choose the target by the
// class's rule -> fire (projectile or direct strike) and the class's extra -> timer = 1 / atkSpeed ->
// the timer falls by one fixed step (not slowed by attackRatio unless the class says so).
//
//   class       fallback  target                         shot / extra
//   Archer      no        kept, else closest in range    slow flag when enough "Archer(Clone)"s stand
//   Bugler      yes       kept / front                   1 energy every `skillValue` shots
//   Carpenter   yes       kept / front                   projectile may drop an obstacle; timer x ratio
//   General     no        queued boss first, else front  bosses struck directly
//   Grizzly     no        random enemy per shot          wounding blast
//   Justice     own       random enemy per shot          execution chance (default shot while off)
//   Lord        no        kept / front                   direct strike, kills raise the block; half rate
//   Patrol      yes       kept / front                   spot check sends an enemy back to the start
//   Rifleman    yes       kept / front                   bonus on slowed or stunned targets
//   Swordsman   yes       kept / front                   every (n+1)-th attack slashes the path segment
//   Turret      no        kept / front                   random damage factor, range widened by merges
//   Vanguard    no        kept / front                   speed from the heroes on the board
//   Vigilante   yes       kept, else closest in range    bonus on the first shot at a new target
//
// Counters (`count`, `killCnt`, `attackCount`, `firstAttack`) start afresh whenever a hero object
// appears, so a hero copied onto another block by a merge begins again from its template's values.
#include <string>
#include <vector>

#include "heroes/Bullet.h"
#include "heroes/Hero.h"
#include "platform/engine/Ref.h"

namespace qv {

class Archer : public Hero {
 public:
  QV_CLONEABLE(Archer)
  GameObject* ToggleSkillFX = nullptr;  // made from SkillFX at appearance; shown while the slow is on
  std::string SkillAudioFX;             // no rule plays it
  int slowActivated = 0;

  void OnEnable() override;
  void FixedUpdate() override;
  void OnCloned(const CloneMap& map) override;
  // Archers on the own board: heroes whose object is named exactly "Archer(Clone)".
  int CountArchers() const;
};

class Bugler : public Hero {
 public:
  QV_CLONEABLE(Bugler)
  std::string SkillAudioFX;
  int count = 0;  // shots since the last energy

  void OnEnable() override;
  void FixedUpdate() override;
};

class Carpenter : public Hero {
 public:
  QV_CLONEABLE(Carpenter)
  void FixedUpdate() override;
};

class General : public Hero {
 public:
  QV_CLONEABLE(General)
  GameObject* SkillTargetFX = nullptr;

  void FixedUpdate() override;
  void OnCloned(const CloneMap& map) override;
};

class Grizzly : public Hero {
 public:
  QV_CLONEABLE(Grizzly)
  void FixedUpdate() override;
};

class Justice : public Hero {
 public:
  QV_CLONEABLE(Justice)
  GameObject* defaultBullet = nullptr;  // fired while skills are off

  void FixedUpdate() override;
  void OnCloned(const CloneMap& map) override;
};

class Lord : public Hero {
 public:
  QV_CLONEABLE(Lord)
  GameObject* SkillTargetFX = nullptr;
  GameObject* NumberUpFX = nullptr;
  GameObject* killCount = nullptr;  // the label object showing killCnt
  std::string SkillAudioFX;
  int killCnt = 0;

  void OnEnable() override;
  void FixedUpdate() override;
  void OnCloned(const CloneMap& map) override;
  // Kills needed on the current block: 2 x trunc(log2(number)).
  int KillsToRaise() const;

 private:
  void ShowKills();
};

class Patrol : public Hero {
 public:
  QV_CLONEABLE(Patrol)
  GameObject* SkillTargetFX = nullptr;  // carries a PatrolSpotCheck

  void FixedUpdate() override;
  void OnCloned(const CloneMap& map) override;
};

class Rifleman : public Hero {
 public:
  QV_CLONEABLE(Rifleman)
  void FixedUpdate() override;
};

class Swordsman : public Hero {
 public:
  QV_CLONEABLE(Swordsman)
  int attackCount = 0;
  GameObject* SkillTargetFX = nullptr;
  std::string SkillAudioFX;

  void OnEnable() override;
  void FixedUpdate() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Slash(Enemy* target);
};

class Turret : public Hero {
 public:
  QV_CLONEABLE(Turret)
  float min = 0.8f, max = 1.2f;  // bounds of the random damage factor

  void FixedUpdate() override;
  void UpdateHero(int newNumber) override;
};

class Vanguard : public Hero {
 public:
  QV_CLONEABLE(Vanguard)
  GameObject* ToggleSkillFX = nullptr;

  void OnEnable() override;
  void FixedUpdate() override;
  void OnCloned(const CloneMap& map) override;
};

class Vigilante : public Hero {
 public:
  QV_CLONEABLE(Vigilante)
  bool firstAttack = false;

  void OnEnable() override;
  void FixedUpdate() override;
};

// ---- projectiles ----

// Damage; a parameter of 1 also slows the enemy.
class ArcherBullet : public Bullet {
 public:
  QV_CLONEABLE(ArcherBullet)
  void OnContact(Collider2D* other) override;
};

// May drop an obstacle across the path at its target (chance = the Carpenter's skillRate), then hits.
class CarpenterBullet : public Bullet {
 public:
  QV_CLONEABLE(CarpenterBullet)
  GameObject* Obstacle = nullptr;  // carries an ObstacleDestoryer
  int heroLv = 1;

  void OnContact(Collider2D* other) override;
  void OnCloned(const CloneMap& map) override;
};

// The Cannon's blast that also wounds every enemy it reaches.
class GrizzlyBullet : public Bullet {
 public:
  QV_CLONEABLE(GrizzlyBullet)
  void OnContact(Collider2D* other) override;
};

// A projectile carrying an effect template of its own, used where its skill lands.
class SkillFXBullet : public Bullet {
 public:
  GameObject* BulletSkillFX = nullptr;

  void OnCloned(const CloneMap& map) override;
};

// Damage; then a roll under the parameter puts a judgement (JusticeJudge) on the enemy.
class JusticeBullet : public SkillFXBullet {
 public:
  QV_CLONEABLE(JusticeBullet)
  void OnContact(Collider2D* other) override;
};

// Bonus damage on common enemies. No rule fires it; a template may still carry it.
class LordBullet : public SkillFXBullet {
 public:
  QV_CLONEABLE(LordBullet)
  void OnContact(Collider2D* other) override;
};

// Bonus damage (critical) on stunned enemies.
class RiflemanBullet : public Bullet {
 public:
  QV_CLONEABLE(RiflemanBullet)
  void OnContact(Collider2D* other) override;
};

// A parameter above 0 (the first shot at a target) adds that many percent, shown as critical.
class VigilanteBullet : public Bullet {
 public:
  QV_CLONEABLE(VigilanteBullet)
  void OnContact(Collider2D* other) override;
};

// ---- skill objects ----

// On an enemy: after `time` the "InstantKill" animation, 0.25 s later the enemy dies. Goes with the enemy.
class JusticeJudge : public Component {
 public:
  QV_CLONEABLE(JusticeJudge)
  float time = 0.5f;
  void OnEnable() override;

 private:
  Task Judge();
};

// On an enemy: after 0.75 s the enemy walks its whole path again from the start.
class PatrolSpotCheck : public Component {
 public:
  QV_CLONEABLE(PatrolSpotCheck)
  void OnEnable() override;

 private:
  Task Check();
};

// A trigger area across the path: enemies inside stop walking until they leave or it is removed after
// `lifetime` seconds.
class ObstacleDestoryer : public Component {
 public:
  QV_CLONEABLE(ObstacleDestoryer)
  float lifetime = 1;
  std::vector<Ref<GameObject>> colOBJs;

  void OnEnable() override;
  void OnTriggerEnter(Collider2D* other) override;
  void OnTriggerExit(Collider2D* other) override;
  void OnCollisionEnter(Collider2D* other) override { OnTriggerEnter(other); }
  void OnDestroy() override;
};

}  // namespace qv
