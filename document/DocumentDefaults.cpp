// The document's defaults in the registry: one section per kind of setting
// under the application key, read when the document is made and written back
// when it ends. One list of values serves both directions.
#include "document/CCorbelDoc.h"

#include "document/DocumentMessages.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegistryText.h"

#include <vector>

#include <optional>

namespace {

using platform::registry::Key;

// Texts are kept whole (up to this length) rather than cut back to the default.
constexpr qsizetype kMaxText = 4096;

// Fetched through the message texts at each call, so the fallback font is whatever face that text
// names at the time.
QString defaultFont() { return DocumentMessages::Text(DocumentMessages::DefaultFontFace); }

// Visits every registry value of the defaults in section order. A reader sets
// each member from its value or its default; a writer sets each value from its member.
class ValueVisitor
{
public:
    virtual ~ValueVisitor() = default;
    // Selects the section for the values that follow, until the next call. It has to come before
    // the first value of a section, because the value methods carry only a name.
    virtual void Section(QStringView name) = 0;
    // The member is a plain reference because a reader assigns it while a writer only looks at it.
    // The fallback matters to the reader alone.
    virtual void Dword(QStringView name, std::int32_t& member, std::int32_t fallback) = 0;
    // Bytes have no registry type of their own here: both visitors store and fetch them as a
    // DWORD.
    virtual void Byte(QStringView name, std::uint8_t& member, std::uint8_t fallback) = 0;
    virtual void Double(QStringView name, double& member, double fallback) = 0;
    virtual void Float(QStringView name, float& member, float fallback) = 0;
    virtual void Text(QStringView name, QString& member, const QString& fallback) = 0;
};

// Opens no section itself: the caller has chosen one, so the same six names serve Floor, Room,
// Ceiling and Beam. Pillar and Ellipse list their values themselves because their hatch fallbacks
// differ, style 1 and colour 0.
void visitPenHatch(ValueVisitor& v, PenHatchSettings& s)
{
    v.Byte(u"LineStyle", s.lineStyle, 0);
    v.Byte(u"LineWidth", s.lineWidth, 0);
    v.Dword(u"LineColor", s.lineColor, 0);
    v.Byte(u"HatchStyle", s.hatchStyle, 0);
    v.Byte(u"HatchWidth", s.hatchWidth, 0);
    v.Dword(u"HatchColor", s.hatchColor, std::int32_t(RGB(192, 192, 192)));
}

// Dimensions and leaders share these values except for the name of the line colour, which the
// caller passes: DimColor or LdrColor. The section must already be open.
void visitTextStyle(ValueVisitor& v, DimensionSettings& s, QStringView lineColor)
{
    v.Byte(u"Style", s.style, 0);
    v.Byte(u"Width", s.width, 0);
    v.Dword(lineColor, s.lineColor, 0);
    v.Byte(u"Attr", s.attribute, 0);
    v.Double(u"Size", s.textSize, 4.0);
    v.Dword(u"StrColor", s.textColor, 0);
    v.Text(u"Font", s.font, defaultFont());
}

// Sections Print to Wiring, in their order.
void visitSettings(ValueVisitor& v, DocumentDefaults& d)
{
    v.Section(u"Print");
    v.Dword(u"PaperType", d.m_paperType, 9);
    v.Dword(u"Portrait", d.m_paperPortrait, 0);
    // The margin indexes run left, top, right, bottom; WriteRegistryDefaults fills the array in
    // the same order.
    v.Double(u"MarginLeft", d.m_paperMargins[0], 10.0);
    v.Double(u"MarginTop", d.m_paperMargins[1], 10.0);
    v.Double(u"MarginRight", d.m_paperMargins[2], 10.0);
    v.Double(u"MarginBottom", d.m_paperMargins[3], 10.0);
    v.Double(u"Width", d.m_paperWidth, 297.0);
    v.Double(u"Height", d.m_paperHeight, 210.0);
    Print3DSettings& p = d.m_3DPrint;
    v.Dword(u"3DPaperType", p.paperType, 9);
    v.Double(u"3DWidth", p.paperWidth, 0.0);
    v.Double(u"3DHeight", p.paperHeight, 0.0);
    v.Dword(u"3DPortrait", p.orientation, 0);
    v.Double(u"3DMarginLeft", p.margins[0], 10.0);
    v.Double(u"3DMarginTop", p.margins[1], 10.0);
    v.Double(u"3DMarginRight", p.margins[2], 10.0);
    v.Double(u"3DMarginBottom", p.margins[3], 10.0);
    v.Double(u"3DTitleX", p.titleX, 0.0);
    v.Double(u"3DTitleY", p.titleY, 0.0);
    v.Dword(u"3DTitleFontHeight", p.titleFont.height, -9);
    v.Text(u"3DTitleFontFace", p.titleFont.face, defaultFont());
    // Has to follow the visit of the face, so that SetFace receives the name a reader has just
    // stored. In a write pass it gets the name the font already holds.
    p.titleFont.SetFace(p.titleFont.face);
    v.Dword(u"3DTitleColor", p.titleColor, 0);
    v.Dword(u"3DPrintOrigin", p.printOrigin, 0);
    v.Dword(u"3DResolution", p.resolution, 0);

    v.Section(u"Guide");
    v.Double(u"GridSpan", d.m_dGridSpan, 1000.0);

    v.Section(u"LineStyle");
    LineSettings& line = d.m_LineSettings;
    for (int i = 0; i < 3; ++i) {
        // The first line has no number in its names: the loop visits Style, Width and Color, then
        // Style2, Width2 and Color2, then the same with 3.
        const QString suffix = i == 0 ? QString() : QString::number(i + 1);
        v.Byte(QStringLiteral("Style") + suffix, line.style[std::size_t(i)], 0);
        v.Byte(QStringLiteral("Width") + suffix, line.width[std::size_t(i)], 0);
        v.Dword(QStringLiteral("Color") + suffix, line.color[std::size_t(i)], 0);
    }
    v.Byte(u"Style4", line.style4, 0);
    v.Float(u"Width4", line.width4, 0.0f);
    v.Byte(u"Style5", line.style5, 0);
    v.Float(u"Width5", line.width5, 0.0f);

    v.Section(u"HatchStyle");
    v.Byte(u"Style", d.m_HatchSettings.style, 0);
    v.Byte(u"Width", d.m_HatchSettings.width, 0);
    v.Dword(u"Color", d.m_HatchSettings.color, 0);

    v.Section(u"StringStyle");
    TextSettings& t = d.m_TextSettings;
    v.Double(u"Size", t.size, 4.0);
    v.Double(u"Angle", t.angle, 0.0);
    v.Byte(u"Attr", t.attribute, 0);
    v.Byte(u"Align", t.alignment, 0);
    v.Dword(u"Color", t.color, 0);
    v.Text(u"Font", t.font, defaultFont());

    v.Section(u"DimensionStyle");
    visitTextStyle(v, d.m_DimensionSettings, u"DimColor");

    v.Section(u"LeaderStyle");
    // Visits the part leaders share with dimensions; the three Ldr values after it belong to
    // leaders only and land in the same section.
    visitTextStyle(v, d.m_LeaderSettings, u"LdrColor");
    v.Double(u"LdrExo", d.m_LeaderSettings.extension, 0.5);
    v.Byte(u"LdrLineEndStyle", d.m_LeaderSettings.lineEndStyle, 5);
    v.Double(u"LdrLineEndSize", d.m_LeaderSettings.lineEndSize, 8.0);

    v.Section(u"WallAndCeiling");
    WallSettings& w = d.m_WallSettings;
    v.Double(u"HeightOfCeiling", w.ceilingHeight, 2600.0);
    v.Double(u"ThicknessOfWall_L", w.leftThickness, 50.0);
    v.Double(u"ThicknessOfWall_R", w.rightThickness, 50.0);
    v.Dword(u"WallLineColor", w.lineColor, 0);
    v.Dword(u"WallEdgeColor", w.edgeColor, 0);
    v.Dword(u"WallHeightMethod", w.heightMethod, 0);
    v.Double(u"WallBottom", w.bottom, 0.0);
    v.Double(u"WallTop", w.top, 0.0);
    v.Dword(u"WallColorL", w.leftColor, 2);
    v.Dword(u"WallColorR", w.rightColor, 2);

    v.Section(u"Floor");
    FloorSettings& f = d.m_FloorSettings;
    visitPenHatch(v, f);
    v.Double(u"Thick", f.thickness, 100.0);
    v.Double(u"Height", f.height, 0.0);
    v.Dword(u"ColorU", f.upperColor, 1);
    v.Dword(u"ColorD", f.lowerColor, 1);
    v.Text(u"Name", f.name, {});
    v.Text(u"Name2", f.name2, {});
    v.Dword(u"DispFloorName", f.showFloorName, 0);
    v.Dword(u"DispSlopeName", f.showSlopeName, 0);

    v.Section(u"Room");
    RoomSettings& r = d.m_RoomSettings;
    // Room repeats value names of Floor, such as Thick and ColorU, so only the section keeps the
    // two sets apart.
    visitPenHatch(v, r);
    v.Double(u"Thick", r.thickness, 100.0);
    v.Double(u"Height", r.height, 0.0);
    v.Dword(u"ColorU", r.upperColor, 1);
    v.Dword(u"ColorD", r.lowerColor, 1);
    v.Text(u"Name", r.name, {});
    v.Text(u"Name2", r.name2, {});

    v.Section(u"Ceiling");
    CeilingSettings& c = d.m_CeilingSettings;
    visitPenHatch(v, c);
    v.Double(u"Thick", c.thickness, 100.0);
    v.Dword(u"ColorU", c.upperColor, 3);
    v.Dword(u"ColorD", c.lowerColor, 3);
    v.Text(u"Name", c.name, {});
    v.Dword(u"CeilingHeightMethod", c.heightMethod, 0);

    v.Section(u"Beam");
    BeamSettings& b = d.m_BeamSettings;
    visitPenHatch(v, b);
    v.Double(u"Thick", b.thickness, 500.0);
    v.Double(u"Height", b.height, 0.0);
    v.Dword(u"ColorU", b.upperColor, 3);
    v.Dword(u"ColorD", b.lowerColor, 3);
    v.Dword(u"SameCeilCol", b.sameColorAsCeiling, 1);
    v.Text(u"Name", b.name, {});
    v.Dword(u"BeamHeightMethod", b.heightMethod, 0);

    v.Section(u"Pillar");
    // Visited one by one instead of through visitPenHatch, which would change the fallbacks of the
    // hatch: style 1 instead of 0, and colour 0 instead of the grey.
    PillarSettings& pl = d.m_PillarSettings;
    v.Byte(u"LineStyle", pl.lineStyle, 0);
    v.Byte(u"LineWidth", pl.lineWidth, 0);
    v.Dword(u"LineColor", pl.lineColor, 0);
    v.Byte(u"HatchStyle", pl.hatchStyle, 1);
    v.Byte(u"HatchWidth", pl.hatchWidth, 0);
    v.Dword(u"HatchColor", pl.hatchColor, 0);
    v.Dword(u"HeightMethod", pl.heightMethod, 0);
    v.Double(u"Bottom", pl.bottom, 0.0);
    v.Double(u"Top", pl.top, 0.0);
    v.Dword(u"Color", pl.color, 2);

    v.Section(u"Ellipse");
    EllipseSettings& e = d.m_EllipseSettings;
    v.Double(u"Width", e.width, 2000.0);
    v.Double(u"Height", e.height, 2000.0);
    v.Byte(u"LineStyle", e.lineStyle, 0);
    v.Byte(u"LineWidth", e.lineWidth, 0);
    v.Dword(u"LineColor", e.lineColor, 0);
    v.Byte(u"HatchStyle", e.hatchStyle, 1);
    v.Dword(u"HatchColor", e.hatchColor, 0);

    v.Section(u"Wiring");
    // The position of a prefix is also the index into the wiring arrays, so reordering this list
    // would swap the stored settings. Index 1 gives LanLineStyle, LanLineWidth and LanLineColor.
    static const char* const lines[3] = {"Tel", "Lan", "Ac"};
    for (int i = 0; i < 3; ++i) {
        const QString prefix = QLatin1String(lines[i]);
        // The joined name is a temporary that ends with the call, so a visitor that keeps a name
        // must copy it.
        v.Byte(prefix + QLatin1String("LineStyle"), d.m_WiringSettings.style[std::size_t(i)], 0);
        v.Byte(prefix + QLatin1String("LineWidth"), d.m_WiringSettings.width[std::size_t(i)], 0);
        v.Dword(prefix + QLatin1String("LineColor"), d.m_WiringSettings.color[std::size_t(i)], 0);
    }
}

void visitDxf(ValueVisitor& v, DxfSettings& x)
{
    v.Section(u"DXF");
    v.Dword(u"DXFInCoordinate", x.importUnit, 1);
    // The unit has to be visited first, because the fallback ratio is worked out from it: a stored
    // unit 2 without a stored ratio reads as 25.4. The export pair below depends on the same
    // order.
    v.Double(u"DXFInRatio", x.importRatio, DxfSettings::UnitRatio(x.importUnit));
    v.Dword(u"DXFInOffset", x.importCentre, 1);
    v.Dword(u"DXFOutCoordinate", x.exportUnit, 1);
    v.Dword(u"DXFOutLayer", x.exportLayerNaming, 0);
    v.Double(u"DXFOutRatio", x.exportRatio, DxfSettings::UnitRatio(x.exportUnit));
}

void visitRectSizes(ValueVisitor& v, RectSizes& sizes)
{
    // Name i belongs to value i of RectSizes, so a new size needs its name at the same position.
    // With fewer names than kCount the remaining pointers would be null.
    static const char16_t* const names[RectSizes::kCount] = {
        u"FloorX",   u"FloorY",   u"FloorAngle",  u"CeilingX", u"CeilingY", u"CeilingAngle",
        u"BeamX",    u"BeamY",    u"BeamAngle",   u"PillarX",  u"PillarY",  u"PillarAngle",
        u"PillarRX", u"PillarRY", u"WallX",       u"WallY",    u"WallAngle"};
    v.Section(u"RectSize");
    // A freshly made RectSizes supplies the fallbacks, so these defaults are kept in that type and
    // not in this list.
    const RectSizes fallback;
    for (int i = 0; i < RectSizes::kCount; ++i)
        v.Double(QStringView(names[i]), sizes.values[std::size_t(i)], fallback.values[std::size_t(i)]);
}

void visitCsv(ValueVisitor& v, DocumentDefaults& d)
{
    v.Section(u"CSV");
    v.Text(u"CSVHeaderFile", d.m_strCSVHeaderFile, {});
    v.Dword(u"CSVHeader", d.m_nCSVHeader, 1);
}

// Fills the members from the registry. When a section gives no key, m_key is empty and each value
// of that section takes its fallback, so a first run without any stored settings needs no special
// case.
class Reader : public ValueVisitor
{
public:
    // Replaces the key of the section before; values visited from here on are looked up in the new
    // one.
    void Section(QStringView name) override { m_key = platform::registry::openApplicationSection(name); }
    void Dword(QStringView name, std::int32_t& member, std::int32_t fallback) override
    {
        const auto value = m_key ? m_key->readDword(name) : std::nullopt;
        // The cast brings negative numbers back: the font height -9 is written as 0xFFFFFFF7 and
        // read as -9 again.
        member = value ? std::int32_t(*value) : fallback;
    }
    void Byte(QStringView name, std::uint8_t& member, std::uint8_t fallback) override
    {
        const auto value = m_key ? m_key->readDword(name) : std::nullopt;
        // A stored number above 255 is not refused but cut to its low byte: 0x105 reads as 5.
        member = value ? std::uint8_t(*value & 0xFF) : fallback;
    }
    void Double(QStringView name, double& member, double fallback) override
    {
        const auto value = m_key ? m_key->readDouble(name) : std::nullopt;
        // The test asks whether a value is there, not what it is, so a stored 0.0 is kept and does
        // not bring back the fallback. No range is checked.
        member = value ? *value : fallback;
    }
    void Float(QStringView name, float& member, float fallback) override
    {
        // Floats are stored as doubles, so the lookup and the fallback are left to Double and only
        // the result is narrowed.
        double value = fallback;
        Double(name, value, fallback);
        member = float(value);
    }
    void Text(QStringView name, QString& member, const QString& fallback) override
    {
        const auto value = m_key ? m_key->readString(name, kMaxText) : std::nullopt;
        member = value ? *value : fallback;
    }

private:
    // Empty before the first Section call and whenever the section gave no key, hence the test in
    // each lookup.
    std::optional<Key> m_key;
};

// Collects every value and writes them to the user's store in one change:
// the store is rewritten once, not once per value.
class Writer : public ValueVisitor
{
public:
    // Only remembers the name; the registry is not touched before Commit.
    void Section(QStringView name) override { m_section = name.toString(); }
    void Dword(QStringView name, std::int32_t& member, std::int32_t) override
    {
        // The unsigned cast keeps the bits of a negative number, which Reader::Dword turns back.
        add(name, platform::registry::Value::dword(quint32(member)));
    }
    void Byte(QStringView name, std::uint8_t& member, std::uint8_t) override
    {
        add(name, platform::registry::Value::dword(member));
    }
    void Double(QStringView name, double& member, double) override
    {
        add(name, platform::registry::Value::real(member));
    }
    void Float(QStringView name, float& member, float) override
    {
        // Widening a float to double is exact, so the value read back by Reader::Float is the same
        // one.
        add(name, platform::registry::Value::real(double(member)));
    }
    void Text(QStringView name, QString& member, const QString&) override
    {
        add(name, platform::registry::Value::string(member));
    }
    // Has to be called after the last value: there is no destructor that does it, so without this
    // call the collected values are dropped.
    void Commit()
    {
        using namespace platform::registry;
        const QString root = applicationKeyPath();
        RegistryStore::of(Hive::CurrentUser).write([&](KeyTree& tree) {
            // Each entry carries its own section, so entries of one section need not stand
            // together: the Guide values arrive in two separate runs.
            for (auto& [section, name, value] : m_values)
                setKeyValue(ensureKey(tree, root + u'\\' + section), name, value);
            // The callback answers true only when there was at least one value to set.
            return !m_values.empty();
        });
    }

private:
    // Files the value under the section chosen last. The name is copied because the view may point
    // into a temporary string of the caller.
    void add(QStringView name, platform::registry::Value value)
    {
        m_values.push_back({m_section, name.toString(), std::move(value)});
    }
    // Owns its texts, since it has to outlast the visit that made it.
    struct Entry
    {
        QString section;
        QString name;
        platform::registry::Value value;
    };
    QString m_section;
    std::vector<Entry> m_values;
};

} // namespace

