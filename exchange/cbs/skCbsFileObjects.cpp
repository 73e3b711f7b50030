// The object sections of the CBS reader: each starts from its defaults, reads its keys and
// appends the object it makes.
#include "exchange/cbs/skCbsFile.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/beam/skBeam.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/dimension/skDimension.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMaster.h"
#include "elements/floor/skFloor.h"
#include "elements/leader/skLeader.h"
#include "elements/pillar/skPillar.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "elements/wall/skWall.h"
#include "elements/wire/skWire.h"
#include "elements/zone/skZone.h"
#include "exchange/cbs/CbsValues.h"

namespace {

// Used for texts, dimensions and leaders whose section has no StringFont key. The floor reader
// does not use it: a floor without a FontName key keeps the font it was constructed with.
const QString kDefaultFont = QStringLiteral("ＭＳ ゴシック");

// Packs the three switches into one byte, one bit each, so they combine freely: bold with
// underline gives 2 | 4 = 6, and all three give 7.
std::uint8_t styleBits(bool italic, bool bold, bool underline)
{
    return std::uint8_t((italic ? 1 : 0) | (bold ? 2 : 0) | (underline ? 4 : 0));
}

// Italic, Bold and Underline, shared by texts, leaders and dimensions.
struct TextStyleKeys
{
    bool italic = false;
    bool bold = false;
    bool underline = false;

    // Returns true when the line was one of the three keys, whatever its value, so callers can
    // chain it with || after another key reader and move on to the next line. A key that is
    // missing leaves its switch off, and a nonzero number turns it on.
    bool Read(const QString& line)
    {
        QString value;
        if (MatchCbsKey(u"Italic=", value, line))
            italic = CbsInt(value) != 0;
        else if (MatchCbsKey(u"Bold=", value, line))
            bold = CbsInt(value) != 0;
        else if (MatchCbsKey(u"Underline=", value, line))
            underline = CbsInt(value) != 0;
        else
            return false;
        return true;
    }
    std::uint8_t Bits() const { return styleBits(italic, bold, underline); }
};

// Clamps before narrowing, so an out-of-range number lands on the nearest end instead of wrapping:
// 300 gives 255 where a bare cast would give 44, and -1 gives 0 where a cast would give 255.
std::uint8_t byteCode(std::int32_t value)
{
    return std::uint8_t(std::clamp(value, 0, 255));
}

// Feeds the points in file order to shapes whose constructors are not handed a point list. It runs
// before Append, because Append works out the bounds and needs the points in place.
void addPoints(skPolyline& shape, const std::vector<skPoint>& points)
{
    for (const skPoint& point : points)
        shape.AddPoint(point);
}

} // namespace

// The pattern the other object sections follow: take the key lines, fill a set of defaults, then
// resolve layer and group, build the object and append it. The result of ReadLineKeys is dropped
// here, so a line it does not know is skipped without stopping the read.
void skCbsFile::ReadPolyline(skPrimitiveList& target)
{
    LineValues values;
    for (const QString& line : TakeSection())
        ReadLineKeys(line, values);
    // Resolved after the loop, because the keys may come in any order. The layer has to come
    // before the group, since MapGroupNumber is given the document layer and not the number from
    // the file.
    const std::int32_t layer = DocumentLayer(values, 0);
    const std::int32_t group = MapGroupNumber(target, values.fileGroup, layer);
    Append(target, new skPolyline(layer, byteCode(values.lineStyle), byteCode(values.lineWidth), values.lineColor,
                                  values.points, group));
}

void skCbsFile::ReadWire(skPrimitiveList& target)
{
    LineValues values;
    // A section without a Type key makes a free wire with radius 0.
    std::int32_t type = skWire::kFree;
    double radius = 0.0;
    QString value;
    for (const QString& line : TakeSection()) {
        if (ReadLineKeys(line, values))
            continue;
        // A type the program does not know draws as a free wire; a radius below 0 as sharp corners.
        if (MatchCbsKey(u"Type=", value, line))
            type = CbsInt(value) == skWire::kRouted ? skWire::kRouted : skWire::kFree;
        else if (MatchCbsKey(u"Radius=", value, line))
            radius = std::max(CbsReal(value), 0.0);
    }
    const std::int32_t layer = DocumentLayer(values, 0);
    const std::int32_t group = MapGroupNumber(target, values.fileGroup, layer);
    // Carries the layer, pen, points and group into the wire's constructor, which takes a path and
    // a type. The radius is not part of that call and is set on the wire before Append.
    const skPolyline path(layer, byteCode(values.lineStyle), byteCode(values.lineWidth), values.lineColor, values.points,
                          group);
    auto* wire = new skWire(path, type);
    wire->m_radius = radius;
    Append(target, wire);
}

