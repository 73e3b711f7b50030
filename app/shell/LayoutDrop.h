// Layout files dragged from the desktop onto a window of the program (outside the plan view,
// which takes dropped parts itself) open as the document: the first dropped file with the
// document extension, after the question about unsaved changes.
#pragma once

#include <QObject>
#include <QString>

class CCorbelApp;
class QMimeData;
class QWidget;

class LayoutDrop : public QObject
{
public:
    // Makes the window accept drops; the filter lives as long as the window.
    static void Install(CCorbelApp& app, QWidget& window);

    // The first dropped local file whose name ends with the document extension (any case).
    static QString LayoutPath(const CCorbelApp& app, const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LayoutDrop(CCorbelApp& app, QWidget& window);

    CCorbelApp& m_app;
};
