#pragma once
// The one 3D engine the wizard's pages draw with: the real engine, or the one a
// test installs.

namespace platform::engine3d {
class IEngine3D;
}

namespace carvelle {

platform::engine3d::IEngine3D &WizardEngine();
// Installs `engine` (not owned); null goes back to the real engine.
void SetWizardEngine(platform::engine3d::IEngine3D *engine);

// The engine's temporary files of a run: their prefix at start, removed at the end, when the
// real engine is let go too.
void BeginWizardEngine();
void EndWizardEngine();

} // namespace carvelle
