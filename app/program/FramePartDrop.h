// Part model files dragged from the desktop onto the main window outside the plan view: filed
// into the palette of the current step through the extraction folder, and the current part file
// placed where they were dropped when that is over the plan. Layout files are left to LayoutDrop.
#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

class CCorbelApp;
class PlanWindows;
class QMimeData;
class QWidget;

class FramePartDrop : public QObject
{
public:
    // Makes the frame take part files; the filter lives as long as the frame.
    static void Install(CCorbelApp& app, PlanWindows& windows, QWidget& frame);

    // Whether part files are taken while the layer is current: layers 5 to 10, and 2 when its
    // palette is a floor palette of variant 1, 2 or 4.
    static bool TakesLayer(int layer, int layer2Variant);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FramePartDrop(CCorbelApp& app, PlanWindows& windows, QWidget& frame);
    bool Takes(const QMimeData* data) const;
    void Drop(const QStringList& files, QPoint globalPoint);

    CCorbelApp& m_app;
    PlanWindows& m_windows;
    QWidget& m_frame;
};
