// The taking of parts that a dropped link brought into the application's extraction folder.
#include "palettes/CTitledPicsWnd.h"
#include "palettes/OncePerRunMessages.h"
#include "palettes/PaletteHost.h"
#include "palettes/PaletteServices.h"
#include "palettes/PaletteText.h"
#include "palettes/skLayoutPalette.h"
#include "palettes/skThumbnailPalette.h"

#include "core/ExtractedPartLayer.h"
#include "core/ModelServices.h"

#include "parts/folders/skFolder.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

namespace {

// Where downloaded parts were filed, each said once in a run.
constexpr unsigned kDoorsFiledString = 38454;
constexpr unsigned kPartsFiledString = 38458;
constexpr unsigned kIslandForwardedString = 38463;

} // namespace

void skThumbnailPalette::OnDownloadStored()
{
    HidePropertyWindow();
    // The palette of the current work step takes the parts unless their kind calls for the
    // door and window layer or the parts layer.
    IPartFileHost* host = ModelServices::PartFileHost();
    IStepPalette* current = host ? host->GetActiveStepPalette() : this;
    int switched = 0;
    IStepPalette* chosen = SwitchLayerForExtractedPart(current, switched);
    RouteDownload(dynamic_cast<skThumbnailPalette*>(chosen), switched != 0);
}

void skThumbnailPalette::RouteDownload(skThumbnailPalette* target, bool switched)
{
    if (!target || !target->AcceptsDownloads())
        return;
    IPaletteServices& services = Services();
    if (target->GetPaletteKind() == Kind::WindowPro2) {
        if (!switched) {
            target->TakeDownloadedPartsHere();
            return;
        }
        target->TakeDownloadedParts();
        OncePerRunMessages::Show(kDoorsFiledString, window());
        return;
    }
    if (qobject_cast<skLayoutPalette*>(this)) {
        // The island patterns take no parts: the parts palette files them.
        services.DeselectAll();
        services.UpdateAllViews();
        if (skThumbnailPalette* parts = services.GetPartsPalette(); parts && parts != this) {
            parts->m_downloadForwarded = true;
            parts->OnDownloadStored();
        }
        return;
    }
    if (m_downloadForwarded) {
        TakeDownloadedParts();
        m_downloadForwarded = false;
        OncePerRunMessages::Show(kIslandForwardedString, window());
    } else if (!switched) {
        TakeDownloadedPartsHere();
    } else {
        services.DeselectAll();
        services.UpdateAllViews();
        if (skThumbnailPalette* parts = services.GetPartsPalette())
            parts->TakeDownloadedParts();
        const QString layer = m_host.GetLayerName(skLayoutPalette::kSinglePartsLayer);
        OncePerRunMessages::Show(kPartsFiledString, FormatTableString(kPartsFiledString, {layer}), window());
    }
}

void skThumbnailPalette::TakeDownloadedPartsHere()
{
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
