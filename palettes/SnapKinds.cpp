/*
 * Looks up snap mode names: the wall setting first picks one of two constant tables, then the mode
 * is matched by value, never by position.
 */
#include "palettes/SnapKinds.h"

#include "platform/ui/Strings.h"

#include <array>

namespace {

constexpr std::array<SnapKind, 7> kFull{{
    {0, 34401},  // "自動吸着"
    {1, 34408},  // "グリッド吸着"
    {2, 34412},  // "壁面端点吸着"
    {3, 34410},  // "壁芯端点吸着"
    {4, 34411},  // "壁面線上吸着"
    {5, 34409},  // "壁芯線上吸着"
    {6, 34400},  // "吸着なし"
}};
// Position and mode differ here: index 2 holds mode 6, and mode 2 has no entry, so its name comes
// back empty.
constexpr std::array<SnapKind, 3> kShort{{{0, 34401}, {1, 34408}, {6, 34400}}};

} // namespace

std::span<const SnapKind> FullSnapKinds()
{
    return kFull;
}

std::span<const SnapKind> ShortSnapKinds()
{
    return kShort;
}

std::span<const SnapKind> SnapKindsFor(bool noWallPick)
{
    return noWallPick ? ShortSnapKinds() : FullSnapKinds();
}

QString SnapKindName(int mode, bool noWallPick)
{
    for (const SnapKind& kind : SnapKindsFor(noWallPick))
        if (kind.mode == mode)
            return platform::ui::LoadString(kind.nameId);
    return {};
}
