// The taking of parts that a dropped link brought into the application's extraction folder.
#include "palettes/CTitledPicsWnd.h"
#include "palettes/PaletteServices.h"
#include "palettes/skThumbnailPalette.h"

#include "parts/folders/skFolder.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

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
    const bool toFavorites = !m_keepCurrentFolder || IsSearchListShown();
    QString destination;
    if (toFavorites) {
        skFolder* tree = GetFolderTree();
        if (!tree)
            return;
        QString favorites = tree->GetPath() + QLatin1Char('\\');
        const bool existed = QFileInfo::exists(platform::paths::toFileSystemPath(favorites + QStringLiteral("FAVORITE")));
        EnsureFavoriteFolder(favorites);
        destination = platform::paths::toFileSystemPath(favorites);
        // A favourites folder made just now joins the folder lists.
        if (!existed) {
            ForgetFolderTree();
            FillFolderCombos();
        }
    } else {
        destination = GetCurrentFolderPath();
    }
    if (destination.isEmpty())
        return;
    QString first;
    QStringList notMoved;
    const int moved = services.TakeExtractedParts(destination, first, notMoved);
    if (toFavorites)
        SelectFavoriteFolder();
    if (moved > 0) {
        RefillAfterChange();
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
