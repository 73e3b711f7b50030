// A drawing context that paints with QPainter: on an image (the cached plan,
// thumbnails, print pages) or through the painter of a widget's paint event.
// Painting is aliased, as the plan's pixel patterns expect.
#pragma once

#include "platform/gdi/DeviceContext.h"

#include <QPainter>

#include <memory>
#include <vector>

namespace platform::gdi {

class PainterDC : public DeviceContext
{
public:
    // Paints on the device with a painter of its own, ended with the context.
    explicit PainterDC(QPaintDevice* device);
    // Paints through the caller's active painter, whose state is restored at the end.
    explicit PainterDC(QPainter& painter);
    ~PainterDC() override;

    bool IsActive() const { return m_painter && m_painter->isActive(); }
    // The image this context paints on with a painter of its own, or null.
    QImage* OwnImage() const;

    // For a band of a picture painted at once: painting is clipped to the band
    // besides the context's own clip.
    void SetBand(const QRect& band);
    // Renders a call made on another context, in the state it was made in.
    void Replay(const DcState& state, const DrawCall& call);
    void ReplayRects(const DcState& state, const Rect* rects, int count, const Brush& brush);

protected:
    void Render(const DrawCall& call) override;
    void RenderRects(const Rect* rects, int count, const Brush& brush) override;

private:
    void Prepare(bool stroke, const Brush* fill);
    void PrepareTarget();
    void FillDeviceRect(const QRectF& rect, const Brush& brush);
    bool FillsLikeThinPen();
    bool FillAxisLine(const QPointF& from, const QPointF& to);
    bool FillAxisRectangle(const QPointF* points, int count, const Brush& brush);
    const QPen& CurrentPen();
    QPen MakePen() const;
    QBrush MakeBrush(const Brush& brush) const;
    QRectF DeviceRect(const Rect& rect, bool shrinkForOutline) const;
    void DrawArc(const DrawCall& call);
    void DrawText(const DrawCall& call);

    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter = nullptr;
    // The Qt pen last made, and the pen and scale it was made for.
    QPen m_madePen;
    Pen m_madeFrom;
    double m_madeScale = 0.0;
    bool m_madeValid = false;
    QRect m_band;
    bool m_bandClipSet = false;
    const DcState* m_replayed = nullptr; // the recorded state loaded last
};

} // namespace platform::gdi
