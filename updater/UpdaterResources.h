#pragma once
// CBUPD's own resources (CBUPD.txt, compiled into it).

namespace platform::ui {
class ResourceSource;
}

namespace updater {

// The resources as a resource module, made on first use.
platform::ui::ResourceSource &UpdaterResources();

} // namespace updater
