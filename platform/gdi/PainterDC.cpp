#include "platform/gdi/PainterDC.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace platform::gdi {

namespace {

// Pixel patterns of the thin dashed pens.
QList<qreal> ThinPattern(int kind)
{
    switch (kind) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    default:
        return {9, 3, 3, 3, 3, 3};
    }
}

Qt::BrushStyle HatchPattern(int hatch)
{
    switch (hatch) {
    case HS_VERTICAL:
        return Qt::VerPattern;
    case HS_FDIAGONAL:
        return Qt::FDiagPattern;
    case HS_BDIAGONAL:
        return Qt::BDiagPattern;
    case HS_CROSS:
        return Qt::CrossPattern;
    case HS_DIAGCROSS:
        return Qt::DiagCrossPattern;
    default:
        return Qt::HorPattern;
    }
}

QPainter::CompositionMode Composition(int rop)
{
    switch (rop) {
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// Angle in degrees, counter-clockwise as seen, of a device point about a centre.
double SeenAngle(const QPointF& centre, const QPointF& p)
{
    return std::atan2(centre.y() - p.y(), p.x() - centre.x()) * kDegreesPerRadian;
}

// The ellipse parameter (what QPainterPath takes) of the point where a radial
// at the given seen angle meets an ellipse with radii rx and ry.
double ParametricAngle(double seen, double rx, double ry)
{
    const double r = seen / kDegreesPerRadian;
    return std::atan2(rx * std::sin(r), ry * std::cos(r)) * kDegreesPerRadian;
}

// Whether a device point stands on a pixel's corner (and within what a pixel index holds).
bool WholePixel(const QPointF& p)
{
    return p.x() == std::trunc(p.x()) && p.y() == std::trunc(p.y()) && std::fabs(p.x()) < 1e9 && std::fabs(p.y()) < 1e9;
}

} // namespace

PainterDC::PainterDC(QPaintDevice* device)
    : m_ownPainter(std::make_unique<QPainter>(device))
    , m_painter(m_ownPainter.get())
{
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, false);
}

PainterDC::PainterDC(QPainter& painter)
    : m_painter(&painter)
{
    m_painter->save();
    m_painter->resetTransform();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, false);
}

PainterDC::~PainterDC()
{
    if (!m_ownPainter && m_painter)
        m_painter->restore();
}

QPen PainterDC::MakePen() const
{
    const Pen& pen = State().pen;
    const int kind = pen.Kind();
    if (kind == PS_NULL)
        return QPen(Qt::NoPen);
    const double width = pen.width * std::fabs(ScaleX());
    const bool thin = width <= 1.0;
    QPen q(ToQColor(pen.color));
    q.setWidthF(thin ? 1.0 : width);
    q.setCosmetic(thin);
    switch (pen.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        q.setCapStyle(thin ? Qt::FlatCap : Qt::SquareCap);
        break;
    case PS_ENDCAP_FLAT:
        q.setCapStyle(Qt::FlatCap);
        break;
    default:
        q.setCapStyle(thin ? Qt::FlatCap : Qt::RoundCap);
        break;
    }
    switch (pen.style & PS_JOIN_MASK) {
    case PS_JOIN_MITER:
        q.setJoinStyle(Qt::MiterJoin);
        break;
    case PS_JOIN_BEVEL:
        q.setJoinStyle(Qt::BevelJoin);
        break;
    default:
        q.setJoinStyle(Qt::RoundJoin);
        break;
    }
    if (kind == PS_USERSTYLE && !pen.userStyle.empty()) {
        // Entries are logical lengths; Qt counts dashes in pen widths and wants pairs.
        QList<qreal> pattern;
        bool gaps = false;
        for (std::size_t i = 0; i < pen.userStyle.size(); ++i) {
            pattern.append(pen.userStyle[i] * std::fabs(ScaleX()) / q.widthF());
            gaps = gaps || (i % 2 == 1 && pen.userStyle[i] > 0);
        }
        if (pattern.size() % 2 == 1)
            pattern.append(pattern);
        if (gaps)
            q.setDashPattern(pattern);
    } else if (kind >= PS_DASH && kind <= PS_DASHDOTDOT) {
        const bool geometric = (pen.style & PS_GEOMETRIC) != 0;
        if (geometric)
            q.setStyle(static_cast<Qt::PenStyle>(Qt::DashLine + (kind - PS_DASH)));
        else if (thin) // thin pens only: a wide simple pen draws solid
            q.setDashPattern(ThinPattern(kind));
    }
    return q;
}

