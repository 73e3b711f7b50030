// Part model files dragged from the desktop onto the main window outside the plan view: filed
// into the palette of the current step through the extraction folder, and the current part file
// placed where they were dropped when that is over the plan. Layout files are left to LayoutDrop.
// A drop at a point that the 3D window or a table window covers is ignored.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QStringList>

#include <functional>

class CCorbelApp;
class PlanWindows;
class QMimeData;
class QWidget;

class FramePartDrop : public QObject
{
public:
    // The windows (the 3D window, the table windows) over which drops are ignored; null entries
    // and closed windows are passed over.
    using CoveringWindows = std::function<QList<QWidget*>()>;

    // Makes the frame take part files; the filter lives as long as the frame.
    static void Install(CCorbelApp& app, PlanWindows& windows, QWidget& frame, CoveringWindows covering);

    // Whether a shown window of the list covers the screen point.
    static bool Covered(const QList<QWidget*>& windows, QPoint globalPoint);

    // Whether part files are taken while the layer is current: layers 5 to 10, and 2 when its
    // palette is a floor palette of variant 1, 2 or 4.
    static bool TakesLayer(int layer, int layer2Variant);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FramePartDrop(CCorbelApp& app, PlanWindows& windows, QWidget& frame, CoveringWindows covering);
    bool Takes(const QMimeData* data) const;
    void Drop(const QStringList& files, QPoint globalPoint);

    CCorbelApp& m_app;
    PlanWindows& m_windows;
    QWidget& m_frame;
    CoveringWindows m_covering;
};
