/*
 * Moves a private list of parts with the pointer and copies it into the document on each
 * placement. BringTo does all the shifting, and keeps the anchor and offset in step with the
 * parts; Tab adds a quarter turn. Click and OnKeyReturn both end in Commit, which clones the
 * parts, hands the masters to the document and adds an skLayout for them. The private list
 * survives a commit, so continuous input can place it again. The state decides whether the
 * arrangement is drawn, and the busy flag shuts out mouse and key input during a commit.
 */
#include "planview/modes/skLayoutMode.h"

#include "planview/VirtualKeys.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "parts/island/LayoutGeometry.h"
#include "parts/island/skLayout.h"
#include "parts/island/skLayoutMaster.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/snap/ShapeSnaps.h"
#include "planview/snap/SnapList.h"

TESSARO_IMPLEMENT_DYNAMIC(skLayoutMode, skGestureMode)

namespace {


// The request's flag: 1 the palette's thumbnail was dragged out, 0 clicked.
[[maybe_unused]] const bool layoutModeRegistered = [] {
    InputModeCommands::SetMaker(InputModeKind::Layout, [](CCorbelDoc&, const InputModeRequest& request) {
        // The request carries a raw pointer, which is owned from here on. Without a pattern the
        // maker returns null, because the constructor uses the pattern unchecked.
        std::unique_ptr<skLayoutMaster> handed(request.layoutMaster);
        std::unique_ptr<skMode> mode;
        if (handed)
            mode = std::make_unique<skLayoutMode>(std::move(handed), request.layoutFlag);
        return mode;
    });
    return true;
}();

// Moved and turned objects keep their stored bounds, which the arrangement's box is made of.
void storeBounds(skPrimitive& object)
{
    skRect bounds;
    object.CalcBounds(bounds, nullptr);
    object.SetBounds(bounds);
}

// A guide text with runs of two blanks made one, followed by a blank when not empty.
QString guidePiece(QString text)
{
    // The replacement makes one pass from left to right, so two blanks become one and four become
    // two.
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text.isEmpty() ? text : text + u' ';
}

} // namespace

// The pattern must not be null. m_pattern is read from m_ownPattern, so m_ownPattern has to stay
// declared before it in the class.
skLayoutMode::skLayoutMode(std::unique_ptr<skLayoutMaster> pattern, int commitOnRelease)
    : m_ownPattern(std::move(pattern)), m_pattern(m_ownPattern.get()),
      m_arrangement(std::make_unique<skPrimitiveList>()), m_commitOnRelease(commitOnRelease)
{
    m_arrangement->NextStep();
    m_pattern->AddPartsToList(m_arrangement.get());
    // Only the private objects are selected here; Commit deselects the clones that go into the
    // document.
    m_arrangement->ForEach([](skPrimitive* object) { object->Select(); });
}

skLayoutMode::~skLayoutMode() = default;

int skLayoutMode::BeginMode()
{
    // Nothing is drawn until the first mouse move gives the arrangement a place and sets
    // Following.
    m_state = Hidden;
    return 1;
}

void skLayoutMode::BringTo(const skPoint& point)
{
    // Without any bounds, as with an empty arrangement, there is no centre to move, so offset and
    // anchor stay too.
    skRect box;
    if (!m_arrangement->GetAllBounds(box))
        return;
    const skPoint centre = box.Center();
    const skPoint d(point.x - centre.x, point.y - centre.y);
    // Bounds are stored again after each move, since the next call works out its distance from
    // them; stale bounds would add the old shift a second time.
    m_arrangement->ForEach([&](skPrimitive* object) {
        object->MoveByVector(d);
        storeBounds(*object);
    });
    // Offset and anchor take the same shift as the parts. With the box centre at (100, 50) and the
    // target at (400, 250), d is (300, 200), so an anchor at (20, 10) goes to (320, 210).
    m_offset = skPoint(m_offset.x + d.x, m_offset.y + d.y);
    m_anchor = skPoint(m_anchor.x + d.x, m_anchor.y + d.y);
}

