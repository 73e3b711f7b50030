/*
 * Holds the one pointer through which palettes reach the application's services, with a default
 * instance standing in while it is null.
 */
#include "palettes/PaletteServices.h"

#include "palettes/skClassifyPartDialog.h"

#include "platform/ui/MessageBox.h"

QString IPaletteServices::ChooseClassifyFolder(const std::vector<ClassifyTabKind>& kinds, int category,
                                               const int folderIndices[3])
{
    skClassifyPartDialog dialog(kinds, category, folderIndices, GetMainWindow());
    return dialog.DoModal() == platform::ui::IDOK ? dialog.GetSelectedFolderPath() : QString();
}

namespace {

IPaletteServices& Defaults()
{
    static IPaletteServices defaults;
    return defaults;
}

IPaletteServices*& Installed()
{
    static IPaletteServices* installed = nullptr;
    return installed;
}

} // namespace

IPaletteServices& PaletteServices::Get()
{
    return Installed() ? *Installed() : Defaults();
}

// Only the pointer is stored, so the caller keeps ownership and must keep the object alive while
// installed. Passing the returned value back, null included, restores the former state.
IPaletteServices* PaletteServices::Set(IPaletteServices* services)
{
    IPaletteServices* previous = Installed();
    Installed() = services;
    return previous;
}
