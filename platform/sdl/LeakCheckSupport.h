#pragma once
// Builds with AddressSanitizer: keeps every shared library loaded so far mapped until the process ends.
//
// SDL unloads the graphics and audio drivers it opened (libEGL, the Mesa driver, ...) when it shuts
// down. The memory those drivers still hold is then pointed at only from globals that are gone with
// them, and the leak check at exit reports it as leaked ("<unknown module>" stacks), failing every
// windowed run. Pinned, the drivers stay mapped and are scanned like any other library, so what they
// keep is reachable again while a leak of our own is still reported. Does nothing in other builds.
//
//   KeepLibrariesLoadedForLeakCheck();   // once, before the window and the audio are shut down
namespace qv {

void KeepLibrariesLoadedForLeakCheck();

}  // namespace qv
