#pragma once
// Heroes that act on the enemies of their own lane when a merge completes on their block (after the base
// growth, while skills are allowed): execute (Assassin), stun (Captain, Navigator, FortuneTeller), wound
// (Doctor), slow (Solicitor) or cut a share of every enemy's health (Tactician).
//
// Captain, Doctor and Solicitor pick `skillValue` distinct random enemies (a fraction rounds up: 2.5
// picks three) and stop once every enemy of the lane has been picked.
#include <string>

#include "heroes/Hero.h"
#include "platform/engine/Task.h"

namespace qv {

class Assassin : public Hero {
 public:
  QV_CLONEABLE(Assassin)
  GameObject* SkillTargetFX = nullptr;  // carries an AssassinKill
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
};

class Captain : public Hero {
 public:
  QV_CLONEABLE(Captain)
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
};

class Doctor : public Hero {
 public:
  QV_CLONEABLE(Doctor)
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
};

class Solicitor : public Hero {
 public:
  QV_CLONEABLE(Solicitor)
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
};

class Navigator : public Hero {
 public:
  QV_CLONEABLE(Navigator)
  GameObject* SkillTargetFX = nullptr;
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
};

class FortuneTeller : public Hero {
 public:
  QV_CLONEABLE(FortuneTeller)
  GameObject* SkillTargetFX = nullptr;
  std::string SkillAudioFX;
  int splashRange = 2;  // radius of the blast
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
};

class Tactician : public Hero {
 public:
  QV_CLONEABLE(Tactician)
  GameObject* SkillTargetFX = nullptr;  // carries a label: the damage followed by "!"
  GameObject* SkillFieldFX = nullptr;
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
};

// On an enemy: a roll under `probability` kills it `time` seconds later. Goes with the enemy.
class AssassinKill : public Component {
 public:
  QV_CLONEABLE(AssassinKill)
  float time = 0.5f;
  float probability = 0;
  void OnEnable() override;

 private:
  Task Kill();
};

}  // namespace qv
