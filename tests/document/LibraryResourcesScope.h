// The built resource library as the source of texts and dialog templates while the scope
// lives, installed both for the window layer and as the library the layers below it read
// (dialog tests load it in SetUp and skip in a tree without it).
#pragma once

#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

#include <QFileInfo>

#include <memory>

namespace doctest {

class LibraryResourcesScope
{
public:
    LibraryResourcesScope() = default;
    LibraryResourcesScope(const LibraryResourcesScope&) = delete;
    LibraryResourcesScope& operator=(const LibraryResourcesScope&) = delete;
    ~LibraryResourcesScope()
    {
        if (!m_resources)
            return;
        platform::ui::setResourceSource(m_previous);
        m_resources.reset();
        platform::resource::setCurrentResources(std::move(m_previousLibrary));
    }
    // False when libRes.so is not built in this tree.
    bool Load()
    {
        if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            return false;
        auto library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
        m_resources = std::make_unique<platform::ui::LibraryResources>(*library);
        m_previousLibrary = platform::resource::setCurrentResources(std::move(library));
        m_previous = platform::ui::setResourceSource(m_resources.get());
        return true;
    }

private:
    std::unique_ptr<platform::ui::LibraryResources> m_resources;
    std::unique_ptr<platform::resource::ResourceLibrary> m_previousLibrary;
    platform::ui::ResourceSource* m_previous = nullptr;
};

} // namespace doctest
