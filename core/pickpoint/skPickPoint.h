// A pick point: a snap point the user places on the plan or a part master
// carries in its symbol, drawn as a small diamond of the same device size at
// every zoom. Part placement joins parts by their masters' pick points.
#pragma once

#include "core/skPositionPrimitive.h"

namespace platform::storage {
class Stream;
}

class skPickPoint : public skPositionPrimitive
{
    TESSARO_DECLARE_SERIAL(skPickPoint)
public:
    static constexpr std::int32_t kDefaultMarkerSize = 3;

    skPickPoint();
    skPickPoint(std::int32_t group, std::int32_t layer, double x, double y);
    skPickPoint(const skPickPoint& other);

    void Serialize(CArchive& ar) override;                                              // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;         // 5
    skPrimitive* Clone() const override;                                                // 23
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;                    // 26
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;                                             // 32
    std::uint32_t GetKindMask() const override;                                         // 67
    std::uint32_t GetKindId() const override;                                           // 68
    // One closed, filled "LINS" record: a diamond of half size 10 times the marker size.
    void WriteShapeBlock(CMemFile& block) override;                                     // 177

    // Stored with the position only.
    double m_z = 0.0;
    std::int32_t markerSize = kDefaultMarkerSize;
};