namespace {

skPolygon makePolygon(const skCbsFile::LineValues& values, std::int32_t layer, std::int32_t group)
{
    // Mind the argument order: the group comes first and the layer last, and the width comes
    // before the style, while skPolyline takes layer first, group last and style before width. The
    // swapped pairs have the same types, so a mix-up would compile without complaint.
    skPolygon polygon(group, values.lineColor, byteCode(values.lineWidth), byteCode(values.lineStyle),
                      byteCode(values.hatchStyle), 0, values.hatchColor, layer);
    addPoints(polygon, values.points);
    return polygon;
}

} // namespace

// Reads the line keys and the hatch keys through ReadPolygonKeys, and shares makePolygon with
// ReadZone so that both sections turn the same values into the same outline.
void skCbsFile::ReadPolygon(skPrimitiveList& target)
{
    LineValues values;
    for (const QString& line : TakeSection())
        ReadPolygonKeys(line, values);
    const std::int32_t layer = DocumentLayer(values, 0);
    const std::int32_t group = MapGroupNumber(target, values.fileGroup, layer);
    Append(target, new skPolygon(makePolygon(values, layer, group)));
}

void skCbsFile::ReadZone(skPrimitiveList& target)
{
    LineValues values;
    std::int32_t level = 0;
    QString name;
    QString value;
    for (const QString& line : TakeSection()) {
        if (ReadPolygonKeys(line, values))
            continue;
        // Keeps the level within 0 to 2, so a file value of 5 is stored as 2 and -1 as 0. Without
        // the key the level stays 0.
        if (MatchCbsKey(u"ZoneLevel=", value, line))
            level = std::clamp(CbsInt(value), 0, 2);
        else if (MatchCbsKey(u"ZoneName=", value, line))
            name = CbsValueText(value);
    }
    const std::int32_t layer = DocumentLayer(values, 0);
    const std::int32_t group = MapGroupNumber(target, values.fileGroup, layer);
    Append(target, new skZone(makePolygon(values, layer, group), level, name));
}

namespace {

// AutoHeight, BottomHeight, TopHeight and Thickness of walls, pillars, ceilings and beams.
struct HeightKeys
{
    // These values stand when a section lacks the key. A wall uses all four; a pillar takes no
    // thickness, and a ceiling or beam takes no top height, so those keys are accepted there but
    // have no effect.
    bool autoHeight = true;
    double bottom = 0.0;
    double top = 2800.0;
    double thickness = 100.0;

    // Returns true when the line was one of the four keys, so that ReadWall can skip its own test
    // for it. ReadPillar and ReadShell ignore the result, because they have no further keys to
    // try.
    bool Read(const QString& line)
    {
        QString value;
        if (MatchCbsKey(u"AutoHeight=", value, line))
            autoHeight = CbsInt(value) != 0;
        else if (MatchCbsKey(u"BottomHeight=", value, line))
            bottom = CbsReal(value);
        else if (MatchCbsKey(u"TopHeight=", value, line))
            top = CbsReal(value);
        else if (MatchCbsKey(u"Thickness=", value, line))
            thickness = CbsReal(value);
        else
            return false;
        return true;
    }
};

} // namespace

