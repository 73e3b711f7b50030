// The defaults that confirmed property dialogs leave for new objects: kept in
// the document's settings and written to the registry with them.
#include "document/CCorbelDoc.h"

namespace {

// Tests whether a value is present, not what it is: a colour or style of 0 is stored, while an
// empty optional leaves the old default standing.
template <typename T>
void Take(T& member, const std::optional<T>& value)
{
    if (value)
        member = *value;
}

// A template because each shape has its own settings type; it needs only the three member names to
// match.
template <typename Settings>
void TakeShape(Settings& settings, const std::optional<std::int32_t>& lineColor,
               const std::optional<std::uint8_t>& hatchStyle, const std::optional<std::int32_t>& hatchColor)
{
    Take(settings.lineColor, lineColor);
    Take(settings.hatchStyle, hatchStyle);
    Take(settings.hatchColor, hatchColor);
}

} // namespace

void CCorbelDoc::SetWallColors(std::optional<std::int32_t> faceColor, std::optional<std::int32_t> lineColor)
{
    // The names cross over here: the face colour is kept in the settings' lineColor, and the line
    // colour in edgeColor.
    WallSettings& wall = Defaults().m_WallSettings;
    Take(wall.lineColor, faceColor);
    Take(wall.edgeColor, lineColor);
}

void CCorbelDoc::SetShapeColors(Shape shape, std::optional<std::int32_t> lineColor,
                                std::optional<std::uint8_t> hatchStyle, std::optional<std::int32_t> hatchColor)
{
    // Held by reference, so the assignments below change the document's own defaults and not a
    // copy.
    DocumentDefaults& defaults = Defaults();
    switch (shape) {
    case Shape::Floor:
        TakeShape(defaults.m_FloorSettings, lineColor, hatchStyle, hatchColor);
        break;
    case Shape::Ceiling:
        TakeShape(defaults.m_CeilingSettings, lineColor, hatchStyle, hatchColor);
        break;
    case Shape::Beam:
        TakeShape(defaults.m_BeamSettings, lineColor, hatchStyle, hatchColor);
        break;
    case Shape::Pillar:
        TakeShape(defaults.m_PillarSettings, lineColor, hatchStyle, hatchColor);
        break;
    }
}
