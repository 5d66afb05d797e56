/*
 * Loads the balance settings when the single instance wakes, unless they were given, and publishes
 * them through BattleHooks; only that instance withdraws the hook when destroyed.
 */
#include "battle/BalanceAdjuster.h"

#include "battle/BattleHooks.h"

namespace qv {

void BalanceAdjuster::Awake() {
  if (!ClaimInstance()) return;
  if (!bSettingsGiven) settings = BalanceSettings::LoadDefault();
  Ref<BalanceAdjuster> self(this);
  BattleHooks::Get().balance = [self]() -> const BalanceSettings& {
    static const BalanceSettings kDefaults;
    return self ? self->settings : kDefaults;
  };
}

void BalanceAdjuster::OnDestroy() {
  if (Instance() == this) BattleHooks::Get().balance = nullptr;
}

}  // namespace qv
