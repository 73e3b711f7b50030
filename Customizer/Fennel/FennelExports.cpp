// The callbacks the host binds by name, one a customizer event. Each does nothing while the
// plug-in has no host API.

#include "FennelAdapters.h"
#include "FennelApp.h"
#include "FennelLayers.h"
#include "FennelPartsTable.h"
#include "FennelTableWindow.h"
#include "FennelSettings.h"

#include "app/hostapi/IKVTSApi.h"
#include "platform/resource/ResourceLibrary.h"
#include "reports/table/ITableData.h"

#include <QIcon>
#include <QPixmap>

#include <cstdint>

// C linkage keeps the names unmangled so that the host can find them, and default visibility
// exports them even from a library built with hidden symbols.
#define FENNEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool fennelReady()
{
    // Api() stays null until InitInstance has succeeded, so this one test covers a missing host
    // API and missing resources alike.
    return CFennelApp::Get().Api() != nullptr;
}

std::uint64_t fennelAddress(const void* p)
{
    return std::uint64_t(std::uintptr_t(p));
}

// The texts of event 2, kept while the library is loaded.
struct FennelStrings
{
    QString company = QStringLiteral("KORVATH");
    QString appName;
    QString key = QStringLiteral("Software\\Korvath\\Corbel PRO 3");
    QString product = QStringLiteral("Corbel PRO 3");
    QString tempPrefix = QStringLiteral("~fenneltmp");
    QString clipboard = QStringLiteral("CBPRO3_Native");
};

FennelStrings& fennelStrings()
{
    static FennelStrings strings;
    return strings;
}

// Runs while the library is being loaded, so the plug-in object exists before the host can look up
// an export.
__attribute__((constructor)) void fennelLoaded()
{
    CFennelApp::Get().InitInstance();
}

} // namespace

// Asked by the host right after loading: without a host API the plug-in refuses to start.
FENNEL_EXPORT std::int32_t IsCustomizerReady()
{
    return fennelReady() ? 1 : 0;
}

FENNEL_EXPORT void OnGetAppString(std::uint64_t* company, std::uint64_t* appName, std::uint64_t* key,
                                  std::uint64_t* product, std::uint64_t* tempPrefix)
{
    if (!fennelReady())
        return;
    // The host receives bare addresses, so the texts live in a static object. The name is assigned
    // before its address is taken, as an assignment can replace the buffer.
    FennelStrings& s = fennelStrings();
    s.appName = CFennelApp::Get().AppName();
    *company = fennelAddress(s.company.utf16());
    *appName = fennelAddress(s.appName.utf16());
    *key = fennelAddress(s.key.utf16());
    *product = fennelAddress(s.product.utf16());
    *tempPrefix = fennelAddress(s.tempPrefix.utf16());
}

FENNEL_EXPORT void OnBeforeLoadSettings()
{
    if (fennelReady())
        WriteEditionDefaults(*CFennelApp::Get().Api(), CFennelApp::Get());
}

FENNEL_EXPORT std::int32_t OnAppInit(std::uint64_t mainWindow)
{
    if (!fennelReady())
        return 0;
    CTSMainFrame& frame = CFennelApp::Get().MainFrame();
    // A handle with no widget behind it gives 0, while a window without a menu bar still gives 1.
    if (!frame.Attach(mainWindow))
        return 0;
    if (QWidget* bar = FennelMenuBar(frame.Window())) {
        CTSMainFrame::CleanMenu(bar);
        bar->update();
    }
    return 1;
}

FENNEL_EXPORT std::uint64_t OnGetAppIcon(std::uint64_t bigSlot, std::uint64_t /*smallSlot*/)
{
    if (!fennelReady() || !bigSlot)
        return 0;
    static QIcon icon;
    // A failed load leaves the icon null, so the next call tries again; a loaded icon is reused.
    if (icon.isNull())
        if (const auto* picture = CFennelApp::Get().Resources().picture(platform::resource::PictureKind::Icon, 8014)) {
            QPixmap pixmap;
            if (pixmap.loadFromData(picture->bytes))
                icon.addPixmap(pixmap);
        }
    // Both the slot and the result carry the address of the static QIcon, or 0 when there is none.
    const std::uint64_t address = icon.isNull() ? 0 : fennelAddress(&icon);
    *reinterpret_cast<std::uint64_t*>(std::uintptr_t(bigSlot)) = address;
    return address;
}

