/*
 * Keeps a leader's line and its text in step: the width of the text decides where the last point
 * lies. Changes of points, scale or text go through LayoutText, which takes the corner as given
 * and overwrites the free end. The bounds are a separate step after the layout, done by SetPointAt
 * and OnScaleChanged themselves but left to the caller of ApplyAttrChange. For output the leader
 * can also be taken apart into a plain polyline and a text object.
 */
#include "elements/leader/skLeader.h"

#include "elements/string/skString.h"
#include "platform/gdi/FontEngine.h"

#include <algorithm>
#include <cmath>

TESSARO_IMPLEMENT_SERIAL(skLeader, skPolyline, VERSIONABLE_SCHEMA | 25)

namespace {

// The reference height at which the text is measured, in pixels.
constexpr int kReferenceHeight = 72;

} // namespace

skLeader::skLeader(std::int32_t layer, std::int32_t group, std::uint8_t lineStyle, std::uint8_t lineWidth,
                   COLORREF lineColor, const QString& text, const QString& face, std::uint8_t textStyle,
                   std::uint32_t textColor, std::uint8_t lineEndStyle, double textHeight, double stringDistance,
                   double lineEndSize)
    : skPolyline(layer, lineStyle, lineWidth, lineColor, group), m_text(text), m_fontFace(face),
      m_textHeight(textHeight), m_textStyle(textStyle), m_textColor(textColor), m_stringDistance(stringDistance),
      m_leaderEndStyle(lineEndStyle), m_leaderEndSize(lineEndSize)
{
}

// The members are copied by hand, so a new field must be added here too; otherwise Clone and the
// copy made in GetDrawRect would carry its default value.
skLeader::skLeader(const skLeader& other)
    : skPolyline(other), m_text(other.m_text), m_fontFace(other.m_fontFace), m_textHeight(other.m_textHeight),
      m_textStyle(other.m_textStyle), m_textColor(other.m_textColor), m_stringDistance(other.m_stringDistance),
      m_leaderEndStyle(other.m_leaderEndStyle), m_leaderEndSize(other.m_leaderEndSize)
{
}

skPrimitive* skLeader::Clone() const { return new skLeader(*this); }

QString skLeader::GetTypeName() const { return QStringLiteral("leader"); }

// The slanted part needs two points and the landing line adds its free end.
int skLeader::GetMinPointCount() const { return 3; }

bool skLeader::IsPlainPolyline() const { return false; }

std::uint32_t skLeader::GetKindMask() const { return ModelKind::MaskLeader; }

std::uint32_t skLeader::GetKindId() const { return ModelKind::IdLeader; }

bool skLeader::IsEditable() const
{
    const IModelDocument* document = ModelServices::Document();
    return skPrimitive::IsEditable() && document && document->IsDisplayOn(IModelDocument::DisplayLeaders);
}

// --- the text and the landing line ---

void skLeader::GetTextLines(QString& line1, QString& line2) const
{
    // Only the first line feed splits the text. For AB, CR, LF, CD the feed is at 3, the CR at 2
    // is dropped and the lines are AB and CD; further feeds stay inside line2.
    const qsizetype feed = m_text.indexOf(u'\n');
    if (feed < 0) {
        line1 = m_text;
        line2.clear();
        return;
    }
    // The break is CR LF as the text is stored, or a bare LF.
    line1 = m_text.left(feed > 0 && m_text[feed - 1] == u'\r' ? feed - 1 : feed);
    line2 = m_text.mid(feed + 1);
}

void skLeader::CreateTextFont(double height, double angle, platform::gdi::Font& out) const
{
    FillTextLogFont(height, m_fontFace, m_textStyle, angle, out);
}

double skLeader::MeasureTextWidth() const
{
    platform::gdi::Font font;
    CreateTextFont(kReferenceHeight, 0, font);
    QString line1, line2;
    GetTextLines(line1, line2);
    const int widest = std::max(platform::gdi::MeasureText(font, line1).cx,
                                line2.isEmpty() ? 0 : platform::gdi::MeasureText(font, line2).cx);
    // Scales from the reference height to plan units: 144 pixels at a text height of 250 give 144
    // * 250 / 72 = 500. The double factor comes before the division, so no fraction is lost.
    return widest * m_textHeight / kReferenceHeight;
}

int skLeader::LandingDirection(int from, const skPoint& reference) const
{
    // Points straight above or below the corner give no side and are passed over: with points at x
    // 0 and 500 and the corner at 500, the 500 is skipped and the 0 gives +1. A start of -1, as
    // for a leader of two points, goes straight to the default.
    for (int i = from; i >= 0; --i) {
        const double x = m_points[std::size_t(i)].x;
        if (x != reference.x)
            return x < reference.x ? 1 : -1;
    }
    return 1;
}

void skLeader::LayoutText(bool append)
{
    const int n = GetPointCount();
    if (n < 2)
        return;
    // The corner is the last point while the landing line is being appended.
    const int corner = append ? n - 1 : n - 2;
    const skPoint reference = m_points[std::size_t(corner)];
    // The free end takes the corner's y, which keeps the landing line level whatever its old
    // position was.
    const skPoint end(reference.x + LandingDirection(corner - 1, reference) * MeasureTextWidth(), reference.y);
    if (append)
        AddPoint(end);
    else
        m_points[std::size_t(n - 1)] = end;
}

