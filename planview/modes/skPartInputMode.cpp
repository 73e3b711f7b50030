/*
 * Carries a preview part under the pointer and adds a copy of it to the document's list on commit.
 * Clicks, typed coordinates and PlaceNow differ only in how they position the preview and set
 * m_continuous; all of them then pass through Commit to Execute. The preview points at a master
 * that the mode owns until the first Execute hands it to the document, after which later
 * placements share the document's master. m_state decides whether the preview is drawn, and m_busy
 * keeps the input handlers out while a placement is running.
 */
#include "planview/modes/skPartInputMode.h"

#include "planview/VirtualKeys.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/modes/PartPlacement.h"
#include "planview/snap/ShapeSnaps.h"
#include "planview/snap/SnapList.h"

#include "document/DocumentHost.h"
#include "parts/partfile/PartFileBlocks.h"
#include "parts/partfile/PartModelInfo.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/paths/FileSystemPath.h"

#include <QDir>

TESSARO_IMPLEMENT_DYNAMIC(skPartInputMode, skGestureMode)

namespace {


// Only the ordinary space is removed; a full-width blank stays in the text.
QString WithoutBlanks(QString text)
{
    text.remove(u' ');
    return text;
}

// The master's model file: its path under the common data folder, or where it was picked.
QString ModelFileOf(const skPartMaster& master)
{
    if (QDir::isAbsolutePath(master.FilePath))
        return master.FilePath;
    return platform::paths::toFileSystemPath(DocumentHost::Get().GetCommonDataFolder() + u'\\' + master.FilePath);
}

// The status bar's description: the master's product texts; a model without a product block
// tells its own name, number, price and sizes, which the master then keeps, and the text shows
// only the price and the sizes.
QString StatusTextOf(skPartMaster& master)
{
    PartPlacement::Description text;
    const QString file = ModelFileOf(master);
    std::uint32_t size = 0;
    PartModelInfo info;
    // The block counts as present only when the call returns 0 and the size is above zero. The
    // model's own information is read only when it is absent.
    const bool productBlock = ModelFileAccess().Mmi_GetExtendBlock(file, -1, PartFileBlock::Properties, &size) == 0 && size > 0;
    if (!productBlock && ReadPartModelInfo(file, info)) {
        master.Maker = info.maker;
        master.Name1 = ModelNameOrFileName(info.name, file);
        master.Number1 = info.number;
        master.Price = info.priceText;
        master.Spec = info.spec;
        Mmt_PartsDefInfo definition;
        // The master takes the model's sizes only if the parts definition can be read; otherwise
        // it keeps its earlier ones, while the status text still shows the sizes from info.
        if (ModelFileAccess().Mmi_GetPartsDefInfo(file, -1, &definition) == 0) {
            master.Width = info.width;
            master.Depth = info.depth;
            master.Height = info.height;
        }
        text.price = PartPlacement::PriceFromText(info.priceText);
        text.width = info.width;
        text.height = info.height;
        return PartPlacement::PartStatusText(text);
    }
    text.maker = WithoutBlanks(master.Maker);
    text.names[0] = WithoutBlanks(master.Name1);
    text.numbers[0] = WithoutBlanks(master.Number1);
    text.price = PartPlacement::PriceFromText(master.Price);
    text.width = master.Width;
    text.height = master.Height;
    return PartPlacement::PartStatusText(text);
}

// The palette's values: value1 the variant, flag commit-on-release, values the angle and the height.
[[maybe_unused]] const bool partInputModeRegistered = [] {
    // The maker owns the master it is handed and gives it to the mode: a copy would lose its pick points.
    InputModeCommands::SetMaker(InputModeKind::Part, [](CCorbelDoc& document, const InputModeRequest& request) {
        // Taking the raw pointer into a unique_ptr first means the master is freed if building the
        // mode throws. A request without a master yields no mode.
        std::unique_ptr<skPartMaster> handed(request.partMaster);
        std::unique_ptr<skMode> mode;
        if (handed)
            mode = std::make_unique<skPartInputMode>(std::move(handed), request.partValue1, request.partFlag,
                                                     document.GetCurrentLayer(), 0, request.partValues[0],
                                                     request.partValues[1]);
        return mode;
    });
    return true;
}();

} // namespace

