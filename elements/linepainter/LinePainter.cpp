/*
 * Draws dashed lines by walking a segment one logical unit at a time, sending the context a MoveTo
 * where a dash begins and a LineTo where it ends. The pattern, its phase and the units left in the
 * current entry carry over between LineTo calls; MoveTo and SetPattern restart them. Dashes come
 * either from this pattern under a solid pen or from the pen's own style entries with the pattern
 * empty. The static pen builders choose between the two and hand back the pen, which the caller
 * selects into the context before drawing.
 */
#include "elements/linepainter/LinePainter.h"

#include "core/util/ColorConvert.h"
#include "core/ModelServices.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cstdlib>
#include <new>

using platform::gdi::Pen;

namespace {

constexpr int kMaxPatternCount = 0x40000000;
// Geometric pens: mitred joins, square ends, solid or with user style entries.
constexpr int kGeometricSolid = platform::gdi::PS_GEOMETRIC | platform::gdi::PS_JOIN_MITER
    | platform::gdi::PS_ENDCAP_SQUARE | platform::gdi::PS_SOLID;
constexpr int kGeometricUserStyle = platform::gdi::PS_GEOMETRIC | platform::gdi::PS_JOIN_MITER
    | platform::gdi::PS_ENDCAP_SQUARE | platform::gdi::PS_USERSTYLE;

platform::gdi::COLORREF shown(platform::gdi::COLORREF color, bool dimmed)
{
    return dimmed ? MapDisplayColor(color) : color;
}

void setPattern(LinePainter* painter, std::initializer_list<int> lengths)
{
    if (painter)
        painter->SetPattern(int(lengths.size()), lengths.begin());
}

// Plan units per logical unit of the document's first view; 1 without a view.
double firstViewScale()
{
    ViewTransform view;
    const IModelDocument* document = ModelServices::Document();
    if (document && document->GetFirstViewTransform(view))
        return view.scale;
    return 1.0;
}

// The style entries of the plan pens (not the null pen, type 5).
std::vector<int> userStyleEntries(int type, int width, bool finePattern)
{
    switch (type) {
    case 0: return {100, 0};
    case 1: return {20, 8};
    case 2: return finePattern ? std::vector<int>{1, 1} : std::vector<int>{8, 5};
    case 3: return finePattern && width <= 1 ? std::vector<int>{3, 1, 1, 1} : std::vector<int>{15, 8, 2, 8};
    case 4:
        return finePattern && width <= 1 ? std::vector<int>{3, 1, 1, 1, 1, 1} : std::vector<int>{15, 8, 2, 6, 2, 8};
    default: return {};
    }
}

} // namespace

// The context is held by reference and must outlive the painter. The position starts at (0, 0)
// whatever the context's own is, so a first MoveTo brings the two together.
LinePainter::LinePainter(DC& dc, int count, const int* lengths) : m_dc(dc) { SetPattern(count, lengths); }

void LinePainter::SetPattern(int count, const int* lengths)
{
    // Checked before the old pattern is cleared, so a refused count leaves the painter unchanged.
    if (count >= kMaxPatternCount)
        throw std::bad_alloc();
    m_pattern.clear();
    m_count = count > 0 && lengths ? count : 0;
    // Entries are lengths of at least one unit, so that every one of them ends.
    for (int i = 0; i < m_count; ++i)
        m_pattern.push_back(std::max(lengths[i], 1));
    m_phase = 0;
    if (m_count > 0)
        m_remaining = m_pattern[0];
}

// Moves the context as well: a plain LineTo starts from the context's position, a patterned one
// from m_x and m_y, and both must agree.
void LinePainter::MoveTo(int x, int y)
{
    m_phase = 0;
    m_remaining = m_count > 0 ? m_pattern[0] : 0;
    m_x = x;
    m_y = y;
    m_dc.MoveTo(x, y);
}

void LinePainter::LineTo(int x, int y)
{
    if (m_count == 0) {
        m_dc.LineTo(x, y);
        m_x = x;
        m_y = y;
        return;
    }
    PatternLineTo(x, y);
}

// Needs a pattern; entries of at least 1 keep the period above zero. With {3, 2} freshly started,
// 7 steps shrink to 2 and leave 1 unit of the first dash. m_remaining ends at 1 or more, as the
// countdown in PatternLineTo expects.
void LinePainter::Advance(long long steps)
{
    long long period = 0;
    for (int length : m_pattern)
        period += length;
    steps %= period; // a whole period brings the pattern back where it was
    while (steps >= m_remaining) {
        steps -= m_remaining;
        m_phase = (m_phase + 1) % m_count;
        m_remaining = m_pattern[std::size_t(m_phase)];
    }
    m_remaining -= int(steps);
}

