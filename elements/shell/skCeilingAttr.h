// The ceiling values that a room gives the ceiling it builds: the height
// method (0 automatic, 1 manual), the underside height, the thickness and the
// colour-table entries of the upper and the lower slab.
#pragma once

#include <cstdint>

class CArchive;
class CCompoundStorage;

class skCeilingAttr
{
public:
    skCeilingAttr() = default;
    skCeilingAttr(const skCeilingAttr&) = default;
    skCeilingAttr& operator=(const skCeilingAttr&) = default;
    virtual ~skCeilingAttr() = default;
    // Storage "skCeilingAttr" holding the stream "skCeilingAttr" (index -1) or
    // "skCeilingAttr.%d" with the five values; the valid flag is not stored.
    // A stream that is missing or short leaves the values as they were; false when short.
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save, int index);
    // The five values in the archive.
    void Serialize(CArchive& ar);

    bool operator==(const skCeilingAttr&) const = default;

    std::int32_t m_valid = 1;
    std::int32_t m_heightMethod = 0;
    double m_height = 0.0;
    double m_thickness = 100.0;
    std::int32_t m_colorUpper = 0;
    std::int32_t m_colorLower = 0;
};
