/*
 * Works out a sprite's drawn size and steps AlphaFade, which turns elapsed time into an alpha and
 * writes it to whichever drawable components the object has.
 */
#include "platform/ui/SpriteRenderer.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteLibrary.h"

namespace qv {

Vector2 SpriteRenderer::BaseSize() const {
  if (size.x > 0 && size.y > 0) return size;
  if (auto* info = SpriteLibrary::Find(sprite)) return info->WorldSize();
  return {};
}

void AlphaFade::Update() {
  float dt = realtime ? Time::unscaledDeltaTime() : Time::deltaTime();
  elapsed_ += dt;
  // With delay 1 and duration 2, t is 0.5 when 2 seconds have elapsed; a duration of zero or less
  // gives 1 at once.
  float t = duration > 0 ? std::clamp((elapsed_ - delay) / duration, 0.f, 1.f) : 1.f;
  if (elapsed_ >= delay) transform().localPosition += Vector3(riseSpeed * dt);
  Apply(from + (to - from) * t);
  // The delay test keeps an object with zero duration alive until its delay has passed.
  if (t >= 1 && elapsed_ >= delay && destroyOnEnd) {
    destroyOnEnd = false;
    Destroy(gameObject());
  }
}

void AlphaFade::Apply(float a) {
  if (auto* s = GetComponent<SpriteRenderer>()) s->color.a = a;
  if (auto* w = GetComponent<WorldText>()) w->color.a = a;
  if (auto* g = GetComponent<Graphic>()) g->color.a = a;
  if (auto* c = GetComponent<CanvasGroup>()) c->alpha = a;
}

}  // namespace qv
