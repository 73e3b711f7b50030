// The attribute record of walls: the values that dialogs and rooms read from a
// wall and write back to it, with one change flag per group of values
// (non-zero: the group is meant). skWallAttrEx adds the finer flags of the
// change of several selected walls at once.
#pragma once

#include <array>
#include <cstdint>

class CArchive;
class CCompoundStorage;

// One band entry: height in mm (0 = no band) and a colour-table index.
// Bands 0 to 3 are Habaki, Mawaribuchi, Koshikabe and KoshikabeMikiri on the
// left side, 4 to 7 the same on the right side.
struct skWallBand
{
    double height = 0.0;
    std::int32_t color = 0;
    bool operator==(const skWallBand&) const = default;
};

inline constexpr int kWallBandCount = 8;
using skWallBands = std::array<skWallBand, kWallBandCount>;

class skWallAttr
{
public:
    // The groups, in the order of their flags.
    enum Group {
        GroupColors,
        GroupHeight,
        GroupThickness,
        GroupBand0,
        GroupBand1,
        GroupBand2,
        GroupBand3,
        GroupExtra,
        GroupBand4,
        GroupBand5,
        GroupBand6,
        GroupBand7,
        GroupLength,
        GroupReverse,
        GroupCount
    };
    // The flag of band b (0..7).
    static Group BandGroup(int band) { return Group(band < 4 ? GroupBand0 + band : GroupBand4 + band - 4); }

    skWallAttr();
    skWallAttr(const skWallAttr&) = default;
    skWallAttr& operator=(const skWallAttr&) = default;
    virtual ~skWallAttr();
    // Storage "WallAttr" (index -1) or "WallAttr.%d" with one stream of the
    // same name; the flags are not stored.
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save, int index);
    // The archive form; the length stands after the top height here.
    void Serialize(CArchive& ar);

    bool IsSet(Group group) const { return m_flags[group] != 0; }
    void SetFlag(Group group, std::int32_t value) { m_flags[group] = value; }

    // Copies the values of each group flagged in the source, then every flag.
    static void CopyFlagged(skWallAttr& destination, const skWallAttr& source);
    // Each group flag becomes 1 where this record's values equal the other's, else 0.
    void MarkEqualGroups(const skWallAttr& other);

    std::array<std::int32_t, GroupCount> m_flags{};
    std::int32_t m_heightMethod = 0;
    double m_bottom = 0.0;
    double m_top = 0.0;
    double m_thickLeft = 50.0;
    double m_thickRight = 50.0;
    double m_length = 0.0;
    std::int32_t m_lengthValid = 0;
    std::int32_t m_colorLeft = 2;
    std::int32_t m_colorRight = 2;
    std::int32_t m_lineColor = 0;
    std::int32_t m_edgeColor = 0;
    std::int32_t m_extra = 0;
    skWallBands m_bands{};

private:
    void CopyGroup(Group group, const skWallAttr& source);
    bool GroupEquals(Group group, const skWallAttr& other) const;
};

// The change of several selected walls: these flags stand in for some of the
// group flags (all 0 when made).
class skWallAttrEx : public skWallAttr
{
public:
    std::int32_t m_setBottom = 0;
    std::int32_t m_setTop = 0;
    std::int32_t m_setColorLeft = 0;
    std::int32_t m_setColorRight = 0;
    std::int32_t m_setLineColor = 0;
    std::int32_t m_setEdgeColor = 0;
    std::int32_t m_setLeftBands = 0;
    std::int32_t m_setRightBands = 0;
};
