/*
 * Carries out the underlay operations that change the document at once. Each checks its
 * preconditions, then gets a file, a scan or the user's consent, and touches the underlay only
 * after that. Pictures from a file and from the scanner meet in ShowNewPicture, while a DXF
 * drawing goes through the services and gets no tint. A true result means the operation ran to its
 * end.
 */
#include "palettes/UnderlayActions.h"

#include "palettes/PaletteServices.h"

#include "core/CImage.h"
#include "document/CCorbelDoc.h"
#include "elements/raster/skRaster.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"

#include <QFileInfo>


namespace {

constexpr unsigned kFileFilter = 36817, kDialogTitle = 38351, kEraseQuestion = 38284;
constexpr unsigned kNoScanner = 33417, kScannerUnavailable = 33418;
constexpr COLORREF kUnderlayTint = 0xC66666;
constexpr std::int32_t kUnderlayLayer = 0;

bool HasUnderlayObjects(const skPrimitiveList& list)
{
    return list.HasCategoryZeroObject() != 0;
}

bool HasPicture(const CCorbelDoc& doc)
{
    return doc.GetRaster() && doc.GetRaster()->HasPicture();
}

// A new underlay picture: tinted, the view zoomed to the drawing, the document modified.
void ShowNewPicture(CCorbelDoc& doc, IPaletteServices& services)
{
    // Callers must have checked that the document has a raster; it is used here without a test.
    doc.GetRaster()->Colorize(kUnderlayTint);
    services.ZoomAll();
    doc.SetModifiedFlag(true);
    services.UpdateAllViews();
}

} // namespace

namespace UnderlayActions {

bool LoadFile(CCorbelDoc& doc, IPaletteServices& services, QString& lastFolder)
{
    skRaster* raster = doc.GetRaster();
    if (!raster)
        return false;
    CTSFileDialog dialog(true, QStringLiteral("bmp"), QString(), platform::ui::LoadString(kFileFilter),
                         services.GetMainWindow());
    dialog.m_request.title = platform::ui::LoadString(kDialogTitle);
    dialog.m_request.keptFolder = &lastFolder;
    dialog.m_request.mustExist = true;
    if (!dialog.DoModal())
        return false;
    const QString path = dialog.GetPathName();
    // Lower-casing lets "PLAN.DXF" take the drawing path too; every other suffix is tried as a
    // bitmap.
    if (QFileInfo(path).suffix().toLower() == QStringLiteral("dxf")) {
        if (!services.ImportDxfUnderlay(path))
            return false;
        services.ZoomAll();
        services.UpdateAllViews();
        return true;
    }
    if (!raster->LoadBitmapFile(path))
        return false;
    ShowNewPicture(doc, services);
    return true;
}

bool Scan(CCorbelDoc& doc, IPaletteServices& services)
{
    skRaster* raster = doc.GetRaster();
    if (!raster)
        return false;
    CDib2 dib;
    // LoadFromSource reports through stage how far it got. Stages 0 and 1 have a message; with any
    // other value a scan without a picture ends silently.
    int stage = -1;
    services.EnableMainWindow(false);
    const int scanned = dib.LoadFromSource(services.GetMainWindow(), stage);
    // Enabled again before the result is looked at, so that no return below, nor a message box,
    // leaves the main window disabled.
    services.EnableMainWindow(true);
    if (!scanned) {
        if (stage == 0)
            AfxMessageBox(kNoScanner);
        else if (stage == 1)
            AfxMessageBox(kScannerUnavailable);
        return false;
    }
    // Taking the picture replaces the whole underlay, placement included; the underlay is
    // touched only once a picture came, so a cancelled or failed scan keeps it.
    platform::image::BITMAPINFOHEADER header;
    // The header is parsed first, and the raster is handed the pixel data only if that succeeds.
    if (!header.Read(QByteArrayView(dib.GetHeader(0), dib.GetHeaderSize(0)))
        || !raster->SetFromDib(header, QByteArrayView(dib.GetBits(0), dib.GetBitsSize(0))))
        return false;
    ShowNewPicture(doc, services);
    return true;
}

bool Erase(CCorbelDoc& doc, IPaletteServices& services)
{
    skPrimitiveList* list = doc.GetPrimitiveList();
    if (!list || (!HasPicture(doc) && !HasUnderlayObjects(*list)))
        return false;
    if (AfxMessageBox(kEraseQuestion, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) != platform::ui::IDYES)
        return false;
    // Opened after the question, so a "no" adds no undo step, and before the deletion, so the
    // objects fall into the new one.
    list->NextStep();
    // Asked again because an underlay may consist of drawing objects alone, with no picture or
    // even no raster to clear.
    if (HasPicture(doc))
        doc.GetRaster()->Clear(); // the picture does not come back with an undo
    list->DeleteLayerObjects(kUnderlayLayer, nullptr);
    services.SetSelectMode();
    services.AnnounceSelectMode();
    // The display categories came with imported drawings, which went with the underlay.
    doc.GetCategories().Clear();
    doc.SetModifiedFlag(true);
    services.UpdateAllViews();
    return true;
}

} // namespace UnderlayActions
