// The beam's state: construction, default names, attribute records, the lock
// switch, the rectangle-keeping vertex edit and face colours.
#include "elements/beam/skBeam.h"

#include "core/persist/ClassWords.h"
#include "elements/shell/DefaultNames.h"
#include "elements/shell/IShellDocument.h"
#include "elements/shell/SlabDraw.h"
#include "platform/classlib/Exceptions.h"

TESSARO_IMPLEMENT_SERIAL(skBeam, skPolygon, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Beam", skBeam)

namespace {

constexpr unsigned IDS_BEAM_NAME = 36373;
// Starts at 1, so the first beam made without a name is offered number 1.
std::int32_t nameCounter = 1;

} // namespace

std::int32_t skBeam::NextNameNumber() { return nameCounter; }

skBeam::skBeam() = default;

skBeam::skBeam(const skPolygon& outline, const Values& values) : skShellPolygon(outline)
{
    SetValues(values);
}

skBeam::skBeam(std::int32_t layer, std::int32_t group, COLORREF lineColor, std::uint8_t hatchStyle,
               COLORREF hatchColor, const Values& values)
    : skShellPolygon(layer, group, lineColor, hatchStyle, hatchColor)
{
    // The parameter is const, so the colours are zeroed in a copy before SetValues stores it. The
    // outline constructor keeps the caller's colours.
    Values own = values;
    own.color1 = 0;
    own.color2 = 0;
    SetValues(own);
}

// Clone relies on this list. A field added to the class has to be added here too, or copies would
// silently get its default from the header.
skBeam::skBeam(const skBeam& other)
    : skShellPolygon(other), m_name(other.m_name), m_heightMethod(other.m_heightMethod),
      m_bottomHeight(other.m_bottomHeight), m_beamHeight(other.m_beamHeight), m_color1(other.m_color1),
      m_color2(other.m_color2), m_followsCeiling(other.m_followsCeiling)
{
}

void skBeam::SetValues(const Values& values)
{
    // TakeNumberedName is called just for an empty name, so a beam given a name uses up no number.
    m_name = values.name.isEmpty() ? TakeNumberedName(IDS_BEAM_NAME, nameCounter) : values.name;
    m_heightMethod = values.heightMethod;
    m_bottomHeight = values.bottomHeight;
    m_beamHeight = values.beamHeight;
    m_color1 = values.color1;
    m_color2 = values.color2;
    m_followsCeiling = values.followsCeiling;
}

skPrimitive* skBeam::Clone() const { return new skBeam(*this); }

std::vector<skPrimitive*> skBeam::ConvertForOldFormat(int selector)
{
    // The copy is built from the beam's polygon part alone, so the name, heights, colours and
    // follow flag are dropped. Either branch returns a newly allocated object, not this one.
    if (selector == SaveFormatVersion18)
        return {new skPolygon(*this)};
    return {Clone()};
}

std::uint32_t skBeam::GetKindMask() const { return ModelKind::MaskBeam; }

std::uint32_t skBeam::GetKindId() const { return ModelKind::IdBeam; }

bool skBeam::IsPlainPolyline() const { return false; }

bool skBeam::IsEditable() const { return skPrimitive::IsEditable() && !IsShellLocked(IShellDocument::LockBeams); }

skBeam::Attr skBeam::GetAttr() const
{
    // The values are matched by position to the fields of Values. Swapping the two heights or the
    // two colours would still compile and mix them up.
    return Attr::Of(*this, {m_name, m_heightMethod, m_bottomHeight, m_beamHeight, m_color1, m_color2, m_followsCeiling});
}

// Fields whose flag is off keep their value. The name in the record is not taken over.
void skBeam::ApplyAttrChange(const AttrChange& change)
{
    const Attr& a = change.attr;
    change.ApplyTo(*this, a);
    TakeIf(change.setHeightMethod, m_heightMethod, a.values.heightMethod);
    TakeIf(change.setBottomHeight, m_bottomHeight, a.values.bottomHeight);
    TakeIf(change.setBeamHeight, m_beamHeight, a.values.beamHeight);
    TakeIf(change.setColor1, m_color1, a.values.color1);
    TakeIf(change.setColor2, m_color2, a.values.color2);
    // A caller that changes something else still has to fill in this value, because a default
    // record carries 0 and would stop the beam following the ceiling.
    m_followsCeiling = a.values.followsCeiling;
}

void skBeam::SetFaceColor(const skFacePick& pick)
{
    // With the flag left on, FindBottomAndColor could replace the picked colour with that of the
    // ceiling.
    m_followsCeiling = 0;
    m_color1 = pick.colorIndex;
    m_color2 = pick.colorIndex;
}

// --- the rectangle kept through vertex edits ---

std::vector<skPoint> skBeam::RectangleWithCorner(int index, const skPoint& point) const
{
    CheckIndex(index);
    if (GetPointCount() < 4)
        throw CInvalidArgException();
    // Works on a copy, which lets the drag feedback ask for the new rectangle without moving the
    // beam.
    std::vector<skPoint> corners(m_points.begin(), m_points.begin() + 4);
    corners[std::size_t(index)] = point;
    // Corners 0-1 and 2-3 share y, 1-2 and 3-0 share x.
    switch (index) {
    // Each case moves the two neighbours and leaves the opposite corner fixed. With (0,0), (10,0),
    // (10,5), (0,5), moving corner 0 to (2,1) sets corner 3 to x 2 and corner 1 to y 1, giving
    // (2,1), (10,1), (10,5), (2,5).
    case 0: corners[3].x = point.x; corners[1].y = point.y; break;
    case 1: corners[0].y = point.y; corners[2].x = point.x; break;
    case 2: corners[1].x = point.x; corners[3].y = point.y; break;
    case 3: corners[2].y = point.y; corners[0].x = point.x; break;
    default: throw CInvalidArgException();
    }
    return corners;
}

void skBeam::SetPointAt(int index, const skPoint& point)
{
    // The rectangle is complete before the outline is touched, so an exception leaves the beam
    // unchanged. The bounds are renewed afterwards because FindBottomAndColor searches with them.
    const std::vector<skPoint> corners = RectangleWithCorner(index, point);
    std::copy(corners.begin(), corners.end(), m_points.begin());
    RecomputeBounds();
}

// --- drawing ---

void skBeam::CreateLinePen(Pen& pen, int dimmed, const ViewTransform& view)
{
    pen = SlabDraw::CreateLinePen(*this, dimmed, view);
}

void skBeam::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix, std::int32_t)
{
    SlabDraw::Draw(*this, view, dc, dimmed, style, matrix);
}

void skBeam::DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int, int style, const skMatrix2D* matrix,
                        std::int32_t color)
{
    Draw(view, dc, dimmed, style, matrix, color);
}

void skBeam::DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix)
{
    Draw(view, dc, 0, 1, matrix, kNoColor);
}