void skCbsFile::ReadWall(skPrimitiveList& target)
{
    LineValues values;
    HeightKeys heights;
    platform::gdi::COLORREF edgeColor = 0;
    QString value;
    for (const QString& line : TakeSection()) {
        // The || stops at the first reader that accepts the line, so the height keys see just the
        // lines that the line keys refused, and EdgeColor is tried last.
        if (ReadLineKeys(line, values) || heights.Read(line))
            continue;
        if (MatchCbsKey(u"EdgeColor=", value, line))
            CbsColor(value, edgeColor);
    }
    skWall::Attrs attrs;
    attrs.lineColor = values.lineColor;
    attrs.edgeColor = edgeColor;
    attrs.heightMethod = heights.autoHeight ? skWall::HeightAuto : skWall::HeightManual;
    // Walls, pillars and floors fall back to layer 1, not to 0 as lines and texts do. The layer
    // must be stored before the next line, which passes it to the group mapping.
    attrs.layer = DocumentLayer(values, 1);
    attrs.group = MapGroupNumber(target, values.fileGroup, attrs.layer);
    attrs.bottom = heights.bottom;
    attrs.top = heights.top;
    // The file gives the full thickness and the wall wants one value for each side of its centre
    // line: 100 becomes 50 left and 50 right.
    attrs.thickLeft = attrs.thickRight = heights.thickness / 2.0;
    // The centre line is given 0 for both style and width; the file's line colour, points, layer
    // and group are passed on.
    const skPolyline centre(attrs.layer, 0, 0, values.lineColor, values.points, attrs.group);
    Append(target, new skWall(centre, attrs));
}

// A pillar is an outline with a hatch, so its lines go to the polygon keys first and the leftovers
// to the height keys.
void skCbsFile::ReadPillar(skPrimitiveList& target)
{
    LineValues values;
    HeightKeys heights;
    for (const QString& line : TakeSection())
        if (!ReadPolygonKeys(line, values))
            heights.Read(line);
    const std::int32_t layer = DocumentLayer(values, 1);
    const std::int32_t group = MapGroupNumber(target, values.fileGroup, layer);
    auto* pillar = new skPillar(layer, group, values.lineColor, byteCode(values.hatchStyle), values.hatchColor,
                                heights.autoHeight ? skPillar::HeightAuto : skPillar::HeightManual, heights.bottom,
                                heights.top);
    addPoints(*pillar, values.points);
    Append(target, pillar);
}

// Reads ceilings and beams, whose sections have the same keys. The beam flag picks the default
// thickness and the class to build; layer, group, points and appending are common to both.
void skCbsFile::ReadShell(skPrimitiveList& target, bool beam)
{
    LineValues values;
    HeightKeys heights;
    // Set before the loop so that a Thickness key in the section still replaces it. A beam without
    // the key is 500 high, a ceiling 100 thick.
    heights.thickness = beam ? 500.0 : 100.0;
    for (const QString& line : TakeSection())
        if (!ReadPolygonKeys(line, values))
            heights.Read(line);
    const std::int32_t layer = DocumentLayer(values, 5);
    const std::int32_t group = MapGroupNumber(target, values.fileGroup, layer);
    // Held as the common base so that one call adds the points and one call appends, whichever
    // branch made the object.
    skPolyline* shell = nullptr;
    if (beam) {
        skBeam::Values beamValues;
        beamValues.heightMethod = heights.autoHeight ? skBeam::HeightAuto : skBeam::HeightManual;
        beamValues.bottomHeight = heights.bottom;
        // For a beam the Thickness key is its height, measured along with the bottom height; the
        // TopHeight key is not used.
        beamValues.beamHeight = heights.thickness;
        shell = new skBeam(layer, group, values.lineColor, byteCode(values.hatchStyle), values.hatchColor, beamValues);
    } else {
        skCeiling::Values ceilingValues;
        ceilingValues.heightMethod = heights.autoHeight ? skCeiling::HeightAuto : skCeiling::HeightManual;
        // A ceiling's height is taken from the BottomHeight key, with its thickness given
        // separately.
        ceilingValues.height = heights.bottom;
        ceilingValues.thickness = heights.thickness;
        shell = new skCeiling(layer, group, values.lineColor, byteCode(values.hatchStyle), values.hatchColor,
                              ceilingValues);
    }
    addPoints(*shell, values.points);
    Append(target, shell);
}

