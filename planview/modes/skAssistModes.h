// The two-point moves and copies of the selection: move it from a base point
// to a target point, copy it there (the mode stays, each further click one
// more copy from the same base point), or measure an offset between two
// points and type the offset it shall have.
#pragma once

#include "planview/modes/skLineMode.h"

// The minimum drag length of the two-point commands (mm).
inline constexpr double kTwoPointMinDrag = 200.0;

class skMoveAssistMode : public skLineMode
{
    TESSARO_DECLARE_DYNAMIC(skMoveAssistMode)
public:
    explicit skMoveAssistMode(std::int32_t layer) : skLineMode(layer, 0, kTwoPointMinDrag) {}
    int GetCursorId() override { return 377; }

protected:
    int ExecuteLine(IModeView& view) override;
};

class skCopyAssistMode : public skLineMode
{
    TESSARO_DECLARE_DYNAMIC(skCopyAssistMode)
public:
    explicit skCopyAssistMode(std::int32_t layer) : skLineMode(layer, 0, kTwoPointMinDrag) {}
    int GetCursorId() override { return 376; }

protected:
    int ExecuteLine(IModeView& view) override;
};

class skMoveAdjustMode : public skLineMode
{
    TESSARO_DECLARE_DYNAMIC(skMoveAdjustMode)
public:
    explicit skMoveAdjustMode(std::int32_t layer) : skLineMode(layer, 0, kTwoPointMinDrag) {}
    int GetCursorId() override { return 377; }

protected:
    int ExecuteLine(IModeView& view) override;
};
