// The small line preview of the line property dialogs (guide lines, wires,
// tracks, the room's walls): a sunken white field with one diagonal line in
// the chosen dash style, width class and colour, drawn through the plan's
// line painter; or, in band mode, a diagonal band in a fill colour with an
// outline. The dialog writes the fields and redraws it.
#pragma once

#include "platform/gdi/Color.h"

#include <QWidget>

#include <cstdint>

namespace platform::gdi {
class DeviceContext;
}

class skLineSample : public QWidget
{
public:
    enum Mode { LineMode = 0, BandMode = 1 };

    explicit skLineSample(QWidget* parent = nullptr) : QWidget(parent) {}

    // A band: solid outline of width class 3 in one colour, filled with the other; redrawn at once.
    void SetBandSample(platform::gdi::COLORREF outlineColor, platform::gdi::COLORREF fillColor);
    // A line of the style, width class and colour; redrawn at once.
    void SetLineSample(int lineStyle, int lineWidth, platform::gdi::COLORREF color);

    int m_lineStyle = 0; // low byte: 0 solid to 4, 5 none
    int m_lineWidth = 0; // low byte: the width class
    platform::gdi::COLORREF m_color = 0;
    platform::gdi::COLORREF m_outlineColor = 0;
    int m_mode = LineMode;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The sunken frame of the samples around a w x h field, the field white.
void DrawSampleFrame(platform::gdi::DeviceContext& dc, const QPalette& colors, int w, int h);