void skCbsFile::ReadFloor(skPrimitiveList& target)
{
    LineValues values;
    skFloor::Attrs attrs;
    // Set before the keys are read, so that Thickness and DispFloorName can replace them.
    attrs.thickness = 100.0;
    attrs.nameDisplay = 1;
    bool labelPositionSet = false;
    skPoint labelPosition;
    // The label settings are optional so that a missing key can be told from one that holds 0 or
    // an empty name. A setting without a key leaves the floor with the value it got on
    // construction.
    std::optional<QString> fontName;
    std::optional<double> fontSize, fontAngle;
    std::optional<std::int32_t> fontAttr;
    std::optional<platform::gdi::COLORREF> fontColor;
    QString value;
    for (const QString& line : TakeSection()) {
        if (ReadPolygonKeys(line, values))
            continue;
        // Receives the FontColor value. fontColor is filled only if CbsColor accepts it, so an
        // unreadable colour counts as no colour given.
        platform::gdi::COLORREF color = 0;
        if (MatchCbsKey(u"Name1=", value, line))
            attrs.name1 = CbsValueText(value);
        else if (MatchCbsKey(u"Name2=", value, line))
            attrs.name2 = CbsValueText(value);
        else if (MatchCbsKey(u"Height=", value, line))
            attrs.height = CbsReal(value);
        else if (MatchCbsKey(u"Thickness=", value, line))
            attrs.thickness = CbsReal(value);
        else if (MatchCbsKey(u"Height2=", value, line))
            ; // a sloped floor's second height: the floor is read flat
        else if (MatchCbsKey(u"DispFloorName=", value, line))
            attrs.nameDisplay = CbsInt(value);
        else if (MatchCbsKey(u"StringPos=", value, line))
            labelPositionSet = CbsPoint(value, labelPosition) || labelPositionSet;
        else if (MatchCbsKey(u"FontName=", value, line))
            fontName = value;
        else if (MatchCbsKey(u"FontSize=", value, line))
            fontSize = CbsReal(value);
        else if (MatchCbsKey(u"FontAttr=", value, line))
            fontAttr = CbsInt(value);
        else if (MatchCbsKey(u"FontAngle=", value, line))
            fontAngle = CbsReal(value);
        else if (MatchCbsKey(u"FontColor=", value, line) && CbsColor(value, color))
            fontColor = color;
    }
    attrs.lineColor = values.lineColor;
    attrs.hatchColor = values.hatchColor;
    attrs.hatchStyle = byteCode(values.hatchStyle);
    attrs.layer = DocumentLayer(values, 1);
    attrs.group = MapGroupNumber(target, values.fileGroup, attrs.layer);
    auto* floor = new skFloor(attrs);
    addPoints(*floor, values.points);
    // The flag stays true once one StringPos has been read as a point, so a later unreadable one
    // does not cancel it. Without a point the floor's own label position stands.
    if (labelPositionSet)
        floor->m_labelPos = labelPosition;
    if (fontName)
        floor->SetLabelFontName(*fontName);
    if (fontSize)
        floor->m_fontSize = *fontSize;
    if (fontAttr)
        floor->m_fontAttr = *fontAttr;
    if (fontAngle)
        floor->m_fontAngle = *fontAngle;
    if (fontColor)
        floor->m_fontColor = std::int32_t(*fontColor);
    Append(target, floor);
}

void skCbsFile::ReadStringSection(skPrimitiveList& target)
{
    LineValues values;
    TextStyleKeys style;
    // This placeholder, meaning "not set", remains as the text when the section has no String key.
    QString text = QStringLiteral("未設定");
    QString font = kDefaultFont;
    double height = 1000.0;
    double angle = 0.0;
    platform::gdi::COLORREF color = 0;
    skPoint position;
    QString value;
    for (const QString& line : TakeSection()) {
        // Takes just Layer and Group from the shared keys: a text has no points or line of its
        // own, and its colour comes from StringColor.
        if (ReadLayerGroupKey(line, values) || style.Read(line))
            continue;
        if (MatchCbsKey(u"StringFont=", value, line))
            font = value;
        else if (MatchCbsKey(u"StringHeight=", value, line))
            height = CbsReal(value);
        else if (MatchCbsKey(u"StringAngle=", value, line))
            angle = CbsReal(value);
        else if (MatchCbsKey(u"StringColor=", value, line))
            CbsColor(value, color);
        else if (MatchCbsKey(u"String=", value, line))
            text = CbsValueText(value);
        else if (MatchCbsKey(u"Position=", value, line))
            CbsPoint(value, position);
    }
    const std::int32_t layer = DocumentLayer(values, 0);
    const std::int32_t group = MapGroupNumber(target, values.fileGroup, layer);
    auto* string = new skString(layer, group, style.Bits(), 0x11, color, font, height, angle);
    string->m_x = position.x;
    string->m_y = position.y;
    // Position, font and height are in place before the text is measured. SetHeight then runs with
    // the text already set, so keep this order, with Append last.
    string->SetTextAndMeasure(text);
    string->SetHeight(height);
    Append(target, string);
}

