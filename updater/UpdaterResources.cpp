/*
 * Wraps the compiled-in resource data in a library and hands out a single resource source built on
 * it.
 */
#include "updater/UpdaterResources.h"

#include "platform/resource/ResData.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

const ResData *CbupdResourceData();

namespace updater {

platform::ui::ResourceSource &UpdaterResources()
{
    // Function statics are destroyed in reverse order, so the library outlives the source made
    // from it.
    static const auto library = platform::resource::ResourceLibrary::fromData(*CbupdResourceData(),
                                                                              QStringLiteral("CBUPD"));
    static platform::ui::LibraryResources resources(*library);
    return resources;
}

} // namespace updater
