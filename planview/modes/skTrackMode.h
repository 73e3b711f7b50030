// The walk-through track input: the points are clicked as for an auxiliary
// line, with snapping off meanwhile; the finished run becomes a track whose
// eye height, view angle and pen (and, with several tracks a layout, name and
// "play at once") the track dialog asks. The track is added to the layout and
// played in the 3D window when asked.
#pragma once

#include "planview/modes/skInputShapeModes.h"

#include <functional>

class CCorbelDoc;
class skSingleTrackChangeDialog;

class skTrackMode : public skInputLineMode
{
    TESSARO_DECLARE_DYNAMIC(skTrackMode)
public:
    // The document's track pen and current layer.
    skTrackMode(CCorbelDoc& document, std::uint8_t style, std::uint8_t width, platform::gdi::COLORREF color,
                std::int32_t layer);

    int BeginMode() override;
    void EndMode(CCorbelView* view) override;

    // The track dialog, filled from the new track; true for OK. Tests answer it in place of the modal run.
    using TrackQuestion = std::function<bool(skSingleTrackChangeDialog& dialog)>;
    static void SetTrackQuestion(TrackQuestion question);

    int SavedSnapMode() const { return m_savedSnapMode; }

protected:
    int ExecuteInput(IModeView& view) override;

private:
    // The snap mode before the input, when the input's "no snapping" is still chosen.
    void RestoreSnap();

    CCorbelDoc& m_document;
    int m_savedSnapMode = 0;
};
