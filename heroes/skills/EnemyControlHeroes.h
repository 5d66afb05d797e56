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

// A hero whose skill acts when a merge completes on its block: after the base growth, and only while
// skills are allowed.
class MergeSkillHero : public Hero {
 public:
  void UpdateHero(int newNumber) override {
    Hero::UpdateHero(newNumber);
    if (UseSkill()) MergeSkill();
  }

 protected:
  virtual void MergeSkill() = 0;
};

class Assassin : public MergeSkillHero {
 public:
  QV_CLONEABLE(Assassin)
  GameObject* SkillTargetFX = nullptr;  // carries an AssassinKill
  void MergeSkill() override;
  void OnCloned(const CloneMap& map) override;
};

class Captain : public MergeSkillHero {
 public:
  QV_CLONEABLE(Captain)
  std::string SkillAudioFX;
  void MergeSkill() override;
};

class Doctor : public MergeSkillHero {
 public:
  QV_CLONEABLE(Doctor)
  std::string SkillAudioFX;
  void MergeSkill() override;
};

class Solicitor : public MergeSkillHero {
 public:
  QV_CLONEABLE(Solicitor)
  std::string SkillAudioFX;
  void MergeSkill() override;
};

class Navigator : public MergeSkillHero {
 public:
  QV_CLONEABLE(Navigator)
  GameObject* SkillTargetFX = nullptr;
  std::string SkillAudioFX;
  void MergeSkill() override;
  void OnCloned(const CloneMap& map) override;
};

class FortuneTeller : public MergeSkillHero {
 public:
  QV_CLONEABLE(FortuneTeller)
  GameObject* SkillTargetFX = nullptr;
  std::string SkillAudioFX;
  int splashRange = 2;  // radius of the blast
  void MergeSkill() override;
  void OnCloned(const CloneMap& map) override;
};

class Tactician : public MergeSkillHero {
 public:
  QV_CLONEABLE(Tactician)
  GameObject* SkillTargetFX = nullptr;  // carries a label: the damage followed by "!"
  GameObject* SkillFieldFX = nullptr;
  std::string SkillAudioFX;
  void MergeSkill() override;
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