// The caller chooses the kind; all kinds share these keys. LineColor and LineStyle are matched
// here by hand because ReadLayerGroupKey handles neither.
void skCbsFile::ReadDimension(skPrimitiveList& target, std::uint8_t kind)
{
    LineValues values;
    TextStyleKeys style;
    QString font = kDefaultFont;
    double height = 1000.0;
    platform::gdi::COLORREF textColor = 0;
    std::vector<double> position;
    QString value;
    for (const QString& line : TakeSection()) {
        if (ReadLayerGroupKey(line, values) || style.Read(line))
            continue;
        if (MatchCbsKey(u"StringHeight=", value, line))
            height = CbsReal(value);
        else if (MatchCbsKey(u"StringColor=", value, line))
            CbsColor(value, textColor);
        else if (MatchCbsKey(u"StringFont=", value, line))
            font = value;
        else if (MatchCbsKey(u"Position=", value, line))
            position = CbsNumbers(value, 6);
        else if (MatchCbsKey(u"LineColor=", value, line))
            CbsColor(value, values.lineColor);
        else if (MatchCbsKey(u"LineStyle=", value, line))
            values.lineStyle = CbsInt(value);
    }
    // Guarantees six numbers for the loop below, which would otherwise read past the end. Missing
    // ones become 0: four numbers 10, 20, 30, 40 give the points (10, 20), (30, 40) and (0, 0),
    // and a section without Position puts all three at the origin.
    position.resize(6, 0.0);
    const std::int32_t layer = DocumentLayer(values, 0);
    const std::int32_t group = MapGroupNumber(target, values.fileGroup, layer);
    auto* dimension = new skDimension(layer, group, kind, byteCode(values.lineStyle), 0, style.Bits(),
                                      values.lineColor, textColor, font, height);
    for (std::size_t i = 0; i < 3; ++i)
        dimension->m_points[i] = skPoint(position[2 * i], position[2 * i + 1]);
    // Must follow the points, which it works from, and precede Append, which takes the bounds of
    // the finished dimension.
    dimension->Recalculate(true);
    Append(target, dimension);
}

void skCbsFile::ReadLeader(skPrimitiveList& target)
{
    LineValues values;
    TextStyleKeys style;
    QString text, text2;
    QString font = kDefaultFont;
    double height = 1000.0;
    platform::gdi::COLORREF textColor = 0;
    // These three defaults apply when the line end and distance keys are missing. The style is
    // clamped to a byte when the leader is made; the distance and size are passed on as read.
    std::int32_t endStyle = 5;
    double distance = 0.5;
    double endSize = 8.0;
    QString value;
    for (const QString& line : TakeSection()) {
        if (ReadLineKeys(line, values) || style.Read(line))
            continue;
        if (MatchCbsKey(u"String=", value, line))
            text = CbsValueText(value);
        else if (MatchCbsKey(u"String2=", value, line))
            text2 = CbsValueText(value);
        else if (MatchCbsKey(u"StringHeight=", value, line))
            height = CbsReal(value);
        else if (MatchCbsKey(u"StringColor=", value, line))
            CbsColor(value, textColor);
        else if (MatchCbsKey(u"StringFont=", value, line))
            font = value;
        else if (MatchCbsKey(u"LineEndStyle=", value, line))
            endStyle = CbsInt(value);
        else if (MatchCbsKey(u"StringDistance=", value, line))
            distance = CbsReal(value);
        else if (MatchCbsKey(u"LineEndSize=", value, line))
            endSize = CbsReal(value);
    }
    // Joined after the loop, so String2 may stand before String in the file. "A" and "B" become
    // two lines, "A\r\nB"; an empty second text adds no line break.
    if (!text2.isEmpty())
        text += QStringLiteral("\r\n") + text2;
    const std::int32_t layer = DocumentLayer(values, 0);
    const std::int32_t group = MapGroupNumber(target, values.fileGroup, layer);
    auto* leader = new skLeader(layer, group, byteCode(values.lineStyle), byteCode(values.lineWidth), values.lineColor,
                                text, font, style.Bits(), textColor, byteCode(endStyle), height, distance, endSize);
    addPoints(*leader, values.points);
    Append(target, leader);
}

