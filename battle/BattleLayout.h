#pragma once
// Where things stand on one side of a battle, relative to that side's root.
//
// Both sides use this same local layout; only the roots differ. Every rule that speaks of a position
// (the front-enemy bearing from (0, -10, 0), circle queries, distances, the block anchors) works in the
// side's local frame, so the two lanes never see each other.
//
//          corner 1 (-6.1, 6.1) ------------- corner 2 (6.1, 6.1)
//               |      . . . .   row 3               |
//               |      . . . .                       |
//               |      . . . .                       |
//               |      . . . .   row 0               |
//   spawn = corner 0 (-6.1, -6.1)          base = corner 3 (6.1, -6.1)
//
//                         bearing point (0, -10)
//
// Enemies walk up from the spawn point, across the top and down to the base: three sides of a square of
// edge 12.2 around the board. The bearing point lies below the middle of the square, so the bearing angle
// grows steadily along the whole path (the hero's "front enemy" is the one farthest along).
#include <array>

#include "platform/engine/Math.h"

namespace qv::layout {

inline constexpr float kPathEdge = 12.2f;
inline constexpr float kHalfEdge = kPathEdge / 2;

// Cell pitch of the board and the block size drawn inside it.
inline constexpr float kCellPitch = 2.4f;
inline constexpr float kBlockSize = 2.2f;

// Local position of the anchor of cell (x, y): column x from the left, row y from the bottom.
constexpr Vector3 CellPosition(int x, int y) {
  return {(static_cast<float>(x) - 1.5f) * kCellPitch, (static_cast<float>(y) - 1.5f) * kCellPitch, 0.0f};
}

inline constexpr Vector3 kSpawnPoint{-kHalfEdge, -kHalfEdge, 0.0f};
inline constexpr std::array<Vector3, 4> kPathCorners = {
    kSpawnPoint,
    Vector3{-kHalfEdge, kHalfEdge, 0.0f},
    Vector3{kHalfEdge, kHalfEdge, 0.0f},
    Vector3{kHalfEdge, -kHalfEdge, 0.0f},
};
inline constexpr Vector3 kBasePosition = kPathCorners[3];
inline constexpr Vector3 kBearingPoint{0.0f, -10.0f, 0.0f};

// The energy label and the sacrifice control sit below the board, inside the square.
inline constexpr Vector3 kEnergyLabel{-2.4f, -5.2f, 0.0f};
inline constexpr Vector3 kSacrificeControl{2.4f, -5.2f, 0.0f};
// A hero stands on its block, drawn slightly in front of it.
inline constexpr Vector3 kHeroSlot{0.0f, 0.0f, -0.1f};

// World positions of the two roots: 100 units apart, far beyond any collider or circle query of a lane.
inline constexpr Vector3 kPlayerRoot{-50.0f, 0.0f, 0.0f};
inline constexpr Vector3 kOpponentRoot{50.0f, 0.0f, 0.0f};

}  // namespace qv::layout
