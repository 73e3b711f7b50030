// The document's defaults for new objects as the property handlers write
// them: kept in the document's settings, which go to the registry with them.
#pragma once

#include "elements/selection/PropertyEdit.h"

struct DocumentDefaults;

class DocumentPropertyDefaults : public IPropertyDefaults
{
public:
    explicit DocumentPropertyDefaults(DocumentDefaults& defaults) : m_defaults(defaults) {}

    void SetWallColors(std::optional<std::int32_t> faceColor, std::optional<std::int32_t> lineColor) override;
    void SetShapeColors(Shape shape, std::optional<std::int32_t> lineColor, std::optional<std::uint8_t> hatchStyle,
                        std::optional<std::int32_t> hatchColor) override;
    void SetPolygonDefaults(const skPolygonChange& change) override;
    void SetEllipseDefaults(const skEllipseChange& change, bool keepNoLine) override;
    void SetLineDefaults(int layer, const skLineChange& change, bool withEnds) override;
    void SetTextDefaults(const skStringChange& change) override;
    void SetZoneDefaults(const skZoneAttr& attr, bool withLineStyle) override;
    void SetLeaderDefaults(const skLeaderChange& change) override;
    void SetDimensionDefaults(const skDimensionChange& change) override;
    void SetTrackPen(std::uint8_t style, std::uint8_t width, std::int32_t color) override;

private:
    DocumentDefaults& m_defaults;
};
