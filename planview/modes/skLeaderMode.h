// The leader input: a run of points with the polyline input, then the leader
// property dialog asks the text and its attributes, and a leader is laid along
// the points. The attributes chosen become the defaults of the next leader.
#pragma once

#include "elements/leader/skLeader.h"
#include "planview/modes/skPLMode.h"

#include <functional>

class CCorbelDoc;
class skSingleLeaderChangeDialog;

class skLeaderMode : public skPLMode
{
    TESSARO_DECLARE_DYNAMIC(skLeaderMode)
public:
    explicit skLeaderMode(CCorbelDoc& document);
    int GetCursorId() override { return 561; }

    // The leader dialog, filled from the document's leader defaults; true for OK. Tests answer it
    // in place of the modal run.
    using LeaderQuestion = std::function<bool(skSingleLeaderChangeDialog& dialog)>;
    static void SetLeaderQuestion(LeaderQuestion question);

protected:
    int ExecuteInput(IModeView& view) override;

private:
    skLeader m_prototype;
};
