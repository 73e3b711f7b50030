// The floor's stored forms: the archive of the older layout files and the
// clipboard, and the storage "Floor" of the document image.
//
// Archive, after the polygon part: name 1, height, thickness, upper and lower
// colour; from schema 2 name 2; from schema 17 the shape as an object (a null
// object when there is none); from schema 22 the name display, the label
// position, the label font (face, size, attributes, angle, colour) and the
// seats. Writer and reader both go by the schema the archive carries for the
// class, so that every floor written in any save format reads back.
//
// Storage "Floor" (inside a room's "Room"), besides the polygon's storage and
// the shape's:
//   Floor.%d     name 1, height, thickness, upper and lower colour, name 2,
//                name display, label position x and y, label font face,
//                size, attributes, angle, colour
//   Floor.%d._1  seats
#include "elements/floor/skFloor.h"

#include "core/geometry/ReadLimits.h"
#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "elements/slope/skRectangle.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

#include <cmath>
#include <optional>

namespace {

constexpr std::uint32_t kSchemaName2 = 2;
constexpr std::uint32_t kSchemaShape = 17;
constexpr std::uint32_t kSchemaLabel = 22;
// The slab thickness of a non-rectangular shape written as a flat floor.
constexpr double kFlatShapeThickness = 100.0;

// The label's place is kept in floor widths and heights from the floor's centre.
constexpr double kLabelReach = 1000.0;
constexpr double kDefaultFontSize = 3.0;
// A label a metre high on paper: far larger than any a plan takes.
constexpr double kLargestFontSize = 1000.0;

// The label's numbers as a reader takes them: a place that is not a number, or lies farther
// off than any drag puts it, is the centre; a size that is not a positive number up to the
// largest is the default; an angle that is not a number lies level, and whole turns are dropped.
void keepLabelUsable(skPoint& position, double& size, double& angle)
{
    if (!(std::fabs(position.x) <= kLabelReach && std::fabs(position.y) <= kLabelReach))
        position = skPoint();
    if (!(size > 0.0 && size <= kLargestFontSize))
        size = kDefaultFontSize;
    angle = AngleAsRead(angle);
}

// The fields of the first stream, read or written in one pass.
struct FloorFields
{
    QString name1;
    double height = 0.0;
    double thickness = 0.0;
    std::int32_t colorUpper = 0;
    std::int32_t colorLower = 0;
    QString name2;
    std::int32_t nameDisplay = 0;
    skPoint labelPos;
    QString fontName;
    double fontSize = 0.0;
    std::int32_t fontAttr = 0;
    double fontAngle = 0.0;
    std::int32_t fontColor = 0;

    // Each field in stream order; false at the first that cannot be read or written.
    bool Transfer(platform::storage::Stream& stream, const CCompoundStorage& storage, bool save)
    {
        bool ok = true;
        auto text = [&](QString& t) { ok = ok && (save ? storage.WriteText(stream, t) : storage.ReadText(stream, t)); };
        auto real = [&](double& v) { ok = ok && (save ? stream.WriteDouble(v) : stream.ReadDouble(v)); };
        auto integer = [&](std::int32_t& v) { ok = ok && (save ? stream.WriteInt32(v) : stream.ReadInt32(v)); };
        text(name1);
        real(height);
        real(thickness);
        integer(colorUpper);
        integer(colorLower);
        text(name2);
        integer(nameDisplay);
        real(labelPos.x);
        real(labelPos.y);
        text(fontName);
        real(fontSize);
        integer(fontAttr);
        real(fontAngle);
        integer(fontColor);
        return ok;
    }
};

} // namespace

