// The small picture in the wall attribute dialogs that shows which side of
// the wall is side A and which is side B: the wall's first segment, scaled to
// the control, as a strip in the wall's pen and fill colours with the letters
// "A" and "B" beside its two faces. The dialog's reverse option flips it.
#pragma once

#include "core/geometry/skPoint.h"
#include "platform/gdi/Objects.h"

#include <QWidget>

#include <cstdint>

class skWall;
namespace platform::gdi {
class DeviceContext;
}

class skWallSample : public QWidget
{
public:
    using COLORREF = platform::gdi::COLORREF;

    // The three colours of the sunken frame.
    struct FrameColors
    {
        COLORREF shadow = 0x808080;
        COLORREF face = 0xC0C0C0;
        COLORREF highlight = 0xFFFFFF;
    };

    explicit skWallSample(QWidget* parent = nullptr);

    // Remembers the wall (not owned) and, when it has two points, its first two.
    void AttachWall(const skWall* wall);
    // The wall's first two points in their order, or swapped when reversed; repaints.
    void SetDirection(int reversed);
    // A dialog adopting the control from its template: the drawing values start at 0.
    void PreSubclassWindow();

    // Paints the control of client size w x h.
    void Paint(platform::gdi::DeviceContext& dc, int w, int h, const FrameColors& frame) const;

    const skWall* m_wall = nullptr;
    skPoint m_first;
    skPoint m_second;
    std::int32_t m_lineStyle = 0;
    std::int32_t m_lineWidth = 0; // only the low byte is used
    COLORREF m_fillColor = 0;
    COLORREF m_penColor = 0;
    std::int32_t m_flag = 0; // set by the dialogs, not read here
    platform::gdi::Font m_font;

protected:
    void paintEvent(QPaintEvent* event) override;
};
