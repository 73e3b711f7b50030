/*
 * Turns something dropped on the plan into a placed part. HandleDrop checks that the kind of drop
 * and the current layer allow it, has the host fetch or copy the files into its extract folder,
 * and hands the part file that comes out, with the drop point in model coordinates, to
 * PlacePartFile. That function asks the plug-ins for leave, loads the model and places it through
 * a short-lived input mode. It makes its own checks, so it can also be called without a drop.
 */
#include "planview/commands/PartDrop.h"

#include "document/CCorbelDoc.h"
#include "core/plugin/CustomEvents.h"
#include "parts/master/skPartMaster.h"
#include "planview/CCorbelView.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/skPartInputMode.h"
#include "platform/ui/WaitCursor.h"

#include <QFileInfo>
#include <QWidget>

#include <memory>

namespace PartDrop {

namespace {

constexpr int kCanLoadPartsEvent = 76;

// The main window disabled for as long as it lives.
class MainWindowDisabled
{
public:
    explicit MainWindowDisabled(QWidget* window) : m_window(window)
    {
        if (m_window)
            m_window->setEnabled(false);
    }
    ~MainWindowDisabled()
    {
        if (m_window)
            m_window->setEnabled(true);
    }
    MainWindowDisabled(const MainWindowDisabled&) = delete;
    MainWindowDisabled& operator=(const MainWindowDisabled&) = delete;

private:
    QWidget* m_window;
};

// Event 76: false when a plug-in refused the part file.
bool plugInsAllow(CCorbelView& view, const QString& file)
{
    tagCUSTOMEVENT record;
    record.Window = std::uint64_t(view.winId());
    // Preset to 1, so the file is allowed unless a handler of the event writes 0.
    record.Result = 1;
    CustomEvent::SetText(record.Text1, file);
    PlanViewHost::Get().RaiseEvent(record, kCanLoadPartsEvent);
    return record.Result != 0;
}

// The plan view's host as the sink of the model's customizer events.
class PlanViewEventSink : public ICustomEventSink
{
public:
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        PlanViewHost::Get().RaiseEvent(record, eventNumber);
    }
};

} // namespace

bool TakesDrop(DropClassifier::DropKind kind, int layer)
{
    if (kind == DropClassifier::DropKind::None)
        return false;
    // The kind does not narrow the layers here: part files pass on layer 2 as well, and HandleDrop
    // sorts that case out.
    return layer == 2 || (layer >= 4 && layer <= 10) || layer == 12;
}

bool HandleDrop(CCorbelView& view, const DropClassifier::DropData& drop, QPoint clientPoint)
{
    CCorbelDoc* document = view.GetDocument();
    IPlanViewHost& host = PlanViewHost::Get();
    if (!document || !host.HasMainFrame() || !TakesDrop(drop.kind, document->GetCurrentLayer()))
        return false;
    const bool downloaded = drop.kind == DropClassifier::DropKind::Link;
    // Part files on layer 2 are taken and nothing is done with them.
    if (!downloaded && document->GetCurrentLayer() == 2)
        return true;
    QWidget* mainWindow = host.GetMainWindow();
    if (mainWindow)
        mainWindow->activateWindow();
    if (downloaded && !host.DownloadToExtractFolder(drop.link))
        return true;
    const WaitCursor wait;
    // Declared after the wait cursor and so destroyed before it: the window is enabled again
    // first, then the cursor goes back.
    const MainWindowDisabled disabled(mainWindow);
    if (!downloaded && host.CopyToExtractFolder(drop.files) == 0)
        return true;
    const QString file = host.FileExtractedParts(downloaded ? DropClassifier::PartArrival::PlanDownload
                                                            : DropClassifier::PartArrival::PlanFileDrop);
    // The result of the placing is not passed on. Once the drop is accepted the answer is true,
    // even when no part file came out or a plug-in refused it.
    if (!file.isEmpty())
        PlacePartFile(view, file, view.ClientToModel(clientPoint.x(), clientPoint.y()), true,
                      downloaded ? drop.link : QString());
    return true;
}

bool PlacePartFile(CCorbelView& view, const QString& file, const skPoint& point, bool dropped, const QString& link)
{
    CCorbelDoc* document = view.GetDocument();
    // The order matters: the plug-ins are asked only about a file that exists.
    if (!document || !QFileInfo(file).isFile() || !plugInsAllow(view, file))
        return false;
    auto master = std::make_unique<skPartMaster>(file);
    if (!link.isEmpty()) {
        PlanViewEventSink plugIns;
        QByteArray converted;
        // The bytes have to be replaced here, while the master is still owned by this function;
        // the input mode takes it over below.
        if (PassDownloadedModelThroughCustomizer(plugIns, std::uint64_t(view.winId()), link, master->ModelBytes, converted))
            master->ModelBytes = converted;
    }
    skPartInputMode placing(std::move(master), 0, 0, document->GetCurrentLayer(), 0, 0.0, 0.0);
    return placing.PlaceNow(&view, point, dropped) != 0;
}

} // namespace PartDrop
