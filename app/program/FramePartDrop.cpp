/*
 * A filter on the main window picks up drag and drop events, decides whether the dragged files are
 * part files the current layer takes, and carries out the drop. Enter, move and drop all go
 * through Takes, so a drop is tested afresh and not on the strength of an earlier move. Drop then
 * runs in two stages: the files are copied and filed through the palette services, and the file
 * named by that step is placed if the point lies in the plan view.
 */
#include "app/program/FramePartDrop.h"

#include "app/folders/CLayerData.h"
#include "app/program/PlanWindows.h"
#include "app/shell/CCorbelApp.h"
#include "app/shell/LayoutDrop.h"
#include "document/CCorbelDoc.h"
#include "palettes/PaletteServices.h"
#include "planview/CCorbelView.h"
#include "planview/commands/DropClassifier.h"
#include "planview/commands/PartDrop.h"
#include "platform/ui/WaitCursor.h"

#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QWidget>

#include <algorithm>

FramePartDrop::FramePartDrop(CCorbelApp& app, PlanWindows& windows, QWidget& frame, CoveringWindows covering)
    : QObject(&frame), m_app(app), m_windows(windows), m_frame(frame), m_covering(std::move(covering))
{
}

void FramePartDrop::Install(CCorbelApp& app, PlanWindows& windows, QWidget& frame, CoveringWindows covering)
{
    // Qt sends no drag events to a widget that does not accept drops, so the filter would see none
    // without this. The frame is the filter's parent and deletes it.
    frame.setAcceptDrops(true);
    frame.installEventFilter(new FramePartDrop(app, windows, frame, std::move(covering)));
}

bool FramePartDrop::Covered(const QList<QWidget*>& windows, QPoint globalPoint)
{
    return std::any_of(windows.begin(), windows.end(), [&](const QWidget* window) {
        return window && window->isVisible() && window->frameGeometry().contains(globalPoint);
    });
}

bool FramePartDrop::TakesLayer(int layer, int layer2Variant)
{
    // Layer 6 passes whatever the variant is; layer 2 passes with variant 4 but not with 3 or 0.
    if (layer >= 5 && layer <= 10)
        return true;
    return layer == 2 && (layer2Variant == 1 || layer2Variant == 2 || layer2Variant == 4);
}

bool FramePartDrop::Takes(const QMimeData* data) const
{
    const CCorbelDoc* document = m_app.GetDocumentObject();
    if (!data || !document || !m_windows.View() || !LayoutDrop::LayoutPath(m_app, data).isEmpty())
        return false;
    // A missing layer 2 counts as variant 0, which TakesLayer refuses.
    const CLayerData* layer2 = m_app.GetLayers().FindLayer(2);
    return DropClassifier::Classify(*data).kind == DropClassifier::DropKind::PartFiles
           && TakesLayer(document->GetCurrentLayer(), layer2 ? layer2->m_nPaletteKind : 0);
}

bool FramePartDrop::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // False passes the event on, so other handlers still get their turn.
        if (!Takes(drag->mimeData()))
            return false;
        drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!Takes(drop->mimeData()))
            return false;
        drop->acceptProposedAction();
        // The covering windows are compared by frameGeometry, which is in screen coordinates for
        // top-level windows, so the point is mapped first. A covered drop is still consumed, only
        // without effect.
        const QPoint globalPoint = m_frame.mapToGlobal(drop->position().toPoint());
        if (!(m_covering && Covered(m_covering(), globalPoint)))
            Drop(DropClassifier::Classify(*drop->mimeData()).files, globalPoint);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void FramePartDrop::Drop(const QStringList& files, QPoint globalPoint)
{
    IPaletteServices& services = PaletteServices::Get();
    m_frame.activateWindow();
    QString file;
    {
        const WaitCursor wait;
        m_frame.setEnabled(false);
        if (services.CopyToExtractFolder(files) > 0)
            file = services.FileExtractedParts(DropClassifier::PartArrival::FrameFileDrop);
        m_frame.setEnabled(true);
    }
    CCorbelView* view = m_windows.View();
    if (file.isEmpty() || !view)
        return;
    // Placed only when dropped over the plan.
    const QPoint point = view->mapFromGlobal(globalPoint);
    // The files stay filed in the palette even when nothing is placed.
    if (!view->rect().contains(point))
        return;
    const WaitCursor wait;
    m_frame.setEnabled(false);
    PartDrop::PlacePartFile(*view, file, view->ClientToModel(point.x(), point.y()), true);
    m_frame.setEnabled(true);
}
