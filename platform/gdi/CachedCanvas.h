// The plan view's back buffer: the plan is drawn once into a cached image and
// redrawn only when it is stale; every paint event copies it to the window and
// paints the interactive feedback (rubber bands, drag outlines) over a copy of
// the part it shows, so raster-operation feedback never leaves marks in the cache.
#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"

#include <QImage>
#include <QPainter>

#include <functional>

namespace platform::gdi {

class CachedCanvas
{
public:
    using DrawRoutine = std::function<void(DeviceContext&)>;

    // A new size makes the cache stale.
    void Resize(const QSize& size);
    QSize Size() const { return m_image.size(); }
    void Invalidate() { m_valid = false; }
    bool IsValid() const { return m_valid; }

    // Redraws the plan into the cache when it is stale: the image is cleared
    // to the background colour and drawPlan paints on a fresh context.
    void Update(const DrawRoutine& drawPlan, COLORREF background);
    // Draws over the cached plan while it is current (a stale cache is redrawn whole anyway);
    // false when there was nothing to draw on.
    bool DrawOver(const DrawRoutine& draw);
    // Copies the exposed part of the cache to the target, with the overlay
    // (when given) drawn first on a fresh context over a copy of that part.
    void Paint(QPainter& target, const QRect& exposed, const DrawRoutine& overlay = {}) const;
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
    // Where the overlay is drawn: the exposed part of the cache copied in, the rest stale. Kept
    // between paints, as a paint event comes with every menu or dialog moving over the view.
    mutable QImage m_frame;
    bool m_valid = false;
};

} // namespace platform::gdi
