// The two-point view modes: a click on the eye position and one towards the
// view give the 3D camera. skSetViewAroundOrgMode looks around from there in
// the 3D window; skViewDirMode registers a named view point and shows it.
// Both may explain themselves before they start, and switch snapping off while
// the two points are picked.
#pragma once

#include "planview/modes/skLineMode.h"

#include <functional>

class CCorbelDoc;
class CDialog;
class sk3DViewPoint;

class skSetViewAroundOrgMode : public skLineMode
{
    TESSARO_DECLARE_DYNAMIC(skSetViewAroundOrgMode)
public:
    explicit skSetViewAroundOrgMode(CCorbelDoc* document);

    int BeginMode() override;
    void EndMode(CCorbelView* view) override;
    int GetCursorId() override { return PointCount() == 0 ? 356 : 357; }

    // The modal dialogs of both modes (explanation boxes, height and name); true for OK. Tests
    // answer them in place of the modal run.
    using Question = std::function<bool(CDialog& dialog)>;
    static void SetQuestion(Question question);
    static bool Ask(CDialog& dialog);

    // The camera looking from `eye` (at `height`) towards `towards`: view angle 60, distance 6000.
    static void MakeCamera(const skPoint& eye, const skPoint& towards, double height, const QString& name,
                           sk3DViewPoint& out);

protected:
    // The explanation box of the mode, run when the application asks for it.
    virtual bool Explain();
    int ExecuteLine(IModeView& view) override;
    // The snap mode goes back to what it was before the mode started.
    void RestoreSnap();

    CCorbelDoc* m_document;
    int m_snapSwitched = 0;
    int m_savedSnap = 0;
};

class skViewDirMode : public skSetViewAroundOrgMode
{
    TESSARO_DECLARE_DYNAMIC(skViewDirMode)
public:
    explicit skViewDirMode(CCorbelDoc* document) : skSetViewAroundOrgMode(document) {}

protected:
    bool Explain() override;
    int ExecuteLine(IModeView& view) override;
};
