#pragma once
// Carvelle's own resources (Carvelle.txt, compiled into it).

namespace platform::ui {
class ResourceSource;
}

namespace carvelle {

// The resources as a resource module, made on first use.
platform::ui::ResourceSource &CarvelleResources();

} // namespace carvelle