FENNEL_EXPORT std::int32_t OnNewDocument()
{
    return 0;
}

// Letting go of the 3D windows is left to OnShow3DView, which does it when a handle is zero.
FENNEL_EXPORT std::int32_t OnClose3DView()
{
    return 0;
}

FENNEL_EXPORT void OnGetPartsThumbNailSize(std::uint64_t /*palette*/, std::int32_t kind, std::int32_t* width,
                                           std::int32_t* height, std::int32_t* /*captionHeight*/,
                                           std::int32_t* titleFlag)
{
    // For these kinds the outputs stay as the caller set them.
    if (!fennelReady() || kind == 3 || kind == 8 || kind == 10)
        return;
    *width = 97;
    *height = 60;
    *titleFlag = 1;
}

FENNEL_EXPORT void OnShow3DView(std::uint64_t frameWindow, std::int32_t viewWindow)
{
    if (!fennelReady())
        return;
    CTS3DFrame& frame = CFennelApp::Get().Frame3D();
    CTS3DView& view = CFennelApp::Get().View3D();
    // A zero in either handle releases both windows.
    if (!frameWindow || !viewWindow) {
        frame.Detach();
        view.Detach();
        return;
    }
    frame.Attach(frameWindow);
    // The handle arrives as a signed 32-bit value. Going through uint32_t prevents sign extension:
    // 0x80000001 would otherwise widen to 0xFFFFFFFF80000001, a different handle.
    view.Attach(std::uint64_t(std::uint32_t(viewWindow)));
    if (QWidget* bar = FennelMenuBar(frame.Window())) {
        CTS3DFrame::CleanMenu(bar);
        bar->update();
    }
}

FENNEL_EXPORT std::uint64_t GetLayerData(std::uint64_t* byteCount)
{
    if (!fennelReady())
        return 0;
    // A reference to static data, so the address stays valid after the return. The count includes
    // the two bytes of the byte-order mark.
    const QByteArray& data = FennelLayerData();
    *byteCount = std::uint64_t(data.size());
    return fennelAddress(data.constData());
}

FENNEL_EXPORT std::uint64_t* GetClipboardFormat(std::uint64_t* name)
{
    if (fennelReady())
        *name = fennelAddress(fennelStrings().clipboard.utf16());
    return name;
}

// --- the fixture-number table ---

namespace {

// The host's table carries its rows as user data, stored by PartsTable::BuildTable, and they are
// cast back to that type here. Null for a zero table or once the user data has been cleared.
PartsTable* partsTableOf(std::uint64_t table)
{
    return table ? static_cast<PartsTable*>(reinterpret_cast<ITableData*>(std::uintptr_t(table))->GetUserData())
                 : nullptr;
}

// Takes the address of the rows themselves, not of the host's table as partsTableOf does. Zero
// becomes null, which the callers test.
PartsTable* partsTableAt(std::uint64_t value)
{
    return reinterpret_cast<PartsTable*>(std::uintptr_t(value));
}

void moveRows(std::uint64_t partsTable, std::int32_t first, std::int32_t last, std::int32_t* result,
              PartsTable::Move move)
{
    PartsTable* table = partsTableAt(partsTable);
    // The result is written only for a refused move; after a successful one, or without rows, it
    // keeps the host's value.
    if (table && !table->MoveRows(move, first, last) && result)
        *result = -1;
}

} // namespace

FENNEL_EXPORT void OnShowPartsTable(std::uint64_t /*window*/, std::int32_t* handled)
{
    if (!fennelReady())
        return;
    *handled = 1;
    // The event is already marked as handled, so it stays so when the layer dialog is cancelled
    // and Show returns false.
    PartsTable::Show(*CFennelApp::Get().Api(), CFennelApp::Get().String(9008));
}

FENNEL_EXPORT void OnCreatePartsTable(std::uint64_t frame, std::int32_t /*grid*/, std::int32_t bar,
                                      std::uint64_t table)
{
    // The bar's handle is widened without sign extension, as in OnShow3DView.
    if (fennelReady())
        CFennelApp::Get().TableWindow().AttachTable(frame, std::uint64_t(std::uint32_t(bar)), partsTableOf(table));
}

