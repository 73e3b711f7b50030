// The snap kinds the snap selectors offer and the status bar names: each kind's mode value and
// the string of its name. With walls not picked only automatic, grid and none are offered.
#pragma once

#include <QString>

#include <span>

struct SnapKind
{
    int mode;
    unsigned nameId;
};

// Modes 0 to 6 in order.
std::span<const SnapKind> FullSnapKinds();
// Modes 0, 1 and 6.
std::span<const SnapKind> ShortSnapKinds();
std::span<const SnapKind> SnapKindsFor(bool noWallPick);
// The name of `mode` in the list for the setting; empty when the list has no such mode.
QString SnapKindName(int mode, bool noWallPick);