// Places a door from the fitting table, so the table has to be in m_fittingMap before this section
// is read. The section's lines are taken before the number is checked, so a fitting that makes
// nothing still leaves the reader at the next header.
void skCbsFile::ReadFitting(skPrimitiveList& target)
{
    LineValues values;
    std::int32_t number = 0;
    skPoint position;
    skDoor::Size size;
    // Marks both sizes as not given. Further down, 0 or less is replaced with the master's size,
    // so a file that writes Width=0 gets the master's width too.
    size.width = size.height = -1.0;
    double angle2 = 0.0;
    std::int32_t reverse = 0, reverse2 = 0;
    QString value;
    for (const QString& line : TakeSection()) {
        if (ReadLayerGroupKey(line, values))
            continue;
        if (MatchCbsKey(u"Number=", value, line))
            number = CbsInt(value);
        else if (MatchCbsKey(u"Position=", value, line))
            CbsPoint(value, position);
        else if (MatchCbsKey(u"BottomHeight=", value, line))
            size.bottom = CbsReal(value);
        else if (MatchCbsKey(u"Angle=", value, line))
            size.angle = CbsReal(value);
        else if (MatchCbsKey(u"Width=", value, line))
            size.width = CbsReal(value);
        else if (MatchCbsKey(u"Height=", value, line))
            size.height = CbsReal(value);
        else if (MatchCbsKey(u"Reverse=", value, line))
            reverse = CbsInt(value);
        else if (MatchCbsKey(u"PRO2_Angle=", value, line))
            angle2 = CbsReal(value);
        else if (MatchCbsKey(u"PRO2_Reverse=", value, line))
            reverse2 = CbsInt(value);
    }
    // A number that names no entry of the table, or an entry without a master, makes nothing.
    if (!m_document || number < 1 || std::size_t(number) > m_fittingMap.size() || m_fittingMap[std::size_t(number - 1)] < 0)
        return;
    // Numbers in the file count from 1 and the map from 0, so Number=3 reads entry 2. The test
    // above has already ruled out numbers outside the map and entries holding -1.
    const int index = m_fittingMap[std::size_t(number - 1)];
    skDoorMaster* master = m_document->GetDoorMasters().GetAt(index);
    if (size.width <= 0)
        size.width = master->Width;
    // No key sets the depth, so it comes from the master even when the file gives its own width
    // and height.
    size.depth = master->Depth;
    if (size.height <= 0)
        size.height = master->Height;
    // From version 2000 on, the PRO2_ keys replace Angle and Reverse outright, so a file without
    // them gets 0 for both. Older files, and those whose version is still the initial -1, keep the
    // plain keys.
    if (m_version >= 2000) {
        reverse = reverse2;
        size.angle = angle2;
    } else if (master->M3dConvertReversed) {
        // Sets the flag rather than toggling it, and turns the door half round: Angle=90 with
        // Reverse=0 becomes 270 with reverse 1. The angle is not brought back below 360 here, so
        // 270 becomes 450.
        reverse = 1;
        size.angle += 180.0;
    }
    // Fittings fall back to layer 2.
    const std::int32_t layer = DocumentLayer(values, 2);
    const std::int32_t group = MapGroupNumber(target, values.fileGroup, layer);
    auto* door = new skDoor(master, reverse != 0 ? 1 : 0, layer, group, position, size);
    // The door is given its master as a pointer and also as its index in the document's door
    // masters; both must name the same master.
    door->SetMasterIndex(index);
    Append(target, door);
}
