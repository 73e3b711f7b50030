// An ellipse of the plan: a closed polygon of 32 points together with its
// full width (along x) and height (along y). Everything a polygon does it does
// through its points; the size rebuilds them when it changes.
#pragma once

#include "elements/polygon/skPolygon.h"

class skEllipse : public skPolygon
{
    TESSARO_DECLARE_SERIAL(skEllipse)
public:
    static constexpr int kPointCount = 32;

    skEllipse();
    // Pen and hatch all zero; the points come with the first size change.
    skEllipse(double width, double height);
    skEllipse(const skEllipse& other);

    void Serialize(CArchive& ar) override;                                              // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;         // 5
    skPrimitive* Clone() const override;                                                // 23
    // The oldest format (selector 1) knows no ellipses: a plain polygon with
    // the same points, pen and hatch; otherwise a copy. The caller owns it.
    std::vector<skPrimitive*> ConvertForOldFormat(int selector) override;               // 25
    std::uint32_t GetKindMask() const override;                                         // 67
    std::uint32_t GetKindId() const override;                                           // 68

    // The values of the ellipse dialogs.
    void GetAttr(std::uint8_t& lineStyle, std::uint8_t& lineWidth, COLORREF& lineColor, std::uint8_t& hatchStyle,
                 std::uint8_t& hatchWidth, COLORREF& hatchColor, double& width, double& height) const;
    // Sets each flagged value. A new width or height rebuilds the 32 points
    // about the mean of the current ones; other changes keep the points (and
    // so any rotation given to them since).
    void ApplyAttrChange(bool setLineStyle, std::uint8_t lineStyle, bool setLineWidth, std::uint8_t lineWidth,
                         bool setLineColor, COLORREF lineColor, bool setHatchStyle, std::uint8_t hatchStyle,
                         bool setHatchColor, COLORREF hatchColor, bool setWidth, double width, bool setHeight,
                         double height);
    // 32 points on the axis-parallel ellipse of the stored size about the
    // mean of the current points (the origin without points).
    void RebuildPoints();

    // Two stored values that nothing else reads, then the size.
    double m_storedA = 0.0;
    double m_storedB = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
};
