#pragma once
// The behaviour classes a hero record may name, and the projectile classes a hero may fire.
//
// The catalogue loader checks every record against these lists so that a typo in the designer file is
// caught at start-up instead of producing a hero that silently does nothing. When a new behaviour class is
// added to the battle code, add its name here as well.
#include <algorithm>
#include <array>
#include <string_view>

namespace qv {

inline constexpr std::array<std::string_view, 50> kHeroClassNames = {
    // Heroes whose skill lives in the projectile, and plain heroes.
    "Cannon", "Farmer", "Hound", "Mutineer", "Sailor", "Warthog", "Civilian", "Vanilla", "EmptyHero",
    // Heroes with their own attack cycle.
    "Archer", "Bugler", "Carpenter", "General", "Grizzly", "Justice", "Lord", "Patrol", "Rifleman",
    "Swordsman", "Turret", "Vanguard", "Vigilante",
    // Support, energy and base heroes.
    "Alchemist", "Engineer", "Chef", "Gambler", "Runner", "Musician", "Soldier", "Trainer", "Tyrant",
    "Savior", "Knight",
    // Heroes that work on the boards.
    "Architect", "Diplomat", "Pioneer", "Revolutionary", "Spokesman", "Statesman", "Controller", "Spy",
    "Sniper", "Conqueror",
    // Heroes that act on the enemies of their lane.
    "Assassin", "Captain", "Doctor", "Solicitor", "Navigator", "FortuneTeller", "Tactician",
};

inline constexpr std::array<std::string_view, 15> kBulletClassNames = {
    "Bullet",          "EmptyBullet",    "CannonBullet",  "FarmerBullet",  "MutineerBullet",
    "HoundBullet",     "SailorBullet",   "WarthogBullet", "ArcherBullet",  "GrizzlyBullet",
    "RiflemanBullet",  "VigilanteBullet", "CarpenterBullet", "JusticeBullet", "LordBullet",
};

constexpr bool IsKnownHeroClass(std::string_view name) {
  return std::find(kHeroClassNames.begin(), kHeroClassNames.end(), name) != kHeroClassNames.end();
}

constexpr bool IsKnownBulletClass(std::string_view name) {
  return std::find(kBulletClassNames.begin(), kBulletClassNames.end(), name) != kBulletClassNames.end();
}

}  // namespace qv
