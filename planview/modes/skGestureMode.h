// The base of the modes that edit the model: one gesture (a drag, a run of
// clicks, a typed value) is one undo step. The step is opened at the first
// change the gesture makes, so a gesture that is cancelled, refused or only
// asks a question leaves no empty step and keeps the redo history; ending the
// gesture marks the document modified and refreshes the views (and the 3D
// window when asked).
#pragma once

#include "planview/modes/ModeView.h"
#include "planview/skMode.h"

#include <QPointer>

class CCorbelView;
class skPrimitiveList;

class skGestureMode : public skMode
{
public:
    // The view that slots called without a plan view use (scripted input, tests). A plan view
    // may close while the mode is still current (the document's close ends the mode later):
    // from then on the mode has no view, so that ending it touches nothing of the closed view.
    void AttachView(IModeView* view);

    // Whether the current gesture has opened its undo step.
    bool HasOpenStep() const { return m_stepOpen; }

protected:
    IModeView* ViewOf(CCorbelView* view) const;

    // The list whose step is open for this gesture; the step is opened at the first call.
    skPrimitiveList* EditStep(IModeView& view);
    // Ends the gesture: when it changed something, the document is marked modified and refreshed
    // (plan redrawn; RefreshViews also brings the 3D objects up to date when refresh3D is set).
    void CommitGesture(IModeView& view, bool refresh3D);
    // Ends the gesture without a change; an opened step is left as it is (it already holds changes).
    void EndGesture() { m_stepOpen = false; }

    // The document's snap mode word and filter word (0, 0 without a document).
    static int DocumentSnapMode(const IModeView& view);
    static int DocumentSnapFilter(const IModeView& view);

private:
    IModeView* m_attached = nullptr;
    // The attached view as an object when it is one (the plan view); null once it is destroyed.
    QPointer<QObject> m_attachedObject;
    bool m_attachedIsObject = false;
    bool m_stepOpen = false;
};
