#pragma once
// The resource library Res (libRes.so), loaded from a folder with dlopen, and typed access to
// its resources by number. The program installs one library at start-up as the current one.

#include "platform/resource/ResourceTypes.h"

#include <memory>
#include <stdexcept>

struct ResData;

namespace platform::resource {

// Loading failed: the library is missing, is not a resource library, or its data is broken.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ResourceLibrary {
public:
    // The file name of the library, as it lies beside the program.
    static const char* fileName();  // "libRes.so"

    // Loads libRes.so from `folder` (the folder of the running executable when empty).
    // Throws ResourceError; a missing library gives "[ libRes.so ] Not Found".
    static std::unique_ptr<ResourceLibrary> load(const QString& folder = QString());

    // The records a module compiled into itself (resgen.py --function); `name` stands in
    // messages where a library's path would. Throws ResourceError when they are broken.
    static std::unique_ptr<ResourceLibrary> fromData(const ResData& data, const QString& name);

    ~ResourceLibrary();
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    QString path() const;
    int localeId() const;  // GetLocaleID(): 1041

    QString string(ResourceId id) const;  // empty when the number has no string
    bool hasString(ResourceId id) const;
    const Menu* menu(ResourceId id) const;
    const AcceleratorTable* accelerators(ResourceId id) const;
    const DialogTemplate* dialog(ResourceId id) const;
    const Toolbar* toolbar(ResourceId id) const;
    const Picture* picture(PictureKind kind, ResourceId id) const;
    const VersionInfo& version() const;

    // Every number of one kind, ascending.
    std::vector<ResourceId> stringIds() const;
    std::vector<ResourceId> menuIds() const;
    std::vector<ResourceId> dialogIds() const;

private:
    struct Data;
    explicit ResourceLibrary(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d;
};

// The process-wide current resource library, installed once at start-up.
ResourceLibrary* currentResources();
// Installs `library` as current and returns the previous one (which the caller keeps).
std::unique_ptr<ResourceLibrary> setCurrentResources(std::unique_ptr<ResourceLibrary> library);
// Drops the current library (tests).
void resetCurrentResources();

// Shorthands on the current library: an empty text or null when none is installed.
QString loadString(ResourceId id);

}  // namespace platform::resource
