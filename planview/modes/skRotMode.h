// Rotating the selection (or making rotated copies of it) about a centre
// picked on the plan: one snapped click, then the select mode.
#pragma once

#include "planview/modes/skGestureMode.h"

class skRotMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skRotMode)
public:
    // The angle in radians, counter-clockwise; count copies (1 for the move).
    skRotMode(double radians, int count) : m_count(count), m_angle(radians) {}

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    void GetGuideTexts(QString& first, QString& second) override;

    const skPoint& Centre() const { return m_centre; }

protected:
    int Execute(CCorbelView* view) override;
    virtual int Rotate(IModeView& view) = 0;

    int m_count;
    double m_angle;
    skPoint m_centre;
};

class skMoveRotMode : public skRotMode
{
    TESSARO_DECLARE_DYNAMIC(skMoveRotMode)
public:
    explicit skMoveRotMode(double radians) : skRotMode(radians, 1) {}

protected:
    int Rotate(IModeView& view) override;
};

class skCopyRotMode : public skRotMode
{
    TESSARO_DECLARE_DYNAMIC(skCopyRotMode)
public:
    skCopyRotMode(double radians, int count) : skRotMode(radians, count) {}

protected:
    int Rotate(IModeView& view) override;
};
