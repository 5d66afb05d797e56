#pragma once
// 2D contacts and circle queries.
//
// Index
//   Collider2D        base: layer from the object's `layer`, offset, isTrigger, world bounds
//   CircleCollider2D  radius scaled by the larger of the object's x/y scale
//   BoxCollider2D     axis-aligned box of `size` scaled by the object's scale (rotation ignored)
//   Physics2D         layers by name, the layer matrix, OverlapCircleAll, the contact step
//
// Contacts are computed once per fixed step, after the FixedUpdate pass. For each pair that starts to
// overlap, components of both objects receive OnTriggerEnter (either collider a trigger) or
// OnCollisionEnter; for each trigger pair that stops overlapping, OnTriggerExit. A collider that is
// disabled, deactivated or removed while touching gets no further call and neither does its partner for
// that pair (no exit, and never a call with a dangling collider). Callbacks may destroy or deactivate
// anything; removal happens at the safe point after the step.
//
// The broad phase is a uniform grid rebuilt each step, so hundreds of colliders stay cheap. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

struct Bounds2D {
  float minX, minY, maxX, maxY;
};

class Collider2D : public Component {
 public:
  Vector2 offset{};
  bool isTrigger = false;

  virtual Bounds2D WorldBounds() const = 0;
  virtual bool OverlapsCircle(Vector2 center, float radius) const = 0;
  virtual bool Overlaps(const Collider2D& other) const = 0;
  Vector2 WorldCenter() const;
  int Layer() const { return gameObject()->layer; }

  void OnEnable() override;
  void OnDisable() override;

  // Engine side.
  std::uint32_t id_ = 0;
  int slot_ = -1;
};

class CircleCollider2D : public Collider2D {
 public:
  QV_CLONEABLE(CircleCollider2D)
  float radius = 0.5f;
  float WorldRadius() const;
  Bounds2D WorldBounds() const override;
  bool OverlapsCircle(Vector2 center, float r) const override;
  bool Overlaps(const Collider2D& other) const override;
};

class BoxCollider2D : public Collider2D {
 public:
  QV_CLONEABLE(BoxCollider2D)
  Vector2 size{1, 1};
  Bounds2D WorldBounds() const override;
  bool OverlapsCircle(Vector2 center, float r) const override;
  bool Overlaps(const Collider2D& other) const override;
};

class Physics2D {
 public:
  static constexpr int kMaxLayers = 32;
  // Layer index for a name; unknown names are added (up to 32) so scenes can name their own layers.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  static int GetMask(std::initializer_list<const char*> names);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Every collider on the masked layers that touches the circle; an object with two such colliders
  // appears twice. Order: by creation of the colliders.
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = -1);
  static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = -1);

  static size_t ColliderCount();
  static size_t ContactCount();
  // Runs the contact step now (the world does this after each fixed step).
  static void Step();
  static void Reset();
};

}  // namespace qv