// Needs a pattern, which LineTo checks before calling. Even phases draw, odd ones skip. With {3,
// 2} from (0, 0) to (10, 0) the context gets LineTo 3, MoveTo 5, LineTo 8 and MoveTo 10. Lengths
// count steps along the longer axis, so a diagonal dash comes out longer than its entry.
void LinePainter::PatternLineTo(int tx, int ty)
{
    const long long x0 = m_x, y0 = m_y;
    const long long dx = (long long)tx - x0;
    const long long dy = (long long)ty - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long steps = std::llabs(xMajor ? dx : dy);
    const long long minorSteps = std::llabs(xMajor ? dy : dx);
    // The point after k steps: the major axis moves every step, the minor one
    // floor(k * minorSteps / steps) times, as the stepping's error term gives.
    auto moveTo = [&](long long k) {
        // Both factors can approach 2 to the 32nd, hence the 128-bit product. For dx 10 and dy 4,
        // k = 5 gives a minor move of 2.
        const long long minorMoved = steps == 0 ? 0 : (long long)((__int128)k * minorSteps / steps);
        const long long major = k, minor = minorMoved;
        m_x = int(x0 + (dx >= 0 ? 1 : -1) * (xMajor ? major : minor));
        m_y = int(y0 + (dy >= 0 ? 1 : -1) * (xMajor ? minor : major));
    };
    // Steps outside the clip box draw nothing that shows: they are passed
    // over arithmetically, so that far-reaching lines cost what they show.
    long long firstShown = 0, lastShown = steps;
    VisibleSteps(x0, y0, dx, dy, steps, firstShown, lastShown);
    for (long long k = 0; k < steps; ++k) {
        if (k < firstShown || (k > lastShown && k < steps - 1)) {
            const long long to = k < firstShown ? firstShown : steps - 1;
            // The pattern has to run through the steps passed over too, or the dashes would shift
            // whenever the clip box changes.
            Advance(to - k);
            moveTo(to);
            if (m_phase % 2 == 0)
                m_dc.MoveTo(m_x, m_y);
            k = to;
        }
        moveTo(k + 1);
        if (--m_remaining != 0)
            continue;
        m_phase = (m_phase + 1) % m_count;
        m_remaining = m_pattern[std::size_t(m_phase)];
        if (m_phase % 2 == 1)
            m_dc.LineTo(m_x, m_y); // a dash ends
        else
            m_dc.MoveTo(m_x, m_y); // a dash starts
        if (k == steps - 1)
            return;
    }
    moveTo(steps);
    if (m_phase % 2 == 0)
        m_dc.LineTo(m_x, m_y);
}

// Narrows first and last, which the caller presets to the whole segment. Each axis limits the
// steps to those whose points lie in the box, and the overlap is widened by 2. With x running from
// 0 to 10000, a level y inside the box and box x from 3000 to 3500, the limits are 2998 and 3502
// and the result is 2996 to 3504.
void LinePainter::VisibleSteps(long long x0, long long y0, long long dx, long long dy, long long steps,
                               long long& first, long long& last) const
{
    if (steps <= kShortSegment)
        return;
    platform::gdi::Rect box{-kFarAway, -kFarAway, kFarAway, kFarAway};
    if (platform::gdi::Region clip; m_dc.GetClipRgn(clip) == 1) {
        const platform::gdi::Rect device = clip.Bounds();
        platform::gdi::Point corners[2] = {{device.left, device.top}, {device.right, device.bottom}};
        m_dc.DPtoLP(corners, 2);
        box = platform::gdi::Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y}.Normalized();
    }
    // Along the line, point(t) = start + t * (dx, dy) / steps for t in [0, steps].
    double lo = 0, hi = double(steps);
    auto limit = [&](double start, double delta, double min, double max) {
        if (delta == 0) {
            if (start < min || start > max)
                hi = -1;
            return;
        }
        double a = (min - start) * double(steps) / delta, b = (max - start) * double(steps) / delta;
        if (a > b)
            std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };
    limit(double(x0), double(dx), box.left - 2.0, box.right + 2.0);
    limit(double(y0), double(dy), box.top - 2.0, box.bottom + 2.0);
    if (hi < lo) {
        first = steps - 1; // nothing shows: straight to the last step
        return;
    }
    first = std::min(steps - 1, std::max(0LL, (long long)lo - 2));
    last = std::min(steps, (long long)hi + 2);
}

void LinePainter::Polygon(const platform::gdi::Point* points, int count)
{
    if (m_count == 0) {
        m_dc.Polygon(points, count);
        return;
    }
    if (!points || count <= 0)
        return;
    const int savedX = m_x;
    const int savedY = m_y;
    // The fill goes first, under a null pen so that the context adds no solid outline; the dashes
    // are then stepped over it, closing back to the first point.
    const Pen previous = m_dc.SelectPen(Pen::Null());
    m_dc.Polygon(points, count);
    m_dc.SelectPen(previous);
    MoveTo(points[0]);
    for (int i = 1; i < count; ++i)
        LineTo(points[i]);
    LineTo(points[0]);
    // Only the coordinates come back; the phase and the context's own position stay where the
    // outline ended, so start the next line with MoveTo.
    m_x = savedX;
    m_y = savedY;
}