// The master must not be null, since it is dereferenced for the status text. The preview holds
// only a raw pointer to it; m_preview is declared after m_ownMaster, so it is destroyed first and
// never outlives a master the mode still owns.
skPartInputMode::skPartInputMode(std::unique_ptr<skPartMaster> owned, std::int32_t variant, int commitOnRelease,
                                 std::int32_t layer, std::int32_t group, double angle, double height)
    : m_ownMaster(std::move(owned)), m_commitOnRelease(commitOnRelease)
{
    m_preview = std::make_unique<skPart>(m_ownMaster.get(), variant, layer, nullptr, angle, height);
    m_preview->m_group = group;
    m_preview->UpdateTransform();
    // This can also fill in the master's maker, name, number, price and sizes, which Execute later
    // reads, so it is more than a text lookup.
    m_statusText = StatusTextOf(*m_ownMaster);
}

// Defined here because the header only forward-declares skPart and skPartMaster, and unique_ptr
// needs the complete types to delete them.
skPartInputMode::~skPartInputMode() = default;

int skPartInputMode::BeginMode()
{
    m_state = Hidden;
    return 1;
}

// Subtracts the offset of the reference point from the target: with an offset of (45, 30) and a
// target of (1000, 500), the part's position becomes (955, 470). The offset is asked for anew each
// time, so calling it again after a turn puts the reference point back on the target.
void skPartInputMode::PlaceAt(const skPoint& point)
{
    skPoint offset;
    m_preview->GetAnchorOffset(offset, m_referenceKind);
    m_preview->m_position = skPoint(point.x - offset.x, point.y - offset.y);
    m_preview->UpdateTransform();
}

int skPartInputMode::OnMouseMove(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_busy)
        return 0;
    // A repeated move on the same pixel is ignored only while the preview is showing. After a
    // commit the state is Hidden, and even an unmoved pointer must bring the preview back.
    if (m_state == Following && x == m_lastX && y == m_lastY)
        return 0;
    m_lastX = x;
    m_lastY = y;
    m_pointer = view->ClientToModel(x, y);
    PlaceAt(m_pointer);
    m_state = Following;
    return 0;
}

int skPartInputMode::Click(IModeView& view, CCorbelView* cview, int flags, int x, int y)
{
    m_continuous = IsContinuousInput(flags);
    m_lastClick = view.ClientToModel(x, y);
    PlaceSnapped(view, m_lastClick);
    return Commit(cview);
}

void skPartInputMode::PlaceSnapped(IModeView& view, skPoint point)
{
    skPrimitiveList* list = view.GetModeList();
    const int snapMode = DocumentSnapMode(view);
    int rotate = 0;
    double angle = 0.0;
    skPoint pivot;
    if (list && snapMode != SnapMode::None) {
        SnapList snap;
        snap.Init(snapMode, DocumentSnapFilter(view));
        snap.inputLayer = m_preview->m_layer;
        // The part stands at the click: its reference point is the click. An edge lined up asks for a turn.
        PlaceAt(point);
        // The original click is kept apart because the snap writes its result into point.
        const skPoint click = point;
        SnapPartWithAlignment(click, m_preview.get(), snap, view.GetModeGrid(), *list, point, rotate, angle, pivot,
                              click, false);
    }
    // The snapped position comes first and the turn second: PlaceAt sets the position from the
    // reference point and would undo the shift made by turning about the pivot. With snapping off
    // this is the only placement step.
    PlaceAt(point);
    if (rotate)
        m_preview->RotateAt(angle, pivot);
}

int skPartInputMode::Commit(CCorbelView* cview)
{
    // Hidden before Execute, so a redraw during the commit does not draw the preview over the part
    // just placed.
    m_state = Hidden;
    const int code = Execute(cview);
    PlanViewHost::Get().UpdateStatusBar();
    return code;
}

int skPartInputMode::PlaceNow(CCorbelView* cview, const skPoint& point, bool dropped)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_busy)
        return 0;
    m_continuous = 0;
    // Execute passes m_lastClick to the automatic height calculation, so it has to be set here
    // even though no click took place.
    m_lastClick = point;
    if (dropped) {
        PlaceSnapped(*view, point);
    } else {
        m_preview->m_position = point;
        m_preview->UpdateTransform();
    }
    return Commit(cview);
}

// This and OnLButtonUp test m_commitOnRelease in opposite ways, so a press and its release place
// one part, not two.
int skPartInputMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    return view && !m_busy && !m_commitOnRelease ? Click(*view, cview, flags, x, y) : 0;
}

int skPartInputMode::OnLButtonUp(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    return view && !m_busy && m_commitOnRelease ? Click(*view, cview, flags, x, y) : 0;
}

int skPartInputMode::OnRButtonUp(CCorbelView*, int, int, int)
{
    if (m_busy)
        return 0;
    m_state = Hidden;
    return ModeResult::SelectMode;
}