// A plan draws run after run of shapes with one pen: the Qt pen is made again only when the pen
// or the scale changes.
const QPen& PainterDC::CurrentPen()
{
    const double scale = ScaleX();
    if (!m_madeValid || m_madeScale != scale || !(m_madeFrom == State().pen)) {
        m_madeFrom = State().pen;
        m_madeScale = scale;
        m_madePen = MakePen();
        m_madeValid = true;
    }
    return m_madePen;
}

QBrush PainterDC::MakeBrush(const Brush& brush) const
{
    switch (brush.style) {
    case BS_SOLID:
        return QBrush(ToQColor(brush.color));
    case BS_HATCHED:
        return QBrush(ToQColor(brush.color), HatchPattern(brush.hatch));
    default:
        return QBrush(Qt::NoBrush);
    }
}

// Only what differs from the painter's state is set: each change makes Qt's raster engine set up
// its pen or fill again, a good part of what a small shape costs to draw.
void PainterDC::Prepare(bool stroke, const Brush* fill)
{
    const DcState& s = State();
    if (!stroke) {
        if (m_painter->pen().style() != Qt::NoPen)
            m_painter->setPen(Qt::NoPen);
    } else if (const QPen& pen = CurrentPen(); m_painter->pen() != pen) {
        m_painter->setPen(pen);
    }
    const QBrush brush = fill ? MakeBrush(*fill) : QBrush(Qt::NoBrush);
    if (m_painter->brush() != brush)
        m_painter->setBrush(brush);
    const QPoint origin(s.brushOrg.x, s.brushOrg.y);
    if (m_painter->brushOrigin() != origin)
        m_painter->setBrushOrigin(origin);
    const Qt::BGMode mode = s.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode;
    if (m_painter->backgroundMode() != mode)
        m_painter->setBackgroundMode(mode);
    const QColor background = ToQColor(s.bkColor);
    if (m_painter->background().style() != Qt::SolidPattern || m_painter->background().color() != background)
        m_painter->setBackground(QBrush(background));
    PrepareTarget();
}

// Whether the pen is thin and solid and the target takes its pixels as they are, so that what Qt's
// cosmetic pen sets between whole pixels may be filled as rectangles of the pen's colour.
bool PainterDC::FillsLikeThinPen()
{
    if (State().rop2 != R2_COPYPEN || m_painter->transform().type() != QTransform::TxNone)
        return false;
    const QPen& pen = CurrentPen();
    return pen.style() == Qt::SolidLine && pen.isCosmetic() && pen.color().alpha() == 255;
}

// A thin solid line along an axis between whole pixels sets the pixels from its start up to its end,
// whichever way it runs, as Qt's cosmetic line with flat caps does; filled as a rectangle it costs a
// row copy instead of a span a pixel (the grid's long lines, a wall's sides). False where the line
// is left to Qt: slanted, dashed, wide, blended, less than a pixel long or off the pixel grid.
bool PainterDC::FillAxisLine(const QPointF& from, const QPointF& to)
{
    if (from == to || (from.x() != to.x() && from.y() != to.y()) || !WholePixel(from) || !WholePixel(to) ||
        !FillsLikeThinPen())
        return false;
    const int x = int(std::min(from.x(), to.x())), y = int(std::min(from.y(), to.y()));
    const int length = int(std::fabs(to.x() - from.x()) + std::fabs(to.y() - from.y()));
    PrepareTarget();
    m_painter->fillRect(from.y() == to.y() ? QRect(x, y, length, 1) : QRect(x, y, 1, length), m_madePen.color());
    return true;
}

// A rectangle along the axes between whole pixels (a placed part's outline), outlined with a thin
// solid pen and filled solid or not at all: Qt's outline sets the pixels of the rectangle's border,
// both far sides included, and its fill the pixels inside; filled as four sides and an inside it
// costs a few row copies instead of a stroke and a polygon fill. False where the polygon is left to Qt.
bool PainterDC::FillAxisRectangle(const QPointF* points, int count, const Brush& brush)
{
    if (count == 5 && points[4] == points[0])
        count = 4;
    if (count != 4 || (brush.style != BS_SOLID && brush.style != BS_NULL))
        return false;
    for (int i = 0; i < 4; ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[(i + 1) % 4];
        // Sides across and along in turn, whichever comes first.
        const bool across = (i % 2 == 0) == (points[0].y() == points[1].y());
        if (!WholePixel(a) || (across ? a.y() != b.y() || a.x() == b.x() : a.x() != b.x() || a.y() == b.y()))
            return false;
    }
    if (!FillsLikeThinPen())
        return false;
    const int left = int(std::min(points[0].x(), points[2].x())), right = int(std::max(points[0].x(), points[2].x()));
    const int top = int(std::min(points[0].y(), points[2].y())), bottom = int(std::max(points[0].y(), points[2].y()));
    // Qt's outline cut at the picture's edge may leave out a corner: only a rectangle wholly on
    // the picture, and in the band and the clip, is filled here.
    QRect open(0, 0, m_painter->device()->width(), m_painter->device()->height());
    if (!m_band.isNull())
        open &= m_band;
    if (State().clipped) {
        const Rect clip = State().clip.Bounds();
        open &= QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    }
    if (!open.contains(QRect(QPoint(left, top), QPoint(right, bottom))))
        return false;
    PrepareTarget();
    if (brush.style == BS_SOLID && right - left > 1 && bottom - top > 1)
        m_painter->fillRect(QRect(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1)), ToQColor(brush.color));
    const QColor pen = m_madePen.color();
    const int width = right - left + 1;
    m_painter->fillRect(QRect(left, top, width, 1), pen);
    m_painter->fillRect(QRect(left, bottom, width, 1), pen);
    if (bottom - top > 1) {
        m_painter->fillRect(QRect(left, top + 1, 1, bottom - top - 1), pen);
        m_painter->fillRect(QRect(right, top + 1, 1, bottom - top - 1), pen);
    }
    return true;
}