int skLayoutMode::OnMouseMove(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_busy)
        return 0;
    // An unchanged pixel is skipped only while Following. After a click the state is Hidden, so a
    // move reported at the same pixel still brings the arrangement back.
    if (m_state == Following && x == m_lastX && y == m_lastY)
        return 0;
    m_lastX = x;
    m_lastY = y;
    BringTo(view->ClientToModel(x, y));
    m_state = Following;
    return 0;
}

int skLayoutMode::Click(IModeView& view, CCorbelView* cview, int flags, int x, int y)
{
    m_continuous = IsContinuousInput(flags);
    skPoint point = view.ClientToModel(x, y);
    skPrimitiveList* list = view.GetModeList();
    const int snapMode = DocumentSnapMode(view);
    if (list && snapMode != SnapMode::None) {
        SnapList snap;
        snap.Init(snapMode, DocumentSnapFilter(view));
        // The box's nine reference points snap, with the box centred on the click.
        BringTo(point);
        // The clicked position is kept apart because point is the value handed over for snapping.
        const skPoint click = point;
        SnapShapeByReferencePoints(m_arrangement.get(), nullptr, point, snap, view.GetModeGrid(), *list, click,
                                   click, false);
    }
    // This moves the box from the click to the snapped point. Without snapping it is the first
    // move to the clicked point.
    BringTo(point);
    m_state = Hidden;
    const int code = Commit(cview);
    PlanViewHost::Get().UpdateStatusBar();
    return code;
}

// Press and release test m_commitOnRelease in opposite ways, so only one of the two places the
// pattern and a single click cannot place it twice.
int skLayoutMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    return view && !m_busy && !m_commitOnRelease ? Click(*view, cview, flags, x, y) : 0;
}

int skLayoutMode::OnLButtonUp(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    return view && !m_busy && m_commitOnRelease ? Click(*view, cview, flags, x, y) : 0;
}

int skLayoutMode::OnRButtonUp(CCorbelView*, int, int, int)
{
    if (m_busy)
        return 0;
    // The arrangement is private until Commit, so leaving needs no change to the document.
    m_state = Hidden;
    return ModeResult::SelectMode;
}

int skLayoutMode::OnKeyReturn(CCorbelView* cview, int, int)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_busy)
        return 0;
    skPoint point = m_anchor;
    if (!view->AskPosition(QStringLiteral("座標値入力"), point))
        return 0;
    BringTo(point);
    m_state = Hidden;
    // A typed placement counts as continuous: the mode stays active and Commit does not select the
    // new layout.
    m_continuous = 1;
    const int code = Commit(cview);
    PlanViewHost::Get().UpdateStatusBar();
    return code;
}

int skLayoutMode::OnKeyEscape(CCorbelView*, int, int) { return m_busy ? 0 : ModeResult::SelectMode; }

int skLayoutMode::OnKeyDown(CCorbelView* cview, int key, int, int)
{
    IModeView* view = ViewOf(cview);
    // Tab acts only while the arrangement is following the pointer.
    if (!view || key != VK_TAB || m_busy || m_state != Following)
        return 0;
    const skPoint pointer = view->CursorModelPoint();
    // Centring on the pointer first makes the pointer the box's centre, so the turn below does not
    // shift the arrangement sideways.
    BringTo(pointer);
    // A quarter turn clockwise about the box's centre, which the pointer holds.
    const double quarter = -layoutgeometry::kPi / 2;
    m_arrangement->ForEach([&](skPrimitive* object) {
        object->RotateAt(quarter, pointer);
        storeBounds(*object);
    });
    // The anchor turns about the same point by the same angle, or it would no longer match the
    // cell it marks.
    m_anchor = layoutgeometry::RotatedAbout(m_anchor, pointer, quarter);
    // The sum is kept within -180 to 180, so after three turns it reads 90 rather than -270.
    m_turn = layoutgeometry::NormalizedDegrees(m_turn - 90.0);
    return 0;
}

int skLayoutMode::Execute(CCorbelView* cview) { return Commit(cview); }

