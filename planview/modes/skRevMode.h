// Mirroring the selection (or making mirrored copies of it) about an axis:
// a segment already drawn, picked near the click, or the nearest vertical or
// horizontal grid line or half-grid line. The axis kind is asked when the
// mode starts; one click then acts.
#pragma once

#include "planview/modes/skGestureMode.h"

class skRevMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skRevMode)
public:
    enum AxisKind { PickedLine = 0, GridVertical = 1, GridHorizontal = 2 };

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    // Asks the axis kind; Cancel refuses the start.
    int BeginMode() override;
    void GetGuideTexts(QString& first, QString& second) override;

    int AxisKindOf() const { return m_axisKind; }
    // The axis found by the last click: a line through the two points.
    skPoint AxisStart() const { return m_start; }
    skPoint AxisEnd() const { return m_end; }

protected:
    int Execute(CCorbelView* view) override;
    // Mirrors with the copy flag (the copies then become the selection).
    int Mirror(IModeView& view, int copyFlag);
    virtual int CopyFlag() const = 0;

    int m_axisKind = PickedLine;
    skPoint m_start;
    skPoint m_end;
};

class skMoveRevMode : public skRevMode
{
    TESSARO_DECLARE_DYNAMIC(skMoveRevMode)

protected:
    int CopyFlag() const override { return 0; }
};

class skCopyRevMode : public skRevMode
{
    TESSARO_DECLARE_DYNAMIC(skCopyRevMode)

protected:
    int CopyFlag() const override { return 1; }
};
