/*
 * Keeps a finished drawing in an image and copies it out for each paint. A new size or Invalidate
 * makes the image stale and Update redraws it; Paint does not look at staleness, so Update has to
 * run before it. Overlays are drawn in a second image, which leaves the cached pixels as they
 * were.
 */
#include "platform/gdi/CachedCanvas.h"

#include "platform/gdi/PainterDC.h"

namespace platform::gdi {

void CachedCanvas::Resize(const QSize& size)
{
    if (size == m_image.size())
        return;
    // RGB32 keeps the raster operations of the feedback exact.
    m_image = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
    m_valid = false;
}

void CachedCanvas::Update(const DrawRoutine& drawPlan, COLORREF background)
{
    if (m_valid || m_image.isNull())
        return;
    m_image.fill(ToQColor(background));
    {
        PainterDC dc(&m_image);
        drawPlan(dc);
    }
    // Set only once drawPlan has returned, so a routine that throws leaves the cache stale.
    m_valid = true;
}

bool CachedCanvas::DrawOver(const DrawRoutine& draw)
{
    if (!m_valid || m_image.isNull())
        return false;
    PainterDC dc(&m_image);
    draw(dc);
    return true;
}

void CachedCanvas::Paint(QPainter& target, const QRect& exposed, const DrawRoutine& overlay) const
{
    if (m_image.isNull())
        return;
    if (!overlay) {
        target.drawImage(exposed, m_image, exposed);
        return;
    }
    const QRect area = exposed & m_image.rect();
    if (area.isEmpty())
        return;
    if (m_frame.size() != m_image.size())
        m_frame = QImage(m_image.size(), m_image.format());
    {
        QPainter painter(&m_frame);
        // The frame may still hold an earlier overlay here, so the copy replaces its pixels
        // outright.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area, m_image, area);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setClipRect(area);
        PainterDC dc(painter);
        overlay(dc);
    }
    target.drawImage(area, m_frame, area);
}

} // namespace platform::gdi
