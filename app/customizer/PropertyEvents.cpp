/*
 * Wraps three customizer events in plain calls that fill a record and raise it through
 * DocumentHost. The two questions read their answer from Param7 afterwards; the third passes the
 * sheet's address in Value1 and reads nothing back.
 */
#include "app/customizer/PropertyEvents.h"

#include "document/DocumentHost.h"
#include "core/plugin/tagCUSTOMEVENT.h"

#include <QWidget>

namespace {

constexpr int kEventShowObjectProperty = 45;
constexpr int kEventShowPartsProperty = 46;
constexpr int kEventShowPartsPropertyEx = 47;

std::uint64_t sheetEventWindow(QWidget* window) { return window ? std::uint64_t(window->winId()) : 0; }

// Raises an event whose plug-ins answer through Param7; true when one did.
bool takenByPlugIn(QWidget* mainWindow, int eventNumber)
{
    tagCUSTOMEVENT record;
    record.Window = sheetEventWindow(mainWindow);
    // Zero means not taken, so the answer stays false when no plug-in writes to it. All callbacks
    // share this slot, and the last write counts.
    record.Param7 = 0;
    DocumentHost::Get().RaiseEvent(record, eventNumber);
    return record.Param7 != 0;
}

} // namespace

bool PropertiesTakenByPlugIn(QWidget* mainWindow)
{
    return takenByPlugIn(mainWindow, kEventShowObjectProperty);
}

bool PartSheetTakenByPlugIn(QWidget* mainWindow)
{
    return takenByPlugIn(mainWindow, kEventShowPartsProperty);
}

void RaisePartSheetPages(std::uint64_t mainWindow, CPropertySheet& sheet)
{
    tagCUSTOMEVENT record;
    record.Window = mainWindow;
    record.Value1 = std::uint64_t(reinterpret_cast<std::uintptr_t>(&sheet));
    DocumentHost::Get().RaiseEvent(record, kEventShowPartsPropertyEx);
}
