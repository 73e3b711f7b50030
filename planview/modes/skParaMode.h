// Moving the selection (or copying it several times) parallel to a line
// already drawn: the first click picks the reference line, the second the
// side; the selection moves by the distance perpendicular to the line.
#pragma once

#include "planview/modes/skGestureMode.h"

class skParaMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skParaMode)
public:
    skParaMode(double distance, int count) : m_count(count), m_distance(distance) {}

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    void GetGuideTexts(QString& first, QString& second) override;

    int Step() const { return m_step; }

protected:
    int Execute(CCorbelView* view) override;
    // Moves (or copies) by multiples of the offset; the result code.
    virtual int Offset(IModeView& view, const skPoint& offset) = 0;
    virtual unsigned DirectionGuide() const = 0;

    int m_step = 0;
    skPoint m_lineStart;
    skPoint m_lineEnd;
    skPoint m_click;
    int m_count;
    double m_distance;
};

class skParaMoveMode : public skParaMode
{
    TESSARO_DECLARE_DYNAMIC(skParaMoveMode)
public:
    explicit skParaMoveMode(double distance) : skParaMode(distance, 1) {}

protected:
    int Offset(IModeView& view, const skPoint& offset) override;
    unsigned DirectionGuide() const override { return 38151; }
};

class skParaCopyMode : public skParaMode
{
    TESSARO_DECLARE_DYNAMIC(skParaCopyMode)
public:
    skParaCopyMode(double distance, int count) : skParaMode(distance, count) {}

protected:
    int Offset(IModeView& view, const skPoint& offset) override;
    unsigned DirectionGuide() const override { return 38153; }
};
