// Placing furniture parts from the parts palettes: the part's plan symbols
// follow the pointer, a click (or Return with typed coordinates) places a
// copy snapped to walls and parts, Tab turns the part by a quarter (Shift+Tab
// back), and with continuous input the same part is placed at every click.
// Each placement is one undo step; the master enters the document once.
#pragma once

#include "planview/modes/skGestureMode.h"

#include <memory>

class skPart;
class skPartMaster;

class skPartInputMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skPartInputMode)
public:
    enum State { Following = 0, Hidden = 1 };
    static constexpr int kCentreAnchor = 8;

    // The mode owns the master (with its pick points) until it enters the document.
    skPartInputMode(std::unique_ptr<skPartMaster> master, std::int32_t variant, int commitOnRelease,
                    std::int32_t layer, std::int32_t group, double angle, double height);
    ~skPartInputMode() override;

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyReturn(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyDown(CCorbelView* view, int key, int repeat, int keyFlags) override;
    int BeginMode() override;
    int Execute(CCorbelView* view) override;
    void GetGuideTexts(QString& first, QString& second) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBandXor(const ::ViewTransform& view, DC& dc) override;

    // Places the part at once without waiting for a click: a dropped part with the centre of its
    // plan box on the model point, snapped unless the document's snap mode is none; otherwise
    // (a plug-in's placement) with its position exactly at the point. The result of Execute.
    int PlaceNow(CCorbelView* view, const skPoint& point, bool dropped);

    const skPart& Preview() const { return *m_preview; }
    int GetState() const { return m_state; }
    const QString& StatusText() const { return m_statusText; }

private:
    // The part's reference point on the model point.
    void PlaceAt(const skPoint& point);
    int Click(IModeView& view, CCorbelView* cview, int flags, int x, int y);
    // The part at the point, snapped as the document's snap mode says.
    void PlaceSnapped(IModeView& view, skPoint point);
    // Adds the part where it stands.
    int Commit(CCorbelView* cview);

    std::unique_ptr<skPartMaster> m_ownMaster; // until the master enters the document
    std::unique_ptr<skPart> m_preview;
    int m_referenceKind = kCentreAnchor;
    skPoint m_lastClick;
    int m_state = Hidden;
    int m_commitOnRelease;
    int m_continuous = 0;
    int m_busy = 0;
    QString m_statusText;
    int m_lastX = -1;
    int m_lastY = -1;
    skPoint m_pointer;
};
