// The canvas DXF drawings are drawn on in the program: the lines go through
// the plan's line painter, which steps the dashes of wide pens.
#pragma once

#include "core/dxf/DxfCanvas.h"
#include "elements/linepainter/LinePainter.h"

class DxfPainterCanvas : public DxfCanvas
{
public:
    explicit DxfPainterCanvas(platform::gdi::DeviceContext& dc) : DxfCanvas(dc), m_painter(dc) {}

    void SetPattern(int count, const int* lengths) override { m_painter.SetPattern(count, lengths); }
    void MoveTo(const platform::gdi::Point& point) override { m_painter.MoveTo(point); }
    void LineTo(const platform::gdi::Point& point) override { m_painter.LineTo(point); }

private:
    LinePainter m_painter;
};
