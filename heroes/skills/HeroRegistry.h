#pragma once
// How a hero record's class names become components: the fifty behaviour classes and the projectile
// classes, by the names the catalogue file uses (heroes/HeroClasses.h lists the same names for the
// loader's checks).
//
//   AddHeroComponent(obj, "Archer")          adds an Archer to `obj`; nullptr (logged) for an unknown name
//   AddBulletComponent(obj, "ArcherBullet")  the same for projectiles
//   HasHeroBehaviour / HasBulletBehaviour    quiet checks
//   RegisteredHeroClasses()                  every registered behaviour name, in catalogue-family order
//
// Main thread only (components are attached to live objects).
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

class Hero;
class Bullet;

Hero* AddHeroComponent(GameObject* obj, std::string_view className);
Bullet* AddBulletComponent(GameObject* obj, std::string_view className);
bool HasHeroBehaviour(std::string_view className);
bool HasBulletBehaviour(std::string_view className);
std::vector<std::string_view> RegisteredHeroClasses();
std::vector<std::string_view> RegisteredBulletClasses();

}  // namespace qv
