#pragma once
// Icons of the menu frame's buttons, registered with the sprite library on first use.
namespace qv {

inline constexpr const char* kMailIcon = "Icon-Mail";
inline constexpr const char* kSettingsIcon = "Icon-Settings";

void RegisterMenuIcons();

}  // namespace qv
