/*
 * Carries a floor record's attributes into the plain values of a dialog and back again. ReadAttr
 * fills the members, ExchangeNamesAndSeats moves the names, their display and the seats between
 * members and controls, and WriteAttr puts the members into a record with a flag beside each value
 * that is to count. If the record's shape is a rectangle record, heights and thickness are read
 * from it and written to both it and the floor record.
 */
#include "elements/floor/skFloorDialogValues.h"

#include "elements/floor/skFloorAttr.h"
#include "elements/slope/skShapeAttr.h"
#include "platform/ui/DataExchange.h"

namespace {

// Gives null both for a record without a shape and for one whose shape is of another kind, since
// dynamic_cast passes a null pointer through.
skRectangleAttr* SlopeOf(const skFloorAttr& attr) { return dynamic_cast<skRectangleAttr*>(attr.m_shape.get()); }

} // namespace

void skFloorDialogValues::ReadAttr(const skFloorAttr& attr, bool withShape)
{
    m_lineStyle = attr.m_lineStyle;
    m_lineColor = std::uint32_t(attr.m_lineColor);
    m_hatchStyle = attr.m_hatchStyle;
    m_hatchColor = std::uint32_t(attr.m_hatchColor);
    m_name1 = attr.m_name1;
    m_name2 = attr.m_name2;
    m_height = attr.m_height;
    m_thickness = attr.m_thickness;
    m_color3D = attr.m_colorUpper;
    m_nameDisplay = attr.m_nameDisplay;
    m_seats = attr.m_seats;
    m_font = attr.GetLabelFont();
    const skRectangleAttr* slope = withShape ? SlopeOf(attr) : nullptr;
    m_sloped = slope ? 1 : 0;
    // The flat height and thickness read above are replaced here. m_height2 has no flat
    // counterpart and keeps its former value when there is no slope.
    if (slope) {
        m_height = slope->m_height;
        m_height2 = slope->m_height2;
        m_thickness = slope->m_thickness;
    }
}

void skFloorDialogValues::WriteAttr(skFloorAttr& attr, const Changes& changes, bool withShape, Scope scope) const
{
    // The flag is written in both cases, so one left set in the record cannot carry over: with
    // changes.height false, m_heightValid becomes 0 and m_height stays as it was.
    auto put = [](bool changed, std::int32_t& flag, auto& field, const auto& value) {
        flag = changed ? 1 : 0;
        if (changed)
            field = value;
    };
    const bool wholeFloor = scope == Scope::Floor;
    if (wholeFloor || changes.lineColor)
        attr.m_lineStyle = m_lineStyle;
    attr.m_lineStyleValid = 0;
    attr.m_lineWidthValid = 0;
    attr.m_hatchWidthValid = 0;
    put(changes.lineColor, attr.m_lineColorValid, attr.m_lineColor, std::int32_t(m_lineColor));
    put(changes.hatchStyle, attr.m_hatchStyleValid, attr.m_hatchStyle, std::uint8_t(m_hatchStyle));
    put(changes.hatchColor, attr.m_hatchColorValid, attr.m_hatchColor, std::int32_t(m_hatchColor));
    put(changes.name1, attr.m_name1Valid, attr.m_name1, m_name1);
    put(changes.name2, attr.m_name2Valid, attr.m_name2, m_name2);
    put(changes.height, attr.m_heightValid, attr.m_height, m_height);
    put(changes.thickness, attr.m_thicknessValid, attr.m_thickness, m_thickness);
    put(changes.color3D, attr.m_colorUpperValid, attr.m_colorUpper, m_color3D);
    // For a room neither the lower colour nor its flag is touched; the same goes for the seats
    // below.
    if (wholeFloor)
        put(changes.color3D, attr.m_colorLowerValid, attr.m_colorLower, m_color3D);
    put(changes.nameDisplay, attr.m_nameDisplayValid, attr.m_nameDisplay, std::int32_t(m_nameDisplay));
    attr.m_fontValid = changes.font ? 1 : 0;
    if (changes.font) {
        attr.SetLabelFont(m_font);
    }
    if (wholeFloor)
        put(changes.seats, attr.m_seatsValid, attr.m_seats, std::int32_t(m_seats));
    // The record's own shape decides here, not m_sloped, so a flag that no longer fits the record
    // cannot misdirect the heights.
    if (skRectangleAttr* slope = withShape ? SlopeOf(attr) : nullptr) {
        put(changes.height, slope->m_heightValid, slope->m_height, m_height);
        put(changes.height2, slope->m_height2Valid, slope->m_height2, m_height2);
        put(changes.thickness, slope->m_thicknessValid, slope->m_thickness, m_thickness);
    }
}

void skFloorDialogValues::ExchangeNamesAndSeats(CDataExchange* pDX, bool limitName1)
{
    // Each DDV check directly follows the DDX call of its own control, because by MFC convention a
    // failed check returns the focus to the control exchanged last.
    DDX_Text(pDX, IDC_NAME1, m_name1);
    if (limitName1)
        DDV_MaxChars(pDX, m_name1, kMaxNameLength);
    DDX_Text(pDX, IDC_NAME2, m_name2);
    DDV_MaxChars(pDX, m_name2, kMaxNameLength);
    DDX_CBIndex(pDX, IDC_NAME_DISPLAY, m_nameDisplay);
    DDX_Text(pDX, IDC_SEATS, m_seats);
    DDV_MinMaxInt(pDX, m_seats, 0, kMaxSeats);
}
