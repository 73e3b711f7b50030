/*
 * Chooses a drawing scale for an area of the plan and lays the paper over it. SetDrawingArea
 * settles the margins first, because the automatic scale is worked out from the space between
 * them, then stores the scale, places the paper and finally widens or narrows the margins to fit
 * the area. Whether the paper has live frame objects decides both whether it may move and how it
 * is moved.
 */
#include "app/startmenu/DrawingArea.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"

#include <cmath>

namespace DrawingArea {

const std::array<double, 46> kScaleTable{5,    7.5,  10,   15,   20,   25,   30,   35,   40,    45,    50,   60,
                                         70,   80,   90,   100,  110,  120,  130,  140,   150,   160,  170,
                                         180,  190,  200,  250,  300,  350,  400,  450,   500,   550,  600,
                                         800,  1200, 1600, 2000, 3000, 4500, 6000, 9000,  12000, 18000, 25000,
                                         35000};

// The comparison is strict: a needed scale of exactly 50 gives 60. Past the table, 36200 gives
// 37000.
double ScaleAbove(double needed)
{
    for (double scale : kScaleTable)
        if (scale > needed)
            return scale;
    return std::ceil(needed / 1000.0) * 1000.0;
}

namespace {

int CountLiveFrameObjects(const skPaper& paper)
{
    int count = 0;
    const skPrimitiveList& frame = paper.Frame();
    frame.ForEach([&](skPrimitive* object) {
        if (frame.IsLive(object))
            ++count;
    });
    return count;
}

// Margins that use up the whole paper would leave a divisor of zero or less; 1 keeps the quotient
// finite and positive.
double UsableLength(double length)
{
    return length > 0.0 ? length : 1.0;
}

double HalfMargin(double paperLength, double scale, double length)
{
    // Half of the paper left over at the scale, in paper millimetres, rounded down to a tenth: 297
    // mm at 1:50 with a length of 10003 leaves 48.47, so 48.4. The result is negative when the
    // area is larger than the paper.
    return std::floor((paperLength * scale - length) * 0.5 / scale * 10.0) / 10.0;
}

} // namespace

void PlacePaperOn(CCorbelDoc& document, double scale, double width, double height, double left, double bottom)
{
    skPaper& paper = document.GetPaper();
    if (CountLiveFrameObjects(paper) > 0)
        paper.MoveFrameTo(scale, skPoint(left + width / 2.0, bottom + height / 2.0));
    else
        paper.CenterInRect(width, height, left, bottom, scale);
}

void SetDrawingArea(CCorbelDoc& document, bool resetMargins, double width, double height, double left,
                    double bottom)
{
    CCorbelDocState& state = document.State();
    skPaper& paper = state.m_Paper;
    const int frameObjects = CountLiveFrameObjects(paper);
    // A layout without a drawing frame takes its scale from the area.
    const bool automaticScale = state.m_bNoDrawingFrame != 0;
    // With a fixed scale and margins to be kept, an existing frame or one being edited holds the
    // paper where it is.
    if (!automaticScale && !resetMargins && (frameObjects > 0 || DocumentHost::Get().IsFrameEditing()))
        return;
    if (resetMargins)
        paper.m_marginLeft = paper.m_marginTop = paper.m_marginRight = paper.m_marginBottom = 10.0;
    if (automaticScale) {
        // The tighter direction decides. On 297 by 210 mm paper with 10 mm margins, an area of
        // 10000 by 6000 needs 36.1 across and 31.6 upwards, so the scale becomes 40.
        const double needed =
            std::max(height / UsableLength(paper.m_height - paper.m_marginTop - paper.m_marginBottom),
                     width / UsableLength(paper.m_width - paper.m_marginLeft - paper.m_marginRight));
        state.m_dScale = ScaleAbove(needed);
    }
    const double scale = state.m_dScale;
    // With frame objects the paper moves only when the margins are reset.
    if (frameObjects == 0 || resetMargins)
        PlacePaperOn(document, scale, width, height, left, bottom);
    if (resetMargins) {
        paper.m_marginLeft = paper.m_marginRight = HalfMargin(paper.m_width, scale, width);
        paper.m_marginTop = paper.m_marginBottom = HalfMargin(paper.m_height, scale, height);
    }
}

} // namespace DrawingArea