void skLeader::OnPointsMapped() { LayoutText(false); }

void skLeader::OnScaleChanged()
{
    LayoutText(false);
    RecomputeBounds();
}

// --- bounds and picking ---

void skLeader::CalcBounds(skRect& out, const skMatrix2D* matrix)
{
    // A query: the landing line is taken as it stands.
    skPolyline::CalcBounds(out, matrix);
    const int n = GetPointCount();
    if (n < 2)
        return;
    const skPoint& end = m_points[std::size_t(n - 1)];
    // Leaves room for a line of text on either side of the landing line: a distance of 2 and a
    // height of 250 reach 2 * 100 + 250 = 450 up and down.
    const double reach = m_stringDistance * kDrawingScale + m_textHeight;
    out.ExtendTo(end.x, end.y + reach);
    out.ExtendTo(end.x, end.y - reach);
    ExtendByEndMark(out, m_points[0], m_points[1], m_leaderEndStyle, float(m_leaderEndSize));
}

void skLeader::GetDrawRect(skRect& out) const
{
    // CalcBounds is not const, so a copy answers for this object.
    skLeader copy(*this);
    copy.CalcBounds(out, nullptr);
}

bool skLeader::ContainsPoint(const skPoint& point, double tolerance) const
{
    if (skPolyline::ContainsPoint(point, tolerance))
        return true;
    const int n = GetPointCount();
    if (m_text.isEmpty() || n < 2)
        return false;
    const skPoint& a = m_points[std::size_t(n - 2)];
    const skPoint& b = m_points[std::size_t(n - 1)];
    // The text counts as part of the leader. With the landing line at y 1000 and a height of 250,
    // one line is hit from 1000 to 1250, two lines from 750 to 1250.
    const double bottom = m_text.contains(u'\n') ? a.y - m_textHeight : a.y;
    return point.x >= std::min(a.x, b.x) && point.x <= std::max(a.x, b.x) && point.y >= bottom
        && point.y <= a.y + m_textHeight;
}

// --- edits ---

void skLeader::SetPointAt(int index, const skPoint& point)
{
    CheckIndex(index);
    const int n = GetPointCount();
    // The landing line moves as a whole with its free end.
    if (index == n - 1 && n >= 2) {
        // This must come before the point is stored, since the shift is measured from the old free
        // end. With the corner at (500, 300), dragging the end from (900, 300) to (950, 350) takes
        // the corner to (550, 350). LayoutText then places the end anew from that corner.
        skPoint& corner = m_points[std::size_t(n - 2)];
        const skPoint& last = m_points[std::size_t(n - 1)];
        corner = skPoint(corner.x + point.x - last.x, corner.y + point.y - last.y);
    }
    m_points[std::size_t(index)] = point;
    LayoutText(false);
    RecomputeBounds();
}

void skLeader::ApplyAttrChange(const skLeaderChange& change)
{
    if (change.penFlag) {
        m_lineStyle = change.lineStyle;
        m_lineWidth = change.lineWidth;
    }
    if (change.lineColorFlag)
        m_lineColor = change.lineColor;
    if (change.textFlag)
        m_text = change.text;
    if (change.fontFlag)
        m_fontFace = change.font;
    // The record holds drawing millimetres and the leader plan units, so 2.5 becomes 250. The
    // string distance stays in millimetres and is scaled where it is used.
    if (change.heightFlag)
        m_textHeight = change.height * kDrawingScale;
    if (change.textColorFlag)
        m_textColor = change.textColor;
    if (change.styleFlag)
        m_textStyle = change.style;
    if (change.stringDistanceFlag)
        m_stringDistance = change.stringDistance;
    if (change.lineEndStyleFlag)
        m_leaderEndStyle = change.lineEndStyle;
    if (change.lineEndSizeFlag)
        m_leaderEndSize = change.lineEndSize;
    // Whatever changes the text's width fits the landing line to it again;
    // the caller recomputes the bounds.
    if (change.textFlag || change.fontFlag || change.heightFlag || change.styleFlag)
        LayoutText(false);
}

skString* skLeader::MakeTextObject() const
{
    const int n = GetPointCount();
    const skPoint corner = n >= 2 ? m_points[std::size_t(n - 2)] : skPoint();
    return new skString(m_layer, m_group, skPoint(corner.x, corner.y + m_textHeight), m_textStyle, 0x08, m_textColor,
                        m_text, m_fontFace, m_textHeight, 0.0);
}

skPolyline* skLeader::MakeLineObject() const
{
    return new skPolyline(m_layer, m_lineStyle, m_lineWidth, m_lineColor, m_points, m_group);
}

std::vector<skPrimitive*> skLeader::ConvertForOldFormat(int selector)
{
    // Other selectors get a copy that is still a leader. Either way the objects returned are new
    // and this one is unchanged.
    if (selector != SaveFormatVersion18)
        return {Clone()};
    // The oldest format knows no leaders: a plain line and a text.
    return {MakeLineObject(), MakeTextObject()};
}
