// The one resource library the program installs at start-up.
#include "platform/resource/ResourceLibrary.h"

namespace platform::resource {

namespace {
std::unique_ptr<ResourceLibrary>& current()
{
    // Built on the first call, so code that runs during static initialisation can already use it.
    static std::unique_ptr<ResourceLibrary> library;
    return library;
}
}  // namespace

ResourceLibrary* currentResources()
{
    return current().get();
}

std::unique_ptr<ResourceLibrary> setCurrentResources(std::unique_ptr<ResourceLibrary> library)
{
    // After the swap the parameter holds the former library, or null; pointers obtained from it
    // last only as long as the caller keeps it.
    std::swap(current(), library);
    return library;
}

void resetCurrentResources()
{
    current().reset();
}

QString loadString(ResourceId id)
{
    const ResourceLibrary* library = currentResources();
    return library ? library->string(id) : QString();
}

}  // namespace platform::resource
