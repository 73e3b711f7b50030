// The plan view as the target of drops from other programs.
#include "planview/CCorbelView.h"

#include "document/CCorbelDoc.h"
#include "planview/commands/PartDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

namespace {

bool viewTakes(const CCorbelDoc* document, const QMimeData* data)
{
    return document && data
           && PartDrop::TakesDrop(DropClassifier::Classify(*data).kind, document->GetCurrentLayer());
}

} // namespace

void CCorbelView::dragEnterEvent(QDragEnterEvent* event)
{
    if (viewTakes(m_document, event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CCorbelView::dragMoveEvent(QDragMoveEvent* event)
{
    if (viewTakes(m_document, event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CCorbelView::dropEvent(QDropEvent* event)
{
    const DropClassifier::DropData drop =
        event->mimeData() ? DropClassifier::Classify(*event->mimeData()) : DropClassifier::DropData{};
    if (!m_document || !PartDrop::TakesDrop(drop.kind, m_document->GetCurrentLayer())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The download and the placing run once the drop has been answered, so that the dragging
    // program is not kept waiting on the progress dialog.
    const QPoint point = event->position().toPoint();
    QTimer::singleShot(0, this, [this, drop, point] { PartDrop::HandleDrop(*this, drop, point); });
}
