// Placing a registered island pattern: its parts, built once into a private
// list, follow the pointer; a click (or Return with typed coordinates) snaps
// the arrangement and copies its parts into the document as the members of one
// new placed pattern (skLayout), in one undo step. Tab turns the arrangement a
// quarter clockwise. The mode keeps the centre of the pattern's top-left cell
// and the sum of the turns, which the new pattern takes as its anchor and
// angle; the pattern and its part masters enter the document once.
#pragma once

#include "core/geometry/skPoint.h"
#include "planview/modes/skGestureMode.h"

#include <QString>

#include <memory>

class skLayoutMaster;
class skPrimitiveList;

class skLayoutMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skLayoutMode)
public:
    enum State { Following = 0, Hidden = 1 };

    // The mode owns the pattern until it enters the document. commitOnRelease: the palette
    // started the mode by a drag, so the click acts on the release.
    skLayoutMode(std::unique_ptr<skLayoutMaster> pattern, int commitOnRelease);
    ~skLayoutMode() override;

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyReturn(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyDown(CCorbelView* view, int key, int repeat, int keyFlags) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    int BeginMode() override;
    int Execute(CCorbelView* view) override;
    void GetGuideTexts(QString& first, QString& second) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBandXor(const ::ViewTransform& view, DC& dc) override;

    int GetState() const { return m_state; }
    const skPrimitiveList& Arrangement() const { return *m_arrangement; }
    // Where the pattern sits: the displacement from its own coordinates, the centre of its
    // top-left cell, and the sum of the Tab turns (degrees, within -180..180).
    const skPoint& GetOffset() const { return m_offset; }
    const skPoint& GetAnchor() const { return m_anchor; }
    double GetTurn() const { return m_turn; }

private:
    // The centre of the arrangement's box onto the point.
    void BringTo(const skPoint& point);
    int Click(IModeView& view, CCorbelView* cview, int flags, int x, int y);
    int Commit(CCorbelView* cview);

    std::unique_ptr<skLayoutMaster> m_ownPattern; // until the pattern enters the document
    skLayoutMaster* m_pattern;
    std::unique_ptr<skPrimitiveList> m_arrangement;
    int m_patternIndex = -1;
    int m_commitOnRelease;
    int m_busy = 0;
    int m_state = Hidden;
    int m_continuous = 0;
    skPoint m_offset;
    skPoint m_anchor;
    double m_turn = 0.0;
    int m_lastX = -1;
    int m_lastY = -1;
};