int skPartInputMode::OnKeyReturn(CCorbelView* cview, int, int)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_busy)
        return 0;
    // The dialog starts from the last placement point, and cancelling it changes nothing. Typed
    // coordinates are used exactly, without snapping, and the mode stays active for another
    // placement.
    skPoint point = m_lastClick;
    if (!view->AskPosition(QStringLiteral("座標値入力"), point))
        return 0;
    m_lastClick = point;
    PlaceAt(point);
    m_continuous = 1;
    return Commit(cview);
}

int skPartInputMode::OnKeyEscape(CCorbelView*, int, int) { return m_busy ? 0 : ModeResult::SelectMode; }

int skPartInputMode::OnKeyDown(CCorbelView* cview, int key, int, int)
{
    IModeView* view = ViewOf(cview);
    if (!view || key != VK_TAB || m_busy || m_state != Following)
        return 0;
    m_preview->m_angle = PartPlacement::TabTurn(m_preview->m_angle, view->IsShiftDown());
    m_preview->UpdateTransform();
    // Turning changes where the reference point lies relative to the part's position, so the part
    // is set under the cursor again once its transform is up to date.
    PlaceAt(view->CursorModelPoint());
    return 0;
}

int skPartInputMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    CCorbelDoc* document = view ? view->GetModeDocument() : nullptr;
    if (!document)
        return 0;
    // Runs on the first placement only. The document takes ownership, and the preview is pointed
    // at the entry the document returns for that index; afterwards m_ownMaster is empty, so
    // further placements add no second master.
    if (m_ownMaster) {
        const int index = document->AddPartMaster(m_ownMaster.release());
        m_preview->m_pMaster = document->GetPartMasterAt(index);
        m_preview->m_masterIndex = index;
    }
    if (!m_preview->m_pMaster)
        return 0;
    // The mouse and key handlers return 0 while this is set, so input arriving during the commit
    // cannot start another placement.
    m_busy = 1;
    skPrimitiveList* list = EditStep(*view);
    const skPartMaster& master = *m_preview->m_pMaster;
    // The list gets a copy, and the preview stays with the mode for the next click.
    auto* part = new skPart(*m_preview);
    // Height and bounds are settled before the part joins the list.
    part->ComputeAutoHeight(document->GetDefaultCeilingHeight(), 1, m_lastClick, list, part);
    skRect bounds;
    part->CalcBounds(bounds, nullptr);
    part->SetBounds(bounds);
    part->SetBornAtLast(*list);
    list->AddTail(part);
    // The part carries its own copies of the product data. For a model without a product block
    // these are the values StatusTextOf wrote into the master.
    part->SetMaker(master.Maker);
    part->SetName1(master.Name1);
    part->SetProductNumber(master.Number1);
    part->SetSpec(master.Spec);
    part->SetStorageSizeFm(master.AllowedStorage);
    part->SetCountedInTotal(master.Total);
    part->SetPrice(PartPlacement::PriceFromText(master.Price));
    part->m_watt = master.Watt;
    // A single placement leaves the new part as the only selection, ready for the select mode that
    // follows; continuous input leaves the selection alone.
    if (!m_continuous) {
        list->DeselectAll(nullptr);
        part->SelectPrimary();
    }
    CommitGesture(*view, true);
    m_busy = 0;
    return m_continuous ? ModeResult::None : ModeResult::SelectMode;
}

void skPartInputMode::GetGuideTexts(QString& first, QString& second)
{
    second.clear();
    // While the preview follows the pointer the first text is the placing hint; before that, and
    // after a commit, it describes the part by status text, specification and catalogue folders.
    if (m_state == Following) {
        first = QStringLiteral("左:パーツ配置");
    } else {
        first = m_statusText;
        if (const skPartMaster* master = m_preview->m_pMaster) {
            if (!master->Spec.isEmpty())
                first += QStringLiteral(" ") + master->Spec + QStringLiteral(" ");
            first += PartPlacement::CatalogueFoldersText(master->FilePath);
        }
    }
    if (const skPartMaster* master = m_preview->m_pMaster) {
        // A reversed part shows the master's second name. An empty name leaves the second text
        // cleared.
        const QString& name = m_preview->m_reverse == 0 ? master->Name1 : master->Name2;
        if (!name.isEmpty())
            second = name;
    }
}

void skPartInputMode::DrawFeedback(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

void skPartInputMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    if (m_state != Following)
        return;
    m_preview->Draw(view, dc, 1, 0, nullptr, -1);
}

void skPartInputMode::DrawRubberBandXor(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }
