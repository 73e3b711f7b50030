#pragma once
// Where the window layer takes its strings, menus, accelerator tables, dialog templates, tool bars
// and pictures from: the current resource module. The program installs the loaded resource library;
// a helper program or a test installs its own records.

#include "platform/resource/ResourceTypes.h"

#include <QString>

namespace platform::ui {

using resource::ResourceId;

class ResourceSource {
public:
    virtual ~ResourceSource() = default;
    virtual QString string(ResourceId id) const = 0;  // empty when the number has no string
    virtual const resource::Menu* menu(ResourceId id) const = 0;
    virtual const resource::AcceleratorTable* accelerators(ResourceId id) const = 0;
    virtual const resource::DialogTemplate* dialog(ResourceId id) const = 0;
    virtual const resource::Toolbar* toolbar(ResourceId id) const = 0;
    virtual const resource::Picture* picture(resource::PictureKind kind, ResourceId id) const = 0;
};

// The current module, or null. Not owned.
ResourceSource* currentResourceSource();
// Installs `source` (may be null) and returns the previous one.
ResourceSource* setResourceSource(ResourceSource* source);

}  // namespace platform::ui
