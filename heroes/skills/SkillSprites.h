#pragma once
// The pictures of the skill effects, drawn in code and registered under clear names:
//
//   "SkillFX-Burst"     a star burst (a skill going off on a hero)
//   "SkillFX-Ring"      a ring (blasts, fields, the wave of a raise)
//   "SkillFX-Shield"    a shield (the Knight's)
//   "SkillFX-Crosshair" a target mark (Sniper, General, Assassin)
//   "SkillFX-Bolt"      a lightning bolt (energy gained)
//   "SkillFX-Plus"      a plus (health healed)
//   "SkillFX-Chevron"   upward chevrons (attack speed)
//   "SkillFX-Slash"     a blade stroke (Swordsman, Lord)
//   "SkillFX-Stars"     circling stars (stuns)
//   "SkillFX-Barrier"   a wooden barrier (the Carpenter's obstacle)
//   "SkillFX-Arrow"     an upward arrow (a block number raised or swapped)
//   "SkillFX-Skull"     a skull (executions)
//   "SkillFX-Static"    crackling static (a disruption)
//   "SkillFX-Cross"     a red cross (a failed gamble)
//
// RegisterSkillSprites() may be called any number of times; the first call registers them.
namespace qv {

void RegisterSkillSprites();

}  // namespace qv
