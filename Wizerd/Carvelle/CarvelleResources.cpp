/*
 * Builds the wizard's resource module from the compiled-in data on the first call; later calls
 * return the same static object, which lasts until the program ends.
 */
#include "Wizerd/Carvelle/CarvelleResources.h"

#include "platform/resource/ResData.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

const ResData *CarvelleResourceData();

namespace carvelle {

platform::ui::ResourceSource &CarvelleResources()
{
    static const auto library =
        platform::resource::ResourceLibrary::fromData(*CarvelleResourceData(), QStringLiteral("Carvelle"));
    static platform::ui::LibraryResources resources(*library);
    return resources;
}

} // namespace carvelle
