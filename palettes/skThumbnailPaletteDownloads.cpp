// The taking of parts that a dropped link brought into the application's extraction folder.
#include "palettes/CTitledPicsWnd.h"
#include "palettes/PaletteServices.h"
#include "palettes/skThumbnailPalette.h"

#include "platform/ui/MessageBox.h"

void skThumbnailPalette::OnDownloadStored()
{
    HidePropertyWindow();
    if (!AcceptsDownloads())
        return;
    // The parts land in the folder shown, kept for the duration.
    const bool keep = m_keepCurrentFolder;
    m_keepCurrentFolder = true;
    TakeDownloadedParts();
    m_keepCurrentFolder = keep;
}

void skThumbnailPalette::TakeDownloadedParts()
{
    IPaletteServices& services = Services();
    if (!m_keepCurrentFolder || IsSearchListShown())
        SelectFavoriteFolder();
    const QString destination = GetCurrentFolderPath();
    if (destination.isEmpty())
        return;
    QString first;
    QStringList notMoved;
    const int moved = services.TakeExtractedParts(destination, first, notMoved);
    if (moved > 0) {
        FillPictures();
        if (SelectByPath(first))
            services.SetCurrentPartFile(first);
    }
    // What could not be moved stays in the extraction folder: the user is told where.
    if (!notMoved.isEmpty())
        platform::ui::ShowMessageBox(window(),
                                     QStringLiteral("次のパーツをフォルダ %1 に移せませんでした。\n%2")
                                         .arg(destination, notMoved.join(u'\n')),
                                     platform::ui::messageBoxCaption(),
                                     platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
}
