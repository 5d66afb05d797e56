#pragma once
// Recycled memory for the engine's many small objects (game objects and components).
//
// Projectiles and effects are cloned and removed by the dozen every step; their blocks wait in lists by
// size, one set per thread, and are handed out again, so a clone or a removal mostly skips the general
// allocator. Blocks above 1 KiB, and every block in sanitizer builds (which must see each object's
// lifetime), go straight to the general allocator.
#include <cstddef>

namespace qv::blocks {

void* Allocate(std::size_t size);
// `size` is the size given to Allocate (the dynamic type's size, as sized delete passes it).
void Release(void* p, std::size_t size) noexcept;
// False in sanitizer builds, where every block goes to the general allocator.
bool Recycling();

}  // namespace qv::blocks
