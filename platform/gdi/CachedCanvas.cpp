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
    QImage frame = m_image.copy();
    {
        PainterDC dc(&frame);
        overlay(dc);
    }
    target.drawImage(exposed, frame, exposed);
}

} // namespace platform::gdi
