#include "app/mainframe/FrameKeyRules.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>

namespace {

// Parents followed across windows too: a floating palette still belongs to the frame.
bool within(const QWidget* widget, const QWidget* root)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == root)
            return true;
    return false;
}

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

} // namespace

FrameKeyRules::FrameKeyRules(QMainWindow& frame, std::function<QWidget*()> searchBox)
    : QObject(&frame), m_frame(frame), m_searchBox(std::move(searchBox))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool FrameKeyRules::eventFilter(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget || widget == &m_frame || !within(widget, &m_frame))
        return false;
    const QWidget* search = m_searchBox ? m_searchBox() : nullptr;
    const bool inSearch = search && within(widget, search);
    const bool inPlan = m_frame.centralWidget() && within(widget, m_frame.centralWidget());
    if (!inSearch && (inPlan || !isNavigationKey(static_cast<const QKeyEvent*>(event)->key())))
        return false;
    // Taken by the focus widget: no shortcut of the frame runs for it. The override still reaches
    // the widget, which may act on it (an open drop-down list chooses its entry on Return's).
    event->accept();
    return false;
}
