// The small plan view of a dialog: draws the objects of a list around the middle of its window
// (one logical unit per pixel, y up) and lets the user drag a line of it along one axis, telling
// its owner when the button is released. The dialog supplies the list and owns it.
#pragma once

#include "document/PartPreviewModel.h"
#include "planview/ViewTransform.h"

#include <QWidget>

#include <functional>

class skPrimitive;
class skPrimitiveList;

class CCorbelPreView : public QWidget, public IPreviewView
{
public:
    // Pixels around a pointer within which a line is picked.
    static constexpr double kPickPixels = 10.0;

    explicit CCorbelPreView(QWidget* parent = nullptr);

    // Shown in the rectangle (pixels of the parent), with the control number.
    void Create(const QRect& rect, unsigned id);
    unsigned GetId() const { return m_id; }
    void SetList(skPrimitiveList* list) { m_list = list; }
    planview::ViewTransform& Transform() { return m_transform; }

    // The last live object, tail first, that contains the plan point within the tolerance.
    skPrimitive* HitTest(const skPoint& point, double tolerance) const;
    // A pixel of the window as a plan point.
    skPoint ToPlan(const QPointF& pixel) const;
    // A plan point as a pixel of the window.
    QPointF ToPixel(const skPoint& point) const;

    void ZoomToRect(double margin, const skRect& target) override;
    void Update() override;

    // Told when a dragged line was let go.
    std::function<void()> m_onLineDragged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // North-south arrows over lines of even kind (upper and lower), west-east over odd ones.
    void ShowCursorFor(const skPrimitive* object);

    skPrimitiveList* m_list = nullptr;
    planview::ViewTransform m_transform;
    bool m_dragging = false;
    skPoint m_last;
    skPrimitive* m_dragged = nullptr;
    unsigned m_id = 0;
};
