// The text input: the text dialog asks for a text and its attributes, then the
// text's outline follows the cursor until a click (or a typed position) puts
// it on the plan. With continuous input the dialog asks for the next text; a
// text that came from a measurement gives the measuring mode back instead.
#pragma once

#include "elements/string/skString.h"
#include "planview/modes/skGestureMode.h"

#include <functional>

class CCorbelDoc;
class skStringDialog;

class skStrMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skStrMode)
public:
    // The document's text defaults with a first text (empty for the text command). Without a
    // document the defaults come from the attached view's document at the start.
    skStrMode(CCorbelDoc* document, const QString& text);

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyReturn(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override { DrawRubberBand(view, dc); }
    int BeginMode() override;
    int Execute(CCorbelView* view) override;
    void EndMode(CCorbelView* view) override;
    void OnInputSettingsChanged(IModelDocument* document, int flag) override;
    void GetGuideTexts(QString& first, QString& second) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBandXor(const ::ViewTransform& view, DC& dc) override { DrawRubberBand(view, dc); }

    // The text dialog, filled from the preview; true for OK. Tests answer it in place of the modal run.
    using TextQuestion = std::function<bool(skStringDialog& dialog)>;
    static void SetTextQuestion(TextQuestion question);

    const skString& Preview() const { return m_preview; }
    bool IsPreviewHidden() const { return m_hidden != 0; }

    // The alignment of every placed text: the text box's centre at the anchor.
    static constexpr std::uint8_t kAlignment = 17;

private:
    void TakeDefaults(CCorbelDoc& document);
    void MoveTo(const skPoint& point);
    int Place(IModeView& view);

    skString m_preview;
    double m_height = 0.0;
    int m_hidden = 0;
    int m_continuous = 0;
    bool m_hasDefaults = false;
};
