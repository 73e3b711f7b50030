// The dimension input: three clicks give the two measured points and the
// place of the dimension line. While the line's place follows the cursor the
// mode picks a horizontal, vertical or parallel dimension from where the
// cursor lies around the two points (Shift forces parallel); a right click
// after the second point places a parallel dimension through it.
#pragma once

#include "elements/dimension/skDimension.h"
#include "planview/modes/skGestureMode.h"

class CCorbelDoc;

class skDimInputMode : public skGestureMode, public IModeVariant
{
    TESSARO_DECLARE_DYNAMIC(skDimInputMode)
public:
    // The attributes ApplyDimAttributes takes in place of the document's defaults.
    struct Attributes
    {
        std::uint8_t lineStyle = 0;
        std::uint8_t lineWidth = 0;
        std::uint32_t lineColor = 0;
        std::uint8_t textStyle = 0;
        std::uint32_t textColor = 0;
    };

    // The document's dimension defaults; kind 0 horizontal, 1 vertical, 2 parallel.
    skDimInputMode(CCorbelDoc& document, int kind);

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonDblClk(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyPlus(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyBack(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyDown(CCorbelView* view, int key, int repeat, int keyFlags) override;
    int OnKeyUp(CCorbelView* view, int key, int repeat, int keyFlags) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override { DrawRubberBand(view, dc); }
    int Execute(CCorbelView* view) override;
    void EndMode(CCorbelView* view) override;
    void OnInputSettingsChanged(IModelDocument* document, int flag) override;
    void GetGuideTexts(QString& first, QString& second) override;
    int GetCursorId() override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBandXor(const ::ViewTransform& view, DC& dc) override { DrawRubberBand(view, dc); }
    int GetModeVariant() const override { return m_prototype.m_kind; }

    void ApplyDimAttributes(const Attributes& attributes, std::int32_t layer);

    // The kind for measured points a and b and the line's place p: 0 horizontal, 1 vertical, 2 parallel.
    static std::uint8_t DecideKind(const skPoint& a, const skPoint& b, const skPoint& p, bool shift);

    int GetStep() const { return m_step; }
    const skDimension& Prototype() const { return m_prototype; }

private:
    // The measured value of the prototype's kind.
    double MeasuredValue() const;
    // Puts the line's place at p, decides the kind and lays the prototype out.
    void PlaceLine(const skPoint& p, bool shift);
    // The click in plan millimetres, snapped (the document's snap mode, or automatic); false after a beep.
    bool SnapClick(IModeView& view, int x, int y, int snapMode, skPoint& point);
    int Finish(IModeView& view);

    skDimension m_prototype;
    skPoint m_a;
    skPoint m_b;
    skPoint m_p;
    int m_step = 0;
    int m_continuous = 0;
};
