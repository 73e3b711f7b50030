/*
 * Holds one process-wide pointer to the current resource module; installing another returns the
 * old one for later restoring.
 */
#include "platform/ui/ResourceSource.h"

namespace platform::ui {

namespace {
ResourceSource* g_source = nullptr;
}

ResourceSource* currentResourceSource()
{
    return g_source;
}

ResourceSource* setResourceSource(ResourceSource* source)
{
    ResourceSource* previous = g_source;
    g_source = source;
    return previous;
}

}  // namespace platform::ui