FENNEL_EXPORT void OnClosePartsTable(std::uint64_t, std::int32_t, std::int32_t, std::uint64_t table)
{
    PartsTable* rows = partsTableOf(table);
    if (!rows)
        return;
    // The table window is told while the rows still exist. Clearing the user data before the
    // delete makes a repeated close find null instead of freed memory.
    CFennelApp::Get().TableWindow().Forget(rows);
    reinterpret_cast<ITableData*>(std::uintptr_t(table))->SetUserData(nullptr);
    delete rows;
}

// For all four moves, first and last are grid rows, and grid row 3 is the first row of parts.
FENNEL_EXPORT void OnPartsTableRowUp(std::uint64_t, std::uint64_t rows, std::uint64_t, std::uint64_t, std::int32_t first,
                                     std::int32_t last, std::int32_t* result)
{
    moveRows(rows, first, last, result, PartsTable::Up);
}

FENNEL_EXPORT void OnPartsTableRowDown(std::uint64_t, std::uint64_t rows, std::uint64_t, std::uint64_t,
                                       std::int32_t first, std::int32_t last, std::int32_t* result)
{
    moveRows(rows, first, last, result, PartsTable::Down);
}

FENNEL_EXPORT void OnPartsTableRowTop(std::uint64_t, std::uint64_t rows, std::uint64_t, std::uint64_t,
                                      std::int32_t first, std::int32_t last, std::int32_t* result)
{
    moveRows(rows, first, last, result, PartsTable::Top);
}

FENNEL_EXPORT void OnPartsTableRowBottom(std::uint64_t, std::uint64_t rows, std::uint64_t, std::uint64_t,
                                         std::int32_t first, std::int32_t last, std::int32_t* result)
{
    moveRows(rows, first, last, result, PartsTable::Bottom);
}

FENNEL_EXPORT void OnPartsTableInitGrid(std::uint64_t, std::uint64_t rows, std::uint64_t grid, std::uint64_t)
{
    PartsTable* table = partsTableAt(rows);
    if (fennelReady() && table && grid && (table->kind == 1 || table->kind == 2))
        CFennelApp::Get().Api()->SetGridFlag(reinterpret_cast<void*>(std::uintptr_t(grid)), 1, 1);
}

FENNEL_EXPORT void OnPartsTableChanged(std::uint64_t, std::uint64_t rows, std::uint64_t grid, std::uint64_t table)
{
    PartsTable* partsTable = partsTableAt(rows);
    // Numbers follow the row order, so this is where they catch up after a move.
    if (partsTable && grid && table && partsTable->kind == 0)
        partsTable->Renumber(reinterpret_cast<ITableData*>(std::uintptr_t(table)), reinterpret_cast<void*>(std::uintptr_t(grid)));
}

FENNEL_EXPORT void OnPartsTableCellClick(std::uint64_t, std::uint64_t rows, std::uint64_t grid, std::uint64_t table,
                                         std::int32_t gridRow, std::int32_t gridColumn, std::int32_t /*state*/,
                                         std::int32_t* /*answer*/)
{
    // The grid may be zero, in which case CellClick updates the table alone. Its result is not
    // passed on, and the answer keeps the host's value.
    if (PartsTable* partsTable = partsTableAt(rows); partsTable && table)
        partsTable->CellClick(reinterpret_cast<ITableData*>(std::uintptr_t(table)), reinterpret_cast<void*>(std::uintptr_t(grid)),
                              gridRow, gridColumn);
}

FENNEL_EXPORT void OnPartsTableApplyPlain(std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t)
{
    if (fennelReady())
        CFennelApp::Get().TableWindow().ApplyCurrent();
}

FENNEL_EXPORT std::int32_t OnCustomizerMenuUpdateCommand(std::uint64_t, std::int32_t command, std::int32_t*,
                                                         std::uint64_t table)
{
    if (std::uint32_t(command) != PartsTable::kApplyCommand)
        return 1;
    // The result is 0 only for the apply command on a table whose changes have all been applied; a
    // table without rows gives 1.
    const PartsTable* rows = partsTableOf(table);
    return !rows || rows->changed ? 1 : 0;
}