int skLayoutMode::Commit(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    CCorbelDoc* document = view ? view->GetModeDocument() : nullptr;
    skPrimitiveList* list = view ? EditStep(*view) : nullptr;
    if (!document || !list)
        return 0;
    // From here to the reset near the end there is no early return; one added in between would
    // leave the mode deaf to input.
    m_busy = 1;
    // The members carry the group number the new layout takes.
    const std::int32_t group = ModelState::GroupCounter();
    const std::int32_t layer = document->GetCurrentLayer();
    m_arrangement->ForEach([&](skPrimitive* object) {
        // Clones go into the document and the originals stay in the arrangement, ready for the
        // next placement.
        skPrimitive* copy = object->Clone();
        copy->m_group = group;
        copy->SetBornAtLast(*list);
        copy->Deselect();
        copy->m_layer = layer;
        // Only parts with a master need this step. The master is read back from the document by
        // its index, so pointer and index name the same entry.
        auto* part = dynamic_cast<skPart*>(copy);
        if (part && part->m_pMaster) {
            // Both the placed part and the arrangement's refer to the document's master from now on.
            const int index = document->AddPartMaster(part->m_pMaster->Clone());
            // The static cast holds because the copy is a clone of this object and has just proved
            // to be an skPart.
            auto* own = static_cast<skPart*>(object);
            own->m_pMaster = part->m_pMaster = document->GetPartMasterAt(index);
            own->m_masterIndex = part->m_masterIndex = index;
        }
        list->AddTail(copy);
    });
    // The first placement gives the pattern to the document and leaves m_ownPattern empty. Later
    // placements skip this block and reuse the stored index and pointer.
    if (m_ownPattern) {
        m_patternIndex = document->AddLayoutMaster(m_ownPattern.release());
        m_pattern = document->GetLayoutMaster(m_patternIndex);
    }
    // The members already carry the group number read above, so nothing in between may use up
    // another one, or layout and members would not match.
    auto* layout = new skLayout(list, layer, QString());
    layout->m_pMaster = m_pattern;
    layout->m_masterIndex = m_patternIndex;
    layout->m_anchor = m_anchor;
    layout->m_angle = m_turn;
    // Bounds are calculated after master, anchor and angle are set, so the calculation sees the
    // finished layout.
    skRect bounds;
    layout->CalcBounds(bounds, nullptr);
    layout->SetBounds(bounds);
    layout->SetBornAtLast(*list);
    list->AddTail(layout);
    // With single input the layout alone ends up selected: the list is cleared after the layout
    // was added, then the layout becomes primary.
    if (!m_continuous) {
        list->DeselectAll(nullptr);
        layout->SelectPrimary();
    }
    CommitGesture(*view, true);
    m_busy = 0;
    return m_continuous ? ModeResult::None : ModeResult::SelectMode;
}

void skLayoutMode::GetGuideTexts(QString& first, QString& second)
{
    second = m_pattern ? m_pattern->GetName() : QString();
    // While the pattern follows the pointer the first text is a fixed hint; in the Hidden state it
    // describes the pattern's spans and its first two parts.
    if (m_state == Following || !m_pattern) {
        first = QStringLiteral("左:島配置");
        return;
    }
    first = QStringLiteral("スパンX:%1 Y:%2 ").arg(m_pattern->GetWidthText(), m_pattern->GetDepthText());
    // Empty texts add nothing, not even a blank, so missing details leave no gaps in the line.
    for (qsizetype i = 0; i < 2; ++i)
        first += guidePiece(m_pattern->GetPartMaker(i)) + guidePiece(m_pattern->GetPartName(i))
                 + guidePiece(m_pattern->GetPartColorText(i)) + guidePiece(m_pattern->GetPartSpec(i))
                 + guidePiece(m_pattern->GetPartPriceText(i));
}

void skLayoutMode::DrawFeedback(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

void skLayoutMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    if (m_state != Following)
        return;
    m_arrangement->ForEach([&](skPrimitive* object) {
        // Objects that are not parts, and parts without a master, are left out of the preview.
        if (const auto* part = dynamic_cast<skPart*>(object); part && part->m_pMaster)
            object->Draw(view, dc, 1, 0, nullptr, -1);
    });
}

void skLayoutMode::DrawRubberBandXor(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }
