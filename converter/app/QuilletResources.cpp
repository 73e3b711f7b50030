/*
 * Builds one resource library from the compiled-in data on first use and serves both the dialog
 * resources and the version text from it.
 */
#include "converter/app/QuilletResources.h"

#include "platform/resource/ResData.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

const ResData* QuilletResourceData();

namespace {

const platform::resource::ResourceLibrary& library()
{
    static const auto resources =
        platform::resource::ResourceLibrary::fromData(*QuilletResourceData(), QStringLiteral("Quillet"));
    return *resources;
}

}  // namespace

platform::ui::ResourceSource& QuilletResources()
{
    // library() finishes its own static first, so the library outlives this wrapper at exit.
    static platform::ui::LibraryResources resources(library());
    return resources;
}

QString QuilletVersion()
{
    return library().version().value(QStringLiteral("ProductVersion"));
}
