// The measuring modes: the length of a run of points, the area of an outline
// and the angle at a vertex. Each shows its result in the result dialog; the
// dialog's text button hands the value to the text input (result code 3), and
// once the text is placed with continuous input the text input starts the same
// measuring mode again. Ending a mode only drops the points entered so far.
#pragma once

#include "planview/modes/skPGMode.h"
#include "planview/modes/skPLMode.h"

// The strings of the measured values.
constexpr unsigned kDistanceCaption = 38186;
constexpr unsigned kAreaCaption = 33410;
constexpr unsigned kAreaFormat = 36305;

// Shows a measured value and answers the mode's result: 3 (text input) when the text button was
// chosen, else 2 (select mode).
int ShowMeasuredValue(skMode& mode, IModeView& view, unsigned caption, const QString& value);

class skDistanceMode : public skPLMode
{
    TESSARO_DECLARE_DYNAMIC(skDistanceMode)
public:
    skDistanceMode();
    void EndMode(CCorbelView* view) override;
    int GetCursorId() override;

protected:
    int ExecuteInput(IModeView& view) override;
};

class skAreaMode : public skPGMode
{
    TESSARO_DECLARE_DYNAMIC(skAreaMode)
public:
    skAreaMode();
    void EndMode(CCorbelView* view) override;
    int GetCursorId() override { return 378; }

protected:
    int ExecuteInput(IModeView& view) override;
};

class skAngleMode : public skPLMode
{
    TESSARO_DECLARE_DYNAMIC(skAngleMode)
public:
    skAngleMode();
    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    void EndMode(CCorbelView* view) override;
    void GetGuideTexts(QString& first, QString& second) override;
    int GetCursorId() override;

    // The unsigned angle at b between the arms to a and c, in degrees; false when an arm is
    // shorter than 1e-6 (the angle is then 0).
    static bool AngleAt(const skPoint& a, const skPoint& b, const skPoint& c, double& degrees);

protected:
    int ExecuteInput(IModeView& view) override;
};
