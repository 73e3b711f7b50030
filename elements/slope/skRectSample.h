// The preview of line and fill settings in the element property dialogs: a
// sunken white panel with a rectangle drawn in the chosen pen and fill.
// Hatch styles: 0 none, 1 solid, 2 to 7 the six hatch patterns.
#pragma once

#include "platform/gdi/Color.h"

#include <QWidget>

#include <cstdint>

class skRectSample : public QWidget
{
public:
    explicit skRectSample(QWidget* parent = nullptr);

    // A negative line style, line width or hatch style keeps the old one; the
    // colours are always taken. The control is repainted at once.
    void SetSample(std::int32_t lineStyle, std::int32_t hatchStyle, std::int32_t lineWidth,
                   platform::gdi::COLORREF lineColor, platform::gdi::COLORREF hatchColor);

    std::int32_t m_lineStyle = 0;
    std::int32_t m_lineWidth = 0;
    platform::gdi::COLORREF m_lineColor = 0;
    std::int32_t m_hatchStyle = 0;
    platform::gdi::COLORREF m_hatchColor = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};