// The painter may be null; then only the pen is made. Width 3 gives a = 6, so type 3 sets {6, 6,
// 1, 6}. The null pen returns before the painter's pattern is touched.
void LinePainter::CreatePen(int type, int width, LinePainter* painter, Pen& pen, COLORREF color, bool dimmed)
{
    color = shown(color, dimmed);
    const int a = 2 * std::max(width, 1);
    if (type == platform::gdi::PS_NULL) {
        pen = Pen::Create(platform::gdi::PS_NULL, width, color);
        return;
    }
    switch (type) {
    case 1: setPattern(painter, {a, a}); break;
    case 2: setPattern(painter, {1, a}); break;
    case 3: setPattern(painter, {a, a, 1, a}); break;
    case 4: setPattern(painter, {a, a, 1, a, 1, a}); break;
    default:
        if (painter)
            painter->SetPattern(0, nullptr);
        break;
    }
    pen = Pen::Create(platform::gdi::PS_ENDCAP_SQUARE | platform::gdi::PS_SOLID, width, color);
}

void LinePainter::CreateScaledPen(LinePainter* painter, Pen& pen, int type, int width, COLORREF color, bool dimmed,
                                  bool sampleMode, bool finePattern)
{
    color = shown(color, dimmed);
    const int w1 = std::max(width, 1);
    const double scale = firstViewScale();
    if (type == platform::gdi::PS_NULL) {
        pen = Pen::Create(platform::gdi::PS_NULL, width, color);
        return;
    }
    // The software pattern under a solid geometric pen.
    auto softwareDashes = [&](int count, const int* lengths) {
        if (painter)
            painter->SetPattern(count, lengths);
        pen = Pen::CreateExt(kGeometricSolid, width, color);
    };
    const IModelApplication* application = ModelServices::Application();
    if (application && application->IsSoftwareDashPlatform()) {
        int lengths[kMaxTableEntries];
        const int count = type >= 1 && type <= 4 ? SetPatternForType(lengths, type, w1, true) : 0;
        softwareDashes(count, lengths);
        return;
    }
    if (type == 2 && finePattern && scale >= 20 && dimmed) {
        const int lengths[] = {1, 2 * w1};
        softwareDashes(2, lengths);
        return;
    }
    // The pen makes the dashes from here on; a pattern left on the painter would cut them a second
    // time.
    if (painter)
        painter->SetPattern(0, nullptr);
    std::vector<int> entries = userStyleEntries(type, width, finePattern);
    int penWidth = width;
    if (sampleMode) {
        if (width >= 3 && type != 0) {
            // Only the gaps, at the odd indexes, grow. For type 1, width 5 turns {20, 8} into {20,
            // 12}; width 12 gives {20, 20} and a pen 10 wide.
            const int grow = width > 8 ? width : 4;
            for (std::size_t i = 1; i < entries.size(); i += 2)
                entries[i] += grow;
            if (width > 8)
                penWidth = width - 2;
        }
    } else {
        // Dashes shorten as the view scale rises, and the pen width is added to each entry. Type 1
        // at width 3 and scale 5 gives 20 * 10 / 5 + 6 = 46 and 8 * 10 / 5 + 6 = 22.
        penWidth = 2 * width;
        if (type != 0)
            for (int& entry : entries)
                entry = platform::gdi::TruncToInt(entry * 10 / scale) + penWidth;
    }
    std::vector<std::uint32_t> style(entries.begin(), entries.end());
    pen = Pen::CreateExt(kGeometricUserStyle, penWidth, color, std::move(style));
}

// Types 6 to 9 repeat the patterns of 1 to 4; other nonzero values take the last branch, whose
// eight entries set the room needed. Width 3 gives dash, dot and gap of 6, 1 and 6 when thin, else
// 9, 3 and 3.
int LinePainter::SetPatternForType(int* lengths, int type, int width, bool thin)
{
    const int dash = thin ? 2 * width : 3 * width;
    const int dot = thin ? 1 : width;
    const int gap = thin ? 2 * width : width;
    std::vector<int> entries;
    if (type == 0)
        entries = {};
    else if (type == 1 || type == 6)
        entries = {dash, gap};
    else if (type == 2 || type == 7)
        entries = {dot, gap};
    else if (type == 3 || type == 8)
        entries = {dash, gap, dot, gap};
    else if (type == 4 || type == 9)
        entries = {dash, gap, dot, gap, dot, gap};
    else
        entries = {dash, gap, dot, gap, dot, gap, dot, gap};
    std::copy(entries.begin(), entries.end(), lengths);
    return int(entries.size());
}
