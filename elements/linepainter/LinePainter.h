// The tool every dashed or dotted line of the plan, the print-out and the
// line-style controls is drawn through: bound to a drawing context, it either
// passes lines straight to the context or steps them unit by unit through a
// dash pattern whose phase carries on from one segment to the next. The two
// pen builders make the pens that go with it.
//
// Line types: 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot,
// 5 invisible (the null pen); the line style values of the polylines.
#pragma once

#include "platform/gdi/Objects.h"
#include "platform/gdi/Types.h"

#include <cstdint>
#include <vector>

namespace platform::gdi {
class DeviceContext;
}

class LinePainter
{
public:
    using DC = platform::gdi::DeviceContext;
    using Pen = platform::gdi::Pen;
    using COLORREF = platform::gdi::COLORREF;

    // Room that SetPatternForType needs.
    static constexpr int kMaxTableEntries = 8;

    // A pattern of count lengths in logical units, alternately drawn and
    // skipped, starting with a drawn one; count 0 draws plain lines.
    LinePainter(DC& dc, int count = 0, const int* lengths = nullptr);

    // Replaces the pattern and restarts it. A count of 0x40000000 or more
    // cannot be allocated (std::bad_alloc).
    void SetPattern(int count, const int* lengths);
    int GetPatternCount() const { return m_count; }
    const std::vector<int>& GetPattern() const { return m_pattern; }
    platform::gdi::Point GetPosition() const { return {m_x, m_y}; }
    int GetPhase() const { return m_phase; }

    // Moves there and restarts the pattern.
    void MoveTo(int x, int y);
    void MoveTo(const platform::gdi::Point& point) { MoveTo(point.x, point.y); }
    // A plain line without a pattern, else the pattern stepped on from where it stands.
    void LineTo(int x, int y);
    void LineTo(const platform::gdi::Point& point) { LineTo(point.x, point.y); }
    void PatternLineTo(int x, int y);
    // Without a pattern the context's own polygon; with one the area is
    // filled with the current brush and the outline stepped through the
    // pattern, restarted at the first point. The painter's position is kept.
    void Polygon(const platform::gdi::Point* points, int count);

    // A thin pen and, on the painter, a software pattern for the type.
    static void CreatePen(int type, int width, LinePainter* painter, Pen& pen, COLORREF color, bool dimmed);
    // The plan's pen for a line style: a geometric pen whose dashes scale
    // with the view, or (software dash platform) a solid pen and a software
    // pattern. Sample mode sizes the dashes for the line-style controls;
    // finePattern picks the fine dot patterns.
    static void CreateScaledPen(LinePainter* painter, Pen& pen, int type, int width, COLORREF color, bool dimmed,
                                bool sampleMode, bool finePattern);
    // The pattern of a type into lengths (room for 8); answers the entry count.
    static int SetPatternForType(int* lengths, int type, int width, bool thin);

private:
    // Segments longer than this are stepped only where the clip box can show them.
    static constexpr long long kShortSegment = 4096;
    // Half the extent assumed for a context without a clip region, in logical units.
    static constexpr int kFarAway = 1 << 24;

    // Moves the pattern on by steps units without drawing.
    void Advance(long long steps);
    // The steps of a segment from (x0, y0) by (dx, dy) that may show; all of them for short segments.
    void VisibleSteps(long long x0, long long y0, long long dx, long long dy, long long steps, long long& first,
                      long long& last) const;

    DC& m_dc;
    int m_phase = 0;
    int m_count = 0;
    int m_remaining = 0;
    std::vector<int> m_pattern;
    int m_x = 0;
    int m_y = 0;
};