// The raster operation and the clip, which every call paints through.
void PainterDC::PrepareTarget()
{
    const DcState& s = State();
    const QPainter::CompositionMode composition = Composition(s.rop2);
    if (m_painter->compositionMode() != composition)
        m_painter->setCompositionMode(composition);
    if (s.clipped) {
        m_painter->setClipRegion(m_band.isNull() ? s.clip.ToQRegion() : s.clip.ToQRegion() & m_band);
        m_bandClipSet = false;
    } else if (!m_band.isNull()) {
        if (!m_bandClipSet)
            m_painter->setClipRect(m_band);
        m_bandClipSet = true;
    } else if (m_painter->hasClipping()) {
        m_painter->setClipping(false);
    }
}

QRectF PainterDC::DeviceRect(const Rect& rect, bool shrinkForOutline) const
{
    // The right and bottom edges are outside the rectangle.
    const QRectF r = QRectF(ToDevice({rect.left, rect.top}), ToDevice({rect.right, rect.bottom})).normalized();
    if (!shrinkForOutline)
        return r;
    return r.adjusted(0, 0, r.width() >= 1 ? -1 : 0, r.height() >= 1 ? -1 : 0);
}

void PainterDC::Render(const DrawCall& call)
{
    if (!IsActive())
        return;
    const DcState& s = State();
    switch (call.op) {
    case Op::MoveTo:
        break;
    case Op::LineTo: {
        const QPointF from = ToDevice(call.points[0]), to = ToDevice(call.points[1]);
        if (FillAxisLine(from, to))
            break;
        Prepare(true, nullptr);
        m_painter->drawLine(from, to);
        break;
    }
    case Op::Polyline:
    case Op::Polygon: {
        QVarLengthArray<QPointF, 64> polygon;
        polygon.reserve(call.count);
        for (int i = 0; i < call.count; ++i)
            polygon.append(ToDevice(call.points[i]));
        if (call.op == Op::Polygon && FillAxisRectangle(polygon.constData(), int(polygon.size()), s.brush))
            break;
        if (call.op == Op::Polyline) {
            Prepare(true, nullptr);
            m_painter->drawPolyline(polygon.constData(), int(polygon.size()));
        } else {
            Prepare(true, &s.brush);
            m_painter->drawPolygon(polygon.constData(), int(polygon.size()),
                                   s.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        }
        break;
    }
    case Op::Rectangle:
        Prepare(true, &s.brush);
        m_painter->drawRect(DeviceRect(call.rect, true));
        break;
    case Op::Ellipse:
        Prepare(true, &s.brush);
        m_painter->drawEllipse(DeviceRect(call.rect, true));
        break;
    case Op::Arc:
    case Op::Pie:
        DrawArc(call);
        break;
    case Op::FillRect:
        FillDeviceRect(DeviceRect(call.rect, false), *call.brush);
        break;
    case Op::TextOut:
        DrawText(call);
        break;
    case Op::StretchImage:
        Prepare(false, nullptr);
        m_painter->drawImage(DeviceRect(call.rect, false), *call.image,
                             QRectF(call.source.left, call.source.top, call.source.Width(), call.source.Height()));
        break;
    }
}

// A solid fill on whole pixels, as small texts' strokes are between the outlines of a plan's parts,
// is painted in its colour with the painter's pen and brush left as the outlines want them:
// switching them there and back for each fill would cost more than the fills. The pixels are the
// ones a drawn rectangle covers.
void PainterDC::FillDeviceRect(const QRectF& rect, const Brush& brush)
{
    if (brush.style == BS_SOLID && WholePixel(rect.topLeft()) && WholePixel(rect.bottomRight())) {
        PrepareTarget();
        m_painter->fillRect(rect, ToQColor(brush.color));
        return;
    }
    Prepare(false, &brush);
    m_painter->drawRect(rect);
}

void PainterDC::RenderRects(const Rect* rects, int count, const Brush& brush)
{
    if (!IsActive())
        return;
    QVarLengthArray<QRectF, 256> device;
    device.reserve(count);
    bool whole = brush.style == BS_SOLID;
    for (int i = 0; i < count; ++i) {
        device.append(DeviceRect(rects[i], false));
        whole = whole && WholePixel(device.back().topLeft()) && WholePixel(device.back().bottomRight());
    }
    // Solid fills on whole pixels (a row of the grid's dots) go one by one as FillRect's do: Qt
    // takes fewer steps for each than for each of a list of rectangles.
    if (whole) {
        PrepareTarget();
        const QColor colour = ToQColor(brush.color);
        for (const QRectF& rect : device)
            m_painter->fillRect(rect, colour);
        return;
    }
    Prepare(false, &brush);
    m_painter->drawRects(device.constData(), int(device.size()));
}

QImage* PainterDC::OwnImage() const
{
    if (!m_ownPainter || !IsActive() || m_painter->device()->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage*>(m_painter->device());
}

void PainterDC::SetBand(const QRect& band)
{
    m_band = band;
    m_bandClipSet = false;
}

void PainterDC::Replay(const DcState& state, const DrawCall& call)
{
    if (std::exchange(m_replayed, &state) != &state)
        LoadState(state);
    Render(call);
}

void PainterDC::ReplayRects(const DcState& state, const Rect* rects, int count, const Brush& brush)
{
    if (std::exchange(m_replayed, &state) != &state)
        LoadState(state);
    RenderRects(rects, count, brush);
}

void PainterDC::DrawArc(const DrawCall& call)
{
    const QRectF box = DeviceRect(call.rect, true);
    const QPointF centre = box.center();
    const double rx = box.width() / 2;
    const double ry = box.height() / 2;
    const double start = SeenAngle(centre, ToDevice(call.points[0]));
    double sweep = SeenAngle(centre, ToDevice(call.points[1])) - start;
    while (sweep <= 0)
        sweep += 360.0;
    const double from = ParametricAngle(start, rx, ry);
    double span = ParametricAngle(start + sweep, rx, ry) - from;
    while (span <= 0)
        span += 360.0;

    QPainterPath path;
    if (call.op == Op::Pie) {
        path.moveTo(centre);
        path.arcTo(box, from, span);
        path.closeSubpath();
        Prepare(true, &State().brush);
    } else {
        path.arcMoveTo(box, from);
        path.arcTo(box, from, span);
        Prepare(true, nullptr);
    }
    m_painter->drawPath(path);
}

void PainterDC::DrawText(const DrawCall& call)
{
    const DcState& s = State();
    const QFont font = DeviceFont();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(call.text);

    // Reference point within the text box, in the text's own axes (y down).
    double x = 0;
    if ((s.textAlign & TA_HORIZONTAL_MASK) == TA_CENTER)
        x = -width / 2.0;
    else if ((s.textAlign & TA_HORIZONTAL_MASK) == TA_RIGHT)
        x = -width;
    double baseline = metrics.ascent();
    if ((s.textAlign & TA_VERTICAL_MASK) == TA_BASELINE)
        baseline = 0;
    else if ((s.textAlign & TA_VERTICAL_MASK) == TA_BOTTOM)
        baseline = -metrics.descent();

    // The escapement turns from logical +x toward logical -y; the mapping's
    // signs say where that points on the device. Glyphs stay upright.
    const double theta = s.font.escapement / 10.0 / kDegreesPerRadian;
    const double dx = std::cos(theta) * (ScaleX() < 0 ? -1 : 1);
    const double dy = -std::sin(theta) * (ScaleY() < 0 ? -1 : 1);

    Prepare(false, nullptr);
    m_painter->save();
    m_painter->translate(ToDevice(call.points[0]));
    m_painter->rotate(std::atan2(dy, dx) * kDegreesPerRadian);
    m_painter->setBackgroundMode(Qt::TransparentMode);
    if (s.bkMode == OPAQUE)
        m_painter->fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
                            ToQColor(s.bkColor));
    m_painter->setFont(font);
    m_painter->setPen(ToQColor(s.textColor));
    m_painter->drawText(QPointF(x, baseline), call.text);
    m_painter->restore();
}

} // namespace platform::gdi
