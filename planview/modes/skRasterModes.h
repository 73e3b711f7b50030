// The calibration modes of the underlay: two points given on the plan make a
// line horizontal (tilt), vertical (shear), give its real length (size), move
// one point onto another (position), or do tilt, size and position in one
// step. Objects on layer 0 follow the underlay. Each calibration is one undo
// step, the underlay's change included (UnderlayHistory), and a dialog that is
// cancelled leaves no step. A mode that turns snapping off (no layer-0 objects
// to snap to) or on (the second point of the position) always gives the user's
// snap mode back when it ends.
#pragma once

#include "planview/modes/skLineMode.h"

#include <utility>

class skRaster;

// The questions the calibration modes ask; the default runs the dialogs.
class IRasterQuestions
{
public:
    virtual ~IRasterQuestions() = default;
    // The one-step correction's wanted length (mm); false when cancelled.
    virtual bool AskAdjustLength(double& length);
    // The tilt correction's real length: 1 OK, 3 "later" (size kept), anything else cancel.
    virtual int AskTiltLength(double& length);
    virtual bool AskDistance(double& length);
    // The shear correction's confirmation.
    virtual bool ConfirmShear();
};

// Two points, clicked or given by one drag of at least 200 mm, each snapped with the document's
// snap mode (Shift holds the second to eight directions); then the calibration. Escape and the
// right button leave for the select mode.
class skRasterLineMode : public skLineMode
{
    TESSARO_DECLARE_DYNAMIC(skRasterLineMode)
public:
    static constexpr double kMinDrag = 200.0;

    skRasterLineMode();

    int BeginMode() override;
    void EndMode(CCorbelView* view) override;
    int GetCursorId() override;
    void PointEntered(int index, double x, double y) override;

    void SetQuestions(IRasterQuestions* questions) { m_questions = questions; }
    bool ChangedSnapMode() const { return m_snapChanged; }

protected:
    // The calibration of the two points; the result code.
    virtual int Calibrate(IModeView& view, skPoint p0, skPoint p1) = 0;
    // Called after point i was given.
    virtual void OnPointSet(IModeView& view, int index);
    // Whether the mode turns snapping off when there is nothing on layer 0 (the tilt, size and position modes).
    virtual bool TurnsSnapOff() const { return false; }
    // The two cursors (no point yet, first point given); -1 for none.
    virtual std::pair<int, int> Cursors() const { return {-1, -1}; }

    // Sets the document's snap mode for the mode's run; the user's is given back by RestoreSnap.
    void ChangeSnapMode(IModeView& view, int mode);
    void RestoreSnap(IModeView& view);
    IRasterQuestions& Questions();

    // Layer-0 objects: selected for a list transform, their centre, then deselected again.
    static bool SelectLayerZero(skPrimitiveList& list, skPoint& centre);
    // Opens the step and records the underlay around a change made by `change`, with the wait cursor
    // and a status text (0 none); then zooms to the whole drawing when asked and redraws the plan.
    template <class Change>
    void ChangeUnderlay(IModeView& view, unsigned busyText, bool zoom, Change change);

private:
    int ExecuteLine(IModeView& view) override;

    bool m_snapChanged = false;
    int m_savedSnapMode = 0;
    IRasterQuestions* m_questions = nullptr;
};

class skRasterAdjustMode : public skRasterLineMode
{
    TESSARO_DECLARE_DYNAMIC(skRasterAdjustMode)
protected:
    int Calibrate(IModeView& view, skPoint p0, skPoint p1) override;
    std::pair<int, int> Cursors() const override { return {352, 353}; }
};

class skRasterAdjust2Mode : public skRasterLineMode
{
    TESSARO_DECLARE_DYNAMIC(skRasterAdjust2Mode)
public:
    // The assistant palette's flag after the run: 1 sized, 0 left for later.
    int GetAssistFlag() const { return m_assistFlag; }

protected:
    int Calibrate(IModeView& view, skPoint p0, skPoint p1) override;
    bool TurnsSnapOff() const override { return true; }
    std::pair<int, int> Cursors() const override { return {388, 389}; }

private:
    int m_assistFlag = -1;
};

class skRasterAngleMode : public skRasterLineMode
{
    TESSARO_DECLARE_DYNAMIC(skRasterAngleMode)
protected:
    int Calibrate(IModeView& view, skPoint p0, skPoint p1) override;
    bool TurnsSnapOff() const override { return true; }
    std::pair<int, int> Cursors() const override { return {388, 389}; }
};

class skRasterDistanceMode : public skRasterLineMode
{
    TESSARO_DECLARE_DYNAMIC(skRasterDistanceMode)
protected:
    int Calibrate(IModeView& view, skPoint p0, skPoint p1) override;
    bool TurnsSnapOff() const override { return true; }
    std::pair<int, int> Cursors() const override { return {386, 387}; }
};

class skRasterPosMode : public skRasterLineMode
{
    TESSARO_DECLARE_DYNAMIC(skRasterPosMode)
protected:
    int Calibrate(IModeView& view, skPoint p0, skPoint p1) override;
    // The target point snaps automatically.
    void OnPointSet(IModeView& view, int index) override;
    bool TurnsSnapOff() const override { return true; }
    std::pair<int, int> Cursors() const override { return {354, 355}; }
};

class skRasterRhombusMode : public skRasterLineMode
{
    TESSARO_DECLARE_DYNAMIC(skRasterRhombusMode)
protected:
    int Calibrate(IModeView& view, skPoint p0, skPoint p1) override;
};
