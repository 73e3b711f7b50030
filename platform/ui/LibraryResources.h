/*
 * Passes each lookup of the window layer straight to the loaded resource library, with no cache or
 * check in between, so code written against ResourceSource need not know where its resources come
 * from.
 */
#pragma once
// The loaded resource library as the window layer's resource module.

#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/ResourceSource.h"

namespace platform::ui {

class LibraryResources : public ResourceSource {
public:
    explicit LibraryResources(const resource::ResourceLibrary& library) : m_library(library) {}

    QString string(ResourceId id) const override { return m_library.string(id); }
    const resource::Menu* menu(ResourceId id) const override { return m_library.menu(id); }
    const resource::AcceleratorTable* accelerators(ResourceId id) const override
    {
        return m_library.accelerators(id);
    }
    const resource::DialogTemplate* dialog(ResourceId id) const override { return m_library.dialog(id); }
    const resource::Toolbar* toolbar(ResourceId id) const override { return m_library.toolbar(id); }
    const resource::Picture* picture(resource::PictureKind kind, ResourceId id) const override
    {
        return m_library.picture(kind, id);
    }

private:
    // Held by reference, not copied: the library must outlive this object.
    const resource::ResourceLibrary& m_library;
};

}  // namespace platform::ui
