/*
 * Filters the events of a window so that a layout file dragged onto it opens as the document. Drag
 * events and the drop go through the same LayoutPath test, so a drop is taken on the same terms as
 * the drag that was offered. Drags without a matching file are left to the window's own handling.
 */
#include "app/shell/LayoutDrop.h"

#include "app/shell/CCorbelApp.h"
#include "document/CCorbelDoc.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

LayoutDrop::LayoutDrop(CCorbelApp& app, QWidget& window) : QObject(&window), m_app(app) {}

void LayoutDrop::Install(CCorbelApp& app, QWidget& window)
{
    window.setAcceptDrops(true);
    window.installEventFilter(new LayoutDrop(app, window));
}

QString LayoutDrop::LayoutPath(const CCorbelApp& app, const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QString extension = app.DottedExtension();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(extension, Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}

bool LayoutDrop::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LayoutPath(m_app, drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = LayoutPath(m_app, drop->mimeData());
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        // The event counts as handled even when SaveModified returns false; the current document
        // then stays open.
        if (CCorbelDoc* document = m_app.GetDocumentObject(); document && document->SaveModified())
            m_app.OpenDocumentFile(path);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
