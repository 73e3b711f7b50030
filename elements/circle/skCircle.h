// An ellipse of a given width and height centred on a position. It behaves
// like a point: every geometric operation moves only its centre, its bounds
// are the centre, and its size changes only by loading. Circles come into a
// document only from stored files.
#pragma once

#include "core/skPositionPrimitive.h"

class skCircle : public skPositionPrimitive
{
    TESSARO_DECLARE_SERIAL(skCircle)
public:
    skCircle() = default;
    // The base part, centre and size; the third value starts at 0.
    skCircle(const skCircle& other);

    void Serialize(CArchive& ar) override;                                              // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;         // 5
    skPrimitive* Clone() const override;                                                // 23
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;                    // 26
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;                                             // 32
    std::uint32_t GetKindMask() const override;                                         // 67
    std::uint32_t GetKindId() const override;                                           // 68
    void WriteShapeBlock(CMemFile& block) override;                                     // 177

    // x and y are the base's position.
    double m_third = 0.0; // stored and loaded, read by nothing else
    double m_width = 0.0;
    double m_height = 0.0;
};
