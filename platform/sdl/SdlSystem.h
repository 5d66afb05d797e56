#pragma once
// Installs the SDL clipboard and the desktop browser opener behind the system services
// (platform/services/SystemServices.h). The game program calls it once before RunApp; tests never do.
namespace qv {
void InstallDesktopServices();
}  // namespace qv
