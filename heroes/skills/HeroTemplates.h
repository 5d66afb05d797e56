#pragma once
// The battle templates of the heroes: the inactive object a hero is created from, carrying its behaviour
// class, its projectile template and the effect templates of its skill.
//
//   BuildHeroTemplate(record, parent)   one template, named after the record's `heroObject`
//   BuildHeroTemplates(list, parent)    templates for every record of a list, under an inactive holder
//                                       named "HeroTemplates"
//   FindHeroTemplate(holder, record)    the template of a record (by `heroObject`), or nullptr; install it
//                                       as BattleHooks::heroTemplate so boards and skills find it
//   ConfigureSkillLayers()              the lanes' combat layers, plus skill areas ("SkillArea": obstacles,
//                                       shields) that projectiles pass through and enemies touch
//
// Every template looks like this (all inactive):
//   <heroObject>        SpriteRenderer(portrait), the behaviour class (its heroData is left for the board
//                       to fill in, so one template serves both sides)
//     Bullet            the projectile class on the layer "Bullet", a trigger collider, its picture
//       BreakFX         the hit effect (fades, removes itself, sounds on the player's side)
//     SkillFX ...       the skill's effects, each a sprite named "SkillFX-<kind>" that fades out
// An effect "created" by a rule is a copy of one of these that removes itself; an effect "switched on"
// is the carried object itself, replayed. Skill sounds are clip names "Skill-<class>".
#include <string>

#include "heroes/HeroData.h"
#include "heroes/HeroesListData.h"
#include "platform/engine/GameObject.h"

namespace qv {

GameObject* BuildHeroTemplate(const HeroData& record, GameObject* parent);
GameObject* BuildHeroTemplates(const HeroesListData& list, GameObject* parent);
const GameObject* FindHeroTemplate(const GameObject* holder, const HeroData& record);
void ConfigureSkillLayers();

inline constexpr const char* kSkillAreaLayer = "SkillArea";

}  // namespace qv
