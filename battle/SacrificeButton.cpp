/*
 * Keeps the sacrifice control's pressable state and text colour: ChangeState sets both flags,
 * Press passes a tap to HeroesManager only while pressable, and FixedUpdate redraws the pulse
 * while activated.
 */
#include "battle/SacrificeButton.h"

#include <cmath>

#include "battle/HeroesManager.h"
#include "platform/engine/Time.h"

namespace qv {

void SacrificeButton::OnEnable() {
  interactable = false;
  if (BoardText* t = sacrificeText.get()) t->color = kDimText;
}

void SacrificeButton::ChangeState(bool bOn) {
  interactable = bOn;
  bActivated = bOn;
  if (!bOn)
    if (BoardText* t = sacrificeText.get()) t->color = kDimText;
}

void SacrificeButton::Press() {
  if (!interactable) return;
  if (HeroesManager* board = HeroesManager::Instance()) board->Sacrifice();
}

void SacrificeButton::FixedUpdate() {
  if (!bActivated) return;
  if (BoardText* t = sacrificeText.get()) t->color = PulseColor(Time::time());
}

Color SacrificeButton::PulseColor(double t) {
  double phase = std::fmod(t, 1.0);
  // fmod keeps the sign of t, so -0.25 becomes 0.75 here.
  if (phase < 0) phase += 1.0;
  // At t = 0.75 the phase folds back to 0.25; f peaks at 0.5, so the text never gets fully dim.
  const float f = static_cast<float>(phase <= 0.5 ? phase : 1.0 - phase);
  const Color w = Color::White();
  return {w.r + (kDimText.r - w.r) * f, w.g + (kDimText.g - w.g) * f, w.b + (kDimText.b - w.b) * f,
          w.a + (kDimText.a - w.a) * f};
}

}  // namespace qv
