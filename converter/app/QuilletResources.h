// Quillet's own resources (Quillet.txt, compiled into it).
#pragma once

#include <QString>

namespace platform::ui {
class ResourceSource;
}

// The resources as a resource module, made on first use.
platform::ui::ResourceSource& QuilletResources();
// The product version of the program's own version resource; empty without one.
QString QuilletVersion();
