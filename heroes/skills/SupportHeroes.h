#pragma once
// Heroes that help their own side: energy (Alchemist, Runner, Gambler), the base (Chef, Savior, Knight),
// attack speed (Musician, Soldier, Trainer, Tyrant) and turrets (Engineer).
//
//   Alchemist, Engineer   cooldown skills beside the base attack; the cooldown pauses while skills are off
//   Chef ... Savior       merge skills: base growth first, then the skill while skills are allowed
//   Knight                at every merge reaching its number (skills on or off) raises or charges a
//                         shield at the base; each enemy the shield stops halves the Knight's block
//
// Contracts: a shield belongs to the Knight that raised it and is broken when the Knight dies or its
// object goes away (merge, scene end). A turret made by an Engineer is an ordinary Turret afterwards.
#include <memory>
#include <string>

#include "heroes/Hero.h"
#include "platform/engine/Ref.h"

namespace qv {

class KnightSkillTargetFX;

class Alchemist : public Hero {
 public:
  QV_CLONEABLE(Alchemist)
  float skillCooltime = 0;
  std::string SkillAudioFX;

  void OnEnable() override;
  void FixedUpdate() override;
};

class Engineer : public Hero {
 public:
  QV_CLONEABLE(Engineer)
  // The definition of the latest turret this Engineer built. Every turret gets a record of its own: one
  // template serves the Engineers of both boards, and a shared record would hand a turret the level of
  // whichever Engineer (on either side) built last.
  std::shared_ptr<HeroData> turretData = std::make_shared<HeroData>();
  GameObject* SkillTargetFX = nullptr;
  float skillCooltime = 0;
  std::string SkillAudioFX;

  void OnEnable() override;
  void FixedUpdate() override;
  void OnCloned(const CloneMap& map) override;
  // Builds a turret (catalogue record 42 at the Engineer's level) on the own block at (x, y).
  void SpawnTurret(int x, int y);

 private:
  void Build();
};

class Chef : public Hero {
 public:
  QV_CLONEABLE(Chef)
  void UpdateHero(int newNumber) override;
};

class Gambler : public Hero {
 public:
  QV_CLONEABLE(Gambler)
  std::string SkillAudioFX;
  GameObject* SkillFailFX = nullptr;

  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
};

class Runner : public Hero {
 public:
  QV_CLONEABLE(Runner)
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
};

class Musician : public Hero {
 public:
  QV_CLONEABLE(Musician)
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
};

class Soldier : public Hero {
 public:
  QV_CLONEABLE(Soldier)
  void UpdateHero(int newNumber) override;
};

class Trainer : public Hero {
 public:
  QV_CLONEABLE(Trainer)
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
};

class Tyrant : public Hero {
 public:
  QV_CLONEABLE(Tyrant)
  int offeringLimit = 4;  // highest block number it may sacrifice
  int offeringCNT = 0;
  std::string SkillAudioFX;

  void OnEnable() override;
  void UpdateHero(int newNumber) override;
};

class Savior : public Hero {
 public:
  QV_CLONEABLE(Savior)
  std::string SkillAudioFX;
  GameObject* SaviorSkillAttackFX = nullptr;  // no rule shows it

  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
};

class Knight : public Hero {
 public:
  QV_CLONEABLE(Knight)
  GameObject* ToggleSkillFX = nullptr;  // carried; animation trigger "ShieldActivate"
  GameObject* SkillTargetFX = nullptr;  // shield template (KnightSkillTargetFX)
  Ref<KnightSkillTargetFX> ActivatedSkillFX;
  std::string SkillAudioFX;
  GameObject* ShieldBreakFX = nullptr;  // carried
  GameObject* shieldCntText = nullptr;  // carried label

  void UpdateHero(int newNumber) override;
  void Death() override;
  void OnDestroy() override;
  void OnCloned(const CloneMap& map) override;

  // Shows the label with `charges` while any remain.
  void ShowCharges(int charges);

 private:
  void Leave();
};

// The shield at the base: each enemy touching it dies and uses one charge.
class KnightSkillTargetFX : public Component {
 public:
  QV_CLONEABLE(KnightSkillTargetFX)
  GameObject* BreakFX = nullptr;
  Ref<Knight> KnightActivator;
  int shieldCnt = 1;
  bool bBroken = false;
  // The board whose effect container shows the breaks (the Knight's; kept for when it is gone).
  Ref<HeroesManager> board;

  void OnTriggerEnter(Collider2D* other) override;
  void OnCollisionEnter(Collider2D* other) override { OnTriggerEnter(other); }
  void OnCloned(const CloneMap& map) override;
  void BreakShield();

 private:
  void ShowBreak();
};

}  // namespace qv