// Supplies the fallback ratio for a DXF unit in visitDxf. Unit 1, the fallback unit of both
// directions, has no case of its own and gets 1.0, as does any unknown number.
double DxfSettings::UnitRatio(std::int32_t unit)
{
    switch (unit) {
    case 0:
        return 1000.0;
    case 2:
        return 25.4;
    case 3:
        return 304.8;
    default:
        return 1.0;
    }
}

// Sets the defaults in one pass with a single Reader, whose section changes as the visits go on.
// Missing values are no error; they leave the fallback in the member.
void CCorbelDoc::ReadRegistryDefaults()
{
    DocumentDefaults& d = m_state->defaults;
    Reader reader;
    visitSettings(reader, d);
    // The zone kinds are not among the visited values, so they are put back to their initial state
    // here.
    d.m_ZoneKinds = ZoneKinds();
    visitDxf(reader, d.m_DxfSettings);
    visitRectSizes(reader, d.m_RectSizes);
    visitCsv(reader, d);
    // The snap mode of one run is not carried to the next.
    d.m_nSnapMode = d.m_nSnapModeBar = 0;
}

// Works on a copy of the defaults: the visitors need members they could change, and the paper
// values below must not alter the defaults held by the document.
void CCorbelDoc::WriteRegistryDefaults() const
{
    DocumentDefaults d = m_state->defaults;
    // The paper in use replaces the paper defaults that were read at the start, so its type,
    // margins and size are what the next document begins with.
    const skPaper& paper = m_state->m_Paper;
    d.m_paperType = paper.m_paperType;
    d.m_paperPortrait = paper.m_portrait;
    d.m_paperMargins = {paper.m_marginLeft, paper.m_marginTop, paper.m_marginRight, paper.m_marginBottom};
    d.m_paperWidth = paper.m_width;
    d.m_paperHeight = paper.m_height;
    Writer writer;
    visitSettings(writer, d);
    // Returns to Guide, because visitSettings ended in Wiring and the two values would otherwise
    // be filed there. They are written here by themselves since the shared list does not contain
    // them.
    writer.Section(u"Guide");
    writer.Dword(u"PickType", d.m_nSnapMode, 0);
    writer.Dword(u"PrePickType", d.m_nSnapModeBar, 0);
    // The order of these three differs from the one used in reading, which does no harm because
    // each opens its own section first.
    visitRectSizes(writer, d.m_RectSizes);
    visitDxf(writer, d.m_DxfSettings);
    visitCsv(writer, d);
    // Up to this point everything is only collected in memory; values added later would not be
    // stored.
    writer.Commit();
}