void skFloor::Serialize(CArchive& ar)
{
    if (!ModelServices::Document())
        return;
    if (ar.IsStoring()) {
        const std::uint32_t schema = GetRuntimeClass()->GetSchemaNumber();
        const IModelDocument* document = ModelServices::Document();
        // The oldest format knows no shapes: a slope goes out as a flat floor
        // of the shape's outline, its levels taken for this write only.
        const bool flatten =
            m_shape && (schema < kSchemaShape || document->GetSaveFormatSelector() == SaveFormatVersion18);
        double height = m_height;
        double thickness = m_thickness;
        if (flatten) {
            const auto* rectangle = dynamic_cast<const skRectangle*>(m_shape.get());
            height = rectangle ? rectangle->m_height2 : 0.0;
            thickness = rectangle ? rectangle->m_thickness : kFlatShapeThickness;
        }
        {
            std::optional<ShapeOutline> outline;
            if (flatten)
                outline.emplace(*this);
            skPolygon::Serialize(ar);
        }
        ar << m_name1 << height << thickness << m_colorUpper << m_colorLower;
        if (schema >= kSchemaName2)
            ar << m_name2;
        if (schema >= kSchemaShape)
            ar.WriteObject(flatten ? nullptr : m_shape.get());
        if (schema >= kSchemaLabel)
            ar << m_nameDisplay << m_labelPos.x << m_labelPos.y << m_fontName << m_fontSize << m_fontAttr
               << m_fontAngle << m_fontColor << m_seats;
        return;
    }
    skPolygon::Serialize(ar);
    ar >> m_name1 >> m_height >> m_thickness >> m_colorUpper >> m_colorLower;
    const std::uint32_t schema = ar.GetObjectSchema();
    ar.SetObjectSchema(schema);
    m_name2.clear();
    if (schema >= kSchemaName2)
        ar >> m_name2;
    m_shape.reset();
    if (schema >= kSchemaShape) {
        skShape* shape = nullptr;
        ar >> shape;
        m_shape.reset(shape);
        if (m_shape)
            m_points.clear();
    }
    if (schema < kSchemaLabel) {
        m_nameDisplay = 0;
        m_labelPos = skPoint();
        SetDefaultLabelFont();
        return;
    }
    QString face;
    ar >> m_nameDisplay >> m_labelPos.x >> m_labelPos.y >> face >> m_fontSize >> m_fontAttr >> m_fontAngle >>
        m_fontColor >> m_seats;
    SetLabelFontName(face);
    keepLabelUsable(m_labelPos, m_fontSize, m_fontAngle);
}

bool skFloor::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    return LoadSaveOleBody(storage, save, index);
}

bool skFloor::LoadSaveOleBody(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Floor", index);
    if (!EnterStorage(storage, QStringLiteral("Floor"), save))
        return true;
    bool intact = skPolygon::LoadSaveOle(storage, save, index);
    if (const auto stream = OpenStream(storage, name, save)) {
        FloorFields fields{m_name1,    m_height,   m_thickness, m_colorUpper, m_colorLower,
                           m_name2,    m_nameDisplay, m_labelPos, m_fontName, m_fontSize,
                           m_fontAttr, m_fontAngle, m_fontColor};
        const bool done = fields.Transfer(*stream, storage, save);
        if (!save && done) {
            m_name1 = fields.name1;
            m_height = fields.height;
            m_thickness = fields.thickness;
            m_colorUpper = fields.colorUpper;
            m_colorLower = fields.colorLower;
            m_name2 = fields.name2;
            m_nameDisplay = fields.nameDisplay;
            m_labelPos = fields.labelPos;
            SetLabelFontName(fields.fontName);
            m_fontSize = fields.fontSize;
            m_fontAttr = fields.fontAttr;
            m_fontAngle = fields.fontAngle;
            m_fontColor = fields.fontColor;
            keepLabelUsable(m_labelPos, m_fontSize, m_fontAngle);
        }
        intact = intact && done;
    }
    if (save) {
        if (m_shape)
            m_shape->LoadSaveOle(storage, save, index);
    } else {
        m_shape.reset(LoadShapeFromStorage(storage, index, save));
        if (m_shape)
            m_points.clear();
    }
    if (const auto stream = OpenStream(storage, name + QStringLiteral("._1"), save)) {
        std::int32_t seats = m_seats;
        const bool done = save ? stream->WriteInt32(seats) : stream->ReadInt32(seats);
        if (!save && done)
            m_seats = seats;
        intact = intact && done;
    }
    CommitAndLeave(storage);
    return intact;
}

void skFloor::GetColorIndexes(std::vector<std::int32_t*>& indexes)
{
    indexes.push_back(&m_colorUpper);
    indexes.push_back(&m_colorLower);
}
