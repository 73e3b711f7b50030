// Placing doors and windows into walls. A click puts the fitting into the
// wall nearest the pointer; the pointer then chooses the side it opens to and
// its hand, and a second click (a number key, or the right button) fixes
// that direction and commits it, one undo step a fitting. Fittings whose plan
// symbol has one direction only are committed at the first click. The same
// mode re-places a selected door (moved, or copied with Ctrl).
#pragma once

#include "planview/modes/DoorPlacement.h"
#include "planview/modes/SegmentPick.h"
#include "planview/modes/skGestureMode.h"

#include <memory>

class skDoor;
class skDoorMaster;

class skDoorInputMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skDoorInputMode)
public:
    enum State { Hidden = 0, Following = 1, ChoosingDirection = 2 };
    // The message of a click that finds no wall; the second form for edition 3.
    static QString NoWallMessage(int editionType);

    // A new fitting of the catalogue entry (the mode keeps its own copy of it until it enters the document).
    skDoorInputMode(const skDoorMaster& entry, std::int32_t layer, std::int32_t group);
    // Re-placing the selected door with the values the select mode reports.
    skDoorInputMode(skDoor& selected, bool copy);
    ~skDoorInputMode() override;

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonDblClk(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyDown(CCorbelView* view, int key, int repeat, int keyFlags) override;
    int BeginMode() override;
    int Execute(CCorbelView* view) override;
    void GetGuideTexts(QString& first, QString& second) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;

    // The dragging variant of the re-placement: the door stays where it is and only its direction is chosen.
    int BeginMoveSelected();
    // A new fitting positioned in its wall and waiting for its direction is committed as it is
    // (another fitting chosen in the palette completes the pending one first).
    void CompletePendingPlacement(CCorbelView* view);

    int GetState() const { return m_state; }
    const skDoor& Preview() const { return *m_preview; }
    const QString& StatusText() const { return m_statusText; }

private:
    int Click(IModeView& view, CCorbelView* cview, int flags, const skPoint& pointer);
    int CommitDirection(CCorbelView* cview, const skPoint& pointer, int keyFlags);
    // The wall under the pointer; gridAlign aligns the door's span to the grid (snap modes 0 and 1).
    WallFoot FindWall(IModeView& view, const skPoint& pointer, bool gridAlign) const;
    void PlaceOnWall(const skPoint& foot, double angle);
    void ApplyDirection(const DoorPlacement::Direction& direction);
    int SymbolType() const;

    // Declared first so that it outlives the preview that refers to it.
    std::unique_ptr<skDoorMaster> m_ownEntry; // the entry while it is not the document's
    std::unique_ptr<skDoor> m_preview;
    int m_referenceKind = 1;
    skPoint m_foot;
    int m_state = Hidden;
    int m_choice = 2;
    double m_wallAngle = 0.0;
    int m_commitOnRelease = 1;
    int m_replacing = 0;
    int m_copying = 0;
    int m_wallFound = 0;
    int m_continuous = 0;
    skDoor* m_replaced = nullptr;
    QString m_statusText;
    skPoint m_pointer;
};
