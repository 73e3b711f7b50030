#include "app/program/DocumentPropertyDefaults.h"

#include "document/CCorbelDocState.h"

namespace {

template <typename T>
void Take(T& member, const std::optional<T>& value)
{
    if (value)
        member = *value;
}

template <typename Settings>
void TakeShape(Settings& settings, const std::optional<std::int32_t>& lineColor,
               const std::optional<std::uint8_t>& hatchStyle, const std::optional<std::int32_t>& hatchColor)
{
    Take(settings.lineColor, lineColor);
    Take(settings.hatchStyle, hatchStyle);
    Take(settings.hatchColor, hatchColor);
}

} // namespace

void DocumentPropertyDefaults::SetWallColors(std::optional<std::int32_t> faceColor,
                                             std::optional<std::int32_t> lineColor)
{
    Take(m_defaults.m_WallSettings.lineColor, faceColor);
    Take(m_defaults.m_WallSettings.edgeColor, lineColor);
}

void DocumentPropertyDefaults::SetShapeColors(Shape shape, std::optional<std::int32_t> lineColor,
                                              std::optional<std::uint8_t> hatchStyle,
                                              std::optional<std::int32_t> hatchColor)
{
    switch (shape) {
    case Shape::Floor:
        TakeShape(m_defaults.m_FloorSettings, lineColor, hatchStyle, hatchColor);
        break;
    case Shape::Ceiling:
        TakeShape(m_defaults.m_CeilingSettings, lineColor, hatchStyle, hatchColor);
        break;
    case Shape::Beam:
        TakeShape(m_defaults.m_BeamSettings, lineColor, hatchStyle, hatchColor);
        break;
    case Shape::Pillar:
        TakeShape(m_defaults.m_PillarSettings, lineColor, hatchStyle, hatchColor);
        break;
    }
}
