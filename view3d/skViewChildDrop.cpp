// What is dragged over the 3D view goes to the plug-ins: event 105 while it moves (the plug-in
// answers the drop effect), event 106 when it is dropped. Without a plug-in that answers, the
// view offers no drop.
#include "view3d/skViewChild.h"

#include "view3d/View3DHost.h"
#include "core/plugin/CustomEvents.h"

#include <QDragEnterEvent>
#include <QDropEvent>

namespace {

enum : int { On3DViewDragOver = 105, On3DViewDrop = 106 };

// The key state of a drag as the plug-ins read it: buttons and modifier keys as flag bits.
std::uint64_t keyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    std::uint64_t state = 0;
    state |= buttons & Qt::LeftButton ? 0x01 : 0;
    state |= buttons & Qt::RightButton ? 0x02 : 0;
    state |= modifiers & Qt::ShiftModifier ? 0x04 : 0;
    state |= modifiers & Qt::ControlModifier ? 0x08 : 0;
    state |= buttons & Qt::MiddleButton ? 0x10 : 0;
    state |= modifiers & Qt::AltModifier ? 0x20 : 0;
    return state;
}

// The record of events 105 and 106: Value1 the dragged data (a QMimeData, valid during the
// call), Value6 the key state, Value10 and Value11 the point in the view.
void fillDropRecord(tagCUSTOMEVENT& record, const QWidget& view, const QDropEvent& event)
{
    record.Window = std::uint64_t(view.winId());
    record.Value1 = std::uint64_t(reinterpret_cast<std::uintptr_t>(event.mimeData()));
    record.Value6 = keyState(event.buttons(), event.modifiers());
    const QPoint point = event.position().toPoint();
    record.Value10 = std::uint64_t(std::int64_t(point.x()));
    record.Value11 = std::uint64_t(std::int64_t(point.y()));
}

// The drop effect's bits (copy 1, move 2, link 4) are Qt's drop actions.
Qt::DropAction dropAction(std::uint64_t effect)
{
    if (effect & Qt::CopyAction)
        return Qt::CopyAction;
    if (effect & Qt::MoveAction)
        return Qt::MoveAction;
    if (effect & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

} // namespace

void skViewChild::dragEnterEvent(QDragEnterEvent* event)
{
    // Without plug-ins nothing can take the drop; with them the moves that follow are asked.
    if (!m_app || !m_app->GetCustomizer()) {
        event->ignore();
        return;
    }
    dragMoveEvent(event);
    // Accepted whatever the answer, so that the moves that follow reach the view.
    event->accept();
}

void skViewChild::dragMoveEvent(QDragMoveEvent* event)
{
    ICustomEventSink* sink = m_app ? m_app->GetCustomizer() : nullptr;
    Qt::DropAction action = Qt::IgnoreAction;
    if (sink) {
        tagCUSTOMEVENT record;
        fillDropRecord(record, *this, *event);
        sink->RaiseEvent(record, On3DViewDragOver);
        action = dropAction(record.Value7);
    }
    event->setDropAction(action);
    if (action == Qt::IgnoreAction)
        event->ignore();
    else
        event->accept();
}

void skViewChild::dropEvent(QDropEvent* event)
{
    ICustomEventSink* sink = m_app ? m_app->GetCustomizer() : nullptr;
    if (!sink) {
        event->ignore();
        return;
    }
    tagCUSTOMEVENT record;
    fillDropRecord(record, *this, *event);
    sink->RaiseEvent(record, On3DViewDrop);
    event->acceptProposedAction();
}
