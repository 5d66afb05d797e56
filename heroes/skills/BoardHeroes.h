#pragma once
// Heroes that change the numbers and blocks of a board or reach across to the other side. All act when
// a merge completes on their block (after the base growth, while skills are allowed), except the
// Statesman, which turns legendary at its own number whether or not skills are allowed.
//
//   own board     Architect (empty blocks), Diplomat (swaps a 2 for the opponent's 4), Pioneer (jumps
//                 above the highest other block, whose hero dies), Revolutionary (raises every block,
//                 then leaves), Spokesman (raises blocks of 2), Statesman (becomes a random legend)
//   other board   Controller (locks its moves), Spy (stops its heroes firing), Sniper (marks a hero for
//                 death), Conqueror (sends an extra enemy down its lane)
//
// On the opponent's board the same rules run with the sides exchanged.
#include <memory>
#include <string>

#include "heroes/Hero.h"
#include "platform/engine/Task.h"

namespace qv {

class Architect : public Hero {
 public:
  QV_CLONEABLE(Architect)
  GameObject* SkillTargetFX = nullptr;
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
};

class Diplomat : public Hero {
 public:
  QV_CLONEABLE(Diplomat)
  GameObject* SkillTargetFX = nullptr;
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
  // Swaps the first opposing block of 4 with the first own block of 2.
  void Negotiate();
};

class Pioneer : public Hero {
 public:
  QV_CLONEABLE(Pioneer)
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
};

class Revolutionary : public Hero {
 public:
  QV_CLONEABLE(Revolutionary)
  GameObject* SkillTargetFX = nullptr;
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
  // Dies one second after its raise; removed earlier, it never runs.
  Task Disappear();

 private:
  TaskHandle disappear_;
};

class Spokesman : public Hero {
 public:
  QV_CLONEABLE(Spokesman)
  GameObject* SkillTargetFX = nullptr;
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
};

class Statesman : public Hero {
 public:
  QV_CLONEABLE(Statesman)
  // The definition of the legend this Statesman became. Every transformation makes a record of its own:
  // a record shared through the template would turn earlier legends (of either board) into the latest
  // one's hero and level.
  std::shared_ptr<HeroData> skillData = std::make_shared<HeroData>();
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
  void BecomeLegend();
};

class Controller : public Hero {
 public:
  QV_CLONEABLE(Controller)
  std::string SkillAudioFX;
  GameObject* SkillTargetFX_H = nullptr;   // one line locked
  GameObject* SkillTargetFX_VH = nullptr;  // both lines locked
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
};

class Spy : public Hero {
 public:
  QV_CLONEABLE(Spy)
  GameObject* SkillTargetFX = nullptr;  // carries a SpyDisruption
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
  void StopAllblocks();
};

class Sniper : public Hero {
 public:
  QV_CLONEABLE(Sniper)
  GameObject* SkillTargetFX = nullptr;  // carries a SniperShot
  Ref<Hero> SkillTarget;                // the opposing hero last marked
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
};

class Conqueror : public Hero {
 public:
  QV_CLONEABLE(Conqueror)
  // The weak and the strong enemy it sends. When a template is missing the opposing lane's own common
  // enemy (weak) or boss (strong) template stands in.
  GameObject* VanguardEnemy = nullptr;
  GameObject* GeneralEnemy = nullptr;
  std::string SkillAudioFX;
  void UpdateHero(int newNumber) override;
  void OnCloned(const CloneMap& map) override;
};

// On a hero: its attack timer stands still for `skillValue` seconds.
class SpyDisruption : public Component {
 public:
  QV_CLONEABLE(SpyDisruption)
  float skillValue = 1;
  void OnEnable() override;

 private:
  Task Disrupt();
};

// On a hero: after `time` the hero dies. Goes with the hero.
class SniperShot : public Component {
 public:
  QV_CLONEABLE(SniperShot)
  float time = 0.5f;
  void OnEnable() override;

 private:
  Task Shot();
};

}  // namespace qv
