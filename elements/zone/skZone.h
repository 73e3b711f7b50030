// The zone: a closed outline that names a part of the plan for planning and
// reporting, at one of three levels (0 zone, 1 area, 2 space), with a name and
// a capacity (people). Zones have no 3D body; they feed the zone tables.
#pragma once

#include "core/skPrimitiveList.h"
#include "elements/polygon/skPolygon.h"

class skZone;
class skZoneAttr;

// One row of the zone tables: the name column of each level, the zone and its sums.
struct skZoneTableRow
{
    QString names[3];
    skZone* zone = nullptr;
    double area = 0.0; // m2
    double solidArea = 0.0;
    double movableArea = 0.0;
    double workArea = 0.0;
    double storageCapacity = 0.0;
    double currentStorage = 0.0;
    double power = 0.0;
};

// What a zone reads of a placed part for its table row; the part answers it.
class IZoneTotalsPart
{
public:
    virtual ~IZoneTotalsPart() = default;
    virtual std::int32_t IsCountedInTotal() const = 0;
    virtual double GetStorageSize() const = 0;
    virtual double GetCurrentStorage() const = 0;
    virtual double GetWatt() const = 0;
    virtual double GetMovableArea() const = 0;
    virtual double ComputeSolidArea() = 0;
    virtual double GetWorkArea() const = 0;
};

// "ゾーン", "エリア", "スペース" for levels 0 to 2; empty for any other level.
QString GetZoneLevelName(std::int32_t level);

class skZone : public skPolygon, public IZoneQueries
{
    TESSARO_DECLARE_SERIAL(skZone)
public:
    enum Level : std::int32_t { LevelZone = 0, LevelArea = 1, LevelSpace = 2 };

    skZone();
    // The outline with its pen and hatch; an empty name at levels 0 to 2 takes the level's default name.
    skZone(const skPolygon& outline, std::int32_t level, const QString& name);
    // The zone tables': no outline, pen and hatch 0, level 0, the name or the level 0 default.
    explicit skZone(const QString& name);
    skZone(const skZone& other);
    skZone& operator=(const skZone&) = delete;

    // --- overrides, in slot order ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    skPrimitive* Clone() const override;
    // The oldest format keeps a zone as a plain polygon.
    std::vector<skPrimitive*> ConvertForOldFormat(int selector) override;
    // A zone without fill draws nothing in the normal style.
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;
    // The outline, always (the list's pass for child objects).
    void DrawChildren(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                      std::int32_t color) override;
    std::uint32_t GetKindMask() const override;
    std::uint32_t GetKindId() const override;
    bool AcceptsAttr(const skPrimitiveAttr* attr) const override;
    bool ApplyAttr(const skPrimitiveAttr* attr) override;
    skPrimitiveAttr* CreateAttr() const override;
    void WriteCbsSection(CFile& writer) override;
    void WriteCbsKeys(CFile& writer) override;
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override;
    bool IsPlainPolyline() const override;
    QString GetTypeName() const override;

    // --- slot of its own ---
    virtual bool LoadSaveOleBody(CCompoundStorage& storage, bool save, int index, bool unicode);

    std::int32_t GetZoneLevel() const override { return m_level; }

    // The default name of a level ("%s%d" of its name and its counter, which advances).
    static QString MakeDefaultName(std::int32_t level);
    // The number the next default name of a level takes (0 for a level without a counter).
    static std::int32_t NextNameNumber(std::int32_t level);
    // Fills the row from the zone and the parts standing in it; the number of
    // parts counted (0 and the row untouched without a list).
    static int ComputeTableTotals(skZoneTableRow& row, skZone& zone, const skPrimitiveList* list);
    static void FillZoneNameColumn(const skZone& zone, skZoneTableRow& row);

    // Stored values, in order after the polygon's.
    std::int32_t m_level = LevelZone;
    QString m_name;
    std::int32_t m_capacity = 0;
    std::int32_t m_drawPolygon = 0;
};
