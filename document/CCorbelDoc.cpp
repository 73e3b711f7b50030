/*
 * Manages the open layout from creation through loading to closing, and answers the model's
 * questions about layers, masters and display settings. All data of a layout sits in one
 * CCorbelDocState, which loading swaps for a fresh one and puts back if the read fails. Pointers
 * into the state therefore do not outlast a successful load. Views, printer, 3D window and events
 * are reached through DocumentHost, while the colour table, contents fields and group counter live
 * outside the state and have to be saved separately.
 */
#include "document/CCorbelDoc.h"

#include "core/AppColorTable.h"
#include "core/LayerNumbers.h"
#include "core/ModelServices.h"
#include "core/PartFileHost.h"
#include "core/util/NumberText.h"
#include "core/skColorArray.h"
#include "core/skPrimitive.h"
#include "document/DocumentHost.h"
#include "document/contents/ContentsFields.h"
#include "document/DocumentMessages.h"
#include "document/PartMasterAdoption.h"
#include "core/plugin/CustomEvents.h"
#include "parts/totals/PartTableNumbering.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// These numbers are handed to the host's RaiseEvent as they are, so changing one changes what the
// receivers see.
enum DocumentEvent : int {
    EventInitDocument = 20,
    EventNewDocument = 21,
    EventOpenDocument = 22,
    EventCloseDocument = 24,
    EventModifyDocument = 25,
    EventTableNumbersChanged = 26,
};

constexpr int kStartLayer = 5;
// Switching layers rewrites the editable flags of layers 0 to 12; higher layers keep theirs.
constexpr int kLastEditableLayer = 12;

// The colour table of the application, kept while a file is read into a
// fresh state, and put back when the file fails.
class ColorTableGuard
{
public:
    // Copies the table by value. Without an application table nothing is saved, and Restore then
    // does nothing.
    ColorTableGuard()
    {
        if (skColorArray* table = AppColorTable::Table()) {
            m_saved = std::make_unique<skColorArray>();
            *m_saved = *table;
        }
    }
    void Restore()
    {
        if (skColorArray* table = AppColorTable::Table(); table && m_saved)
            *table = *m_saved;
    }

private:
    std::unique_ptr<skColorArray> m_saved;
};

} // namespace

// Creates the lists, the raster and all layers at once, so the code working on a state can use
// them without null checks.
CCorbelDocState::CCorbelDocState()
    : m_pPrimitiveList(std::make_unique<skPrimitiveList>())
    , m_PartMasters(std::make_unique<skPartMasterArray>())
    , m_LayoutMasters(std::make_unique<skLayoutMasterArray>())
    , m_pRaster(std::make_unique<skRaster>())
{
    for (auto& layer : m_pLayers)
        layer = std::make_unique<skLayer>();
}

CCorbelDocState::~CCorbelDocState() = default;

CCorbelDoc::CCorbelDoc() : m_state(std::make_unique<CCorbelDocState>())
{
    IDocumentHost& host = DocumentHost::Get();
    m_state->m_ContentsSets.SetDocument(this);
    m_state->m_pPrimitiveList->m_notify = host.GetPartTableNumbering() ? 1 : 0;
    for (const LayerDefinition& row : host.GetLayerTable()) {
        // Rows whose number lies outside the layer range are skipped, as GetLayer answers null for
        // them.
        if (skLayer* layer = GetLayer(row.number))
            layer->m_name = row.name;
    }
    m_state->m_nGridColor = std::int32_t(host.GetGridColor());
    skPaper& paper = m_state->m_Paper;
    paper.m_shown = 0;
    paper.m_outsideColor = host.GetBackColor();
    paper.m_paperColor = host.GetPaperColor();
    paper.m_marginColor = host.GetPrintColor();
    // The defaults have to be read before the paper copies its type, orientation, margins and size
    // from them, and the printer is told last.
    ReadRegistryDefaults();
    const DocumentDefaults& d = m_state->defaults;
    paper.m_paperType = d.m_paperType;
    paper.m_portrait = d.m_paperPortrait;
    paper.m_marginLeft = d.m_paperMargins[0];
    paper.m_marginTop = d.m_paperMargins[1];
    paper.m_marginRight = d.m_paperMargins[2];
    paper.m_marginBottom = d.m_paperMargins[3];
    paper.m_width = d.m_paperWidth;
    paper.m_height = d.m_paperHeight;
    ApplyPaperToPrinter();
    m_nSaveFormat = SaveFormatCurrent;
}

CCorbelDoc::~CCorbelDoc()
{
    // The defaults are taken from the state current at this point, which is why ReadStaged carries
    // them over into each new state.
    WriteRegistryDefaults();
}

void CCorbelDoc::ApplyPaperToPrinter()
{
    skPaper& paper = m_state->m_Paper;
    // The host's answer replaces the requested paper type, so the document follows the paper the
    // host reports.
    paper.m_paperType =
        DocumentHost::Get().ApplyPrinterPaper(paper.m_paperType, paper.m_portrait, paper.m_width, paper.m_height);
}

void CCorbelDoc::RaiseDocumentEvent(int eventNumber, const QString& text)
{
    tagCUSTOMEVENT record;
    if (!text.isEmpty())
        CustomEvent::SetText(record.Text1, text);
    DocumentHost::Get().RaiseEvent(record, eventNumber);
}

void CCorbelDoc::ResetLayerFlags()
{
    for (const LayerDefinition& row : DocumentHost::Get().GetLayerTable()) {
        if (skLayer* layer = GetLayer(row.number)) {
            layer->m_visible = 1;
            layer->m_editable = 1;
        }
    }
}

// Empties the current state for a new layout or for a file about to be read. It also resets things
// outside the state, namely the colour table and the contents fields, so a caller that may have to
// go back must save those first.
void CCorbelDoc::InitDocument()
{
    IDocumentHost& host = DocumentHost::Get();
    IDocumentViews& views = DocumentHost::Views();
    views.SetPlainMode();
    // Waiting objects name the old layout's masters.
    ClearPasteList();
    CCorbelDocState& s = *m_state;
    s.m_pPrimitiveList->DeleteAll();
    s.m_pPrimitiveList->SetSteps(0);
    s.m_PartMasters->RemoveAll();
    s.m_LayoutMasters->RemoveAll();
    s.m_DoorMasters.RemoveAll();
    s.m_Categories.Clear();
    ContentsFields::FreeAll();
    s.m_ContentsSets.Reset();
    if (skColorArray* colors = AppColorTable::Table())
        colors->SetDefaultColors();
    // Makes the layers of the table visible and editable. The hidden rows are switched off further
    // down, which has to come after this call.
    ResetLayerFlags();
    s.m_ViewPoints.RemoveAll();
    s.m_Lights.CreateDefaultLights();
    s.m_pRaster->Clear();

    s.m_dScale = 100.0;
    skPaper& paper = s.m_Paper;
    paper.m_originX = paper.m_originY = 0.0;
    s.m_bNoDrawingFrame = 0;
    paper.m_paperPenStyle = 0;
    paper.m_marginPenStyle = 3;
    paper.m_marginLeft = paper.m_marginTop = paper.m_marginRight = paper.m_marginBottom = 10.0;
    Print3DSettings& print = s.defaults.m_3DPrint;
    print.titleText.clear();
    print.titleFont.width = print.titleFont.escapement = print.titleFont.orientation = print.titleFont.weight = 0;
    print.titleFont.bytes = {0, 0, 0, 128, 0, 0, 0, 0};

    s.m_bDimOtherLayers = 1;
    s.m_OldBytes.fill(0);
    s.m_OldInts.fill(0);
    s.m_OldDoubles.fill(0.0);
    s.m_bDocSwitch2 = 1;
    s.m_bNoPickFloor = s.m_bNoPickRoom = s.m_bNoPickPillar = s.m_bNoPickWall = s.m_bNoPickCeiling =
        s.m_bNoPickBeam = 0;

    // Records the layer and tells the views; unlike SetCurrentLayer it leaves the editable flags
    // as set above.
    MarkCurrentLayer(kStartLayer);
    for (QString& text : s.m_strFileProperty)
        text.clear();
    ReadFilePropertyNames();

    host.SetFrameEditing(false);
    paper.m_frameLoaded = 0;
    paper.ClearFrame();
    for (const LayerDefinition& row : host.GetLayerTable()) {
        if (skLayer* layer = GetLayer(row.number); layer && row.hidden)
            layer->m_visible = 0;
    }
    s.m_Tracks.IDs.clear();
    s.m_Tracks.CurrentID = 0;
    m_bLast3DViewSaved = false;
    s.m_IDCreator.Reset();
    // The clipboard is the user's: a new or opened layout leaves it alone.
    RaiseDocumentEvent(EventInitDocument);
}

bool CCorbelDoc::OnNewDocument()
{
    ModelState::SetGroupCounter(1);
    m_state->m_nNextFloor = m_state->m_nNextWire = 1;
    if (!CSharedDoc::OnNewDocument())
        return false;
    InitDocument();
    // The new layout did not come from the damaged file, so the question in ConfirmReplace must
    // not carry over.
    m_damagedPath.clear();
    m_loadWarnings.clear();
    IDocumentHost& host = DocumentHost::Get();
    // A new layout can take storage contents at once, in the shipped fields.
    ContentsFields::LoadDefaults(host.GetCommonDataFolder());
    IDocumentViews& views = DocumentHost::Views();
    if (m_bRunStartWizard)
        host.RunStartWizard();
    views.RefreshBars(true);
    RaiseDocumentEvent(EventNewDocument);
    return true;
}

// Runs read against a new state and returns its verdict. On false the former state, current layer,
// colours, contents fields, group counter and warnings are all put back; on true the former state
// is destroyed when this function returns. The read function must work through m_state, which
// already points to the new state when it is called.
bool CCorbelDoc::ReadStaged(const std::function<bool()>& read)
{
    // The file is read into a fresh state; the open layout stays until the whole file was read.
    std::unique_ptr<CCorbelDocState> previous = std::exchange(m_state, std::make_unique<CCorbelDocState>());
    CCorbelDocState& next = *m_state;
    next.m_ContentsSets.SetDocument(this);
    next.defaults = previous->defaults;
    next.m_pPrimitiveList->m_notify = previous->m_pPrimitiveList->m_notify;
    // The constructor took the names from the host's table; a fresh state has layers without them,
    // and InitDocument does not set them.
    for (int i = 0; i < skLayer::kLayerCount; ++i)
        next.m_pLayers[std::size_t(i)]->m_name = previous->m_pLayers[std::size_t(i)]->m_name;
    const skPaper& paper = previous->m_Paper;
    next.m_Paper.m_outsideColor = paper.m_outsideColor;
    next.m_Paper.m_paperColor = paper.m_paperColor;
    next.m_Paper.m_marginColor = paper.m_marginColor;
    next.m_Paper.m_paperType = paper.m_paperType;
    next.m_Paper.m_portrait = paper.m_portrait;
    next.m_Paper.m_width = paper.m_width;
    next.m_Paper.m_height = paper.m_height;
    next.m_nGridColor = previous->m_nGridColor;
    // The colours, contents fields and group counter must be captured before SetGroupCounter and
    // InitDocument below overwrite them.
    ColorTableGuard colors;
    const ContentsFields::Snapshot contentsFields;
    const std::int32_t groupCounter = ModelState::GroupCounter();
    // Starting with an empty list and a cleared flag makes the warnings belong to this file alone.
    const QStringList previousWarnings = std::exchange(m_loadWarnings, {});
    const bool previousDamaged = std::exchange(m_loadDamaged, false);

    ModelState::SetGroupCounter(1);
    InitDocument();
    if (!read()) {
        m_state = std::move(previous);
        // InitDocument announced the start layer to the views, so the restored layer has to be
        // announced again.
        MarkCurrentLayer(m_state->m_nCurrentLayer);
        colors.Restore();
        contentsFields.Restore();
        ModelState::SetGroupCounter(groupCounter);
        m_loadWarnings = previousWarnings;
        m_loadDamaged = previousDamaged;
        return false;
    }
    // The exchange empties m_firstView, so the stored view is applied once, and not before the
    // read has succeeded.
    if (const std::optional<ViewTransform> view = std::exchange(m_state->m_firstView, std::nullopt))
        DocumentHost::Views().SetFirstViewTransform(*view);
    AssignMissingIDs();
    return true;
}

// Loads a layout from memory with the same fallback as a file, but without the title, layer
// selection, redraw and open event of OnOpenDocument.
bool CCorbelDoc::LoadLayoutBytes(const QByteArray& bytes)
{
    return ReadStaged([&] { return ReadDocument(bytes); });
}

bool CCorbelDoc::OnOpenDocument(const QString& path)
{
    // A failed read has already put the former layout back, so nothing below may run for it.
    if (!ReadStaged([&] { return OpenSharedFile(path, true); }))
        return false;
    IDocumentHost& host = DocumentHost::Get();
    IDocumentViews& views = DocumentHost::Views();
    // The parts total is stored without its rows: they are made again.
    if (host.GetPartTableNumbering())
        PartTableNumbering::UpdatePartsNewTableNum(*m_state->m_pPrimitiveList, 1);
    // The tab shown is the layer that input acts on.
    if (SetCurrentLayer(kStartLayer, true))
        if (IPartFileHost* frame = ModelServices::PartFileHost())
            frame->SelectLayerTab(kStartLayer);
    // The frame's objects belong to the paper, not to the primitive list, and get their extents
    // worked out separately.
    m_state->m_Paper.Frame().ForEach([](skPrimitive* object) { object->RecalcExtent(); });
    if (!m_bQuietOpen) {
        views.RedrawViews();
        views.SetSelectMode();
        views.RefreshBars(true);
    }
    // Skipped content or the damage flag marks this path, so that ConfirmReplace asks before the
    // file is overwritten; an intact load clears an earlier mark.
    m_damagedPath = m_loadWarnings.isEmpty() && !m_loadDamaged ? QString() : path;
    if (!m_loadWarnings.isEmpty())
        DocumentMessages::ReportText(m_loadWarnings.join(u'\n'));
    SetTitle(QFileInfo(path).fileName());
    RaiseDocumentEvent(EventOpenDocument, path);
    return true;
}

// Answers whether target may be overwritten. After a file "a" was loaded with losses, saving to
// "b" passes without a question and "a" stays marked; agreeing to replace "a" clears the mark, so
// the question comes once per load.
bool CCorbelDoc::ConfirmReplace(const QString& target)
{
    if (m_damagedPath.isEmpty() || m_damagedPath != target)
        return true;
    if (!DocumentHost::Get().ConfirmReplaceDamaged(target))
        return false;
    m_damagedPath.clear();
    return true;
}

void CCorbelDoc::OnCloseDocument()
{
    // The event goes out before the base class closes the document; the contents fields are freed
    // last.
    RaiseDocumentEvent(EventCloseDocument);
    CSharedDoc::OnCloseDocument();
    ContentsFields::FreeAll();
}

// Input modes, the 3D window and the paste list are ended before the objects they may refer to are
// deleted. Masters and categories stay until InitDocument clears them.
void CCorbelDoc::DeleteContents()
{
    IDocumentViews& views = DocumentHost::Views();
    IDocument3DWindow& window3D = DocumentHost::Window3D();
    views.SetPlainMode();
    window3D.Close3DWindow();
    ClearPasteList();
    m_state->m_pPrimitiveList->DeleteAll();
    m_state->m_pRaster->Clear();
}

void CCorbelDoc::SetModifiedFlag(bool modified)
{
    CSharedDoc::SetModifiedFlag(modified);
    if (!modified)
        return;
    // This flag is not reset here when the document becomes unmodified again, so it also remembers
    // changes already saved.
    m_bEverModified = true;
    RaiseDocumentEvent(EventModifyDocument);
}

// Gives an ID to objects that have none, marked by the value 0. The first pass finds the largest
// ID in use, since numbering during a single pass could hand out one that appears later in the
// list. With IDs 3, 0 and 7 the counter is set to 8; for an empty list it becomes 1.
void CCorbelDoc::AssignMissingIDs()
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    std::uint64_t largest = 0;
    list.ForEach([&](skPrimitive* object) { largest = std::max(largest, object->m_id.GetValue()); });
    m_state->m_IDCreator.SetCounter(largest + 1);
    list.ForEach([&](skPrimitive* object) {
        if (object->m_id.GetValue() == 0) {
            object->SetID(m_state->m_IDCreator.Next());
            // The ID has changed while the object is in the list, so the list must index it anew.
            list.ReindexObject(object);
        }
    });
}

// --- layers ---

skLayer* CCorbelDoc::GetLayer(int index) const
{
    return index >= 0 && index < skLayer::kLayerCount ? m_state->m_pLayers[std::size_t(index)].get() : nullptr;
}

// Layer 5 brings layer 6 with it: choosing 5 makes 5 and 6 editable, choosing 6 makes just 6
// editable. A layer above 12 leaves 0 to 12 all locked. The GetLayer results are used unchecked,
// so kLastEditableLayer must stay below skLayer::kLayerCount.
void CCorbelDoc::SetEditableLayer(int layer)
{
    for (int i = 0; i <= kLastEditableLayer; ++i)
        GetLayer(i)->m_editable = (i == layer || (layer == 5 && i == 6)) ? 1 : 0;
}

void CCorbelDoc::MarkCurrentLayer(int layer)
{
    m_state->m_nCurrentLayer = layer;
    // A running input mode puts what it draws next on the new layer.
    DocumentHost::Views().InputSettingsChanged(*this, false);
}

// Switches the layer that input acts on; an index out of range changes nothing and returns false.
// Frame editing ends while the old layer is still current and begins once the new one is set.
// Choosing the frame layer while it is current neither ends nor restarts the editing.
bool CCorbelDoc::SetCurrentLayer(int layer, bool deselect)
{
    if (layer < 0 || layer >= skLayer::kLayerCount)
        return false;
    IDocumentViews& views = DocumentHost::Views();
    const int previous = m_state->m_nCurrentLayer;
    if (previous == kFrameLayer && layer != kFrameLayer)
        EndFrameEdit();
    if (deselect)
        m_state->m_pPrimitiveList->DeselectAll(nullptr);
    SetEditableLayer(layer);
    MarkCurrentLayer(layer);
    if (previous != kFrameLayer && layer == kFrameLayer)
        BeginFrameEdit();
    views.RefreshBars(false);
    return true;
}

// Goes back to layer 0, which becomes the one editable layer among 0 to 12, and drops the
// selection unconditionally.
void CCorbelDoc::ResetLayers()
{
    if (m_state->m_nCurrentLayer == kFrameLayer)
        EndFrameEdit();
    m_state->m_pPrimitiveList->DeselectAll(nullptr);
    for (int i = 0; i <= kLastEditableLayer; ++i)
        GetLayer(i)->m_editable = i == 0 ? 1 : 0;
    MarkCurrentLayer(0);
    DocumentHost::Views().RefreshBars(false);
}

int CCorbelDoc::AddPartMaster(skPartMaster* master)
{
    return PartMasterAdoption::Adopt(*m_state->m_PartMasters, master);
}

int CCorbelDoc::AddLayoutMaster(skLayoutMaster* master)
{
    return PartMasterAdoption::Adopt(*m_state->m_LayoutMasters, master);
}

skLayoutMaster* CCorbelDoc::GetLayoutMaster(int index) const
{
    const skLayoutMasterArray& masters = *m_state->m_LayoutMasters;
    return index >= 0 && index < masters.GetSize() ? masters.GetAt(index) : nullptr;
}

// Takes over the master, which must not be null, and returns its index. If an equal one is already
// stored, the passed object is deleted, so the caller must continue with the index and not the
// pointer. Passing the stored object itself just returns its index.
int CCorbelDoc::AddDoorMaster(skDoorMaster* master)
{
    skDoorMaster* found = nullptr;
    const int index = m_state->m_DoorMasters.Find(*master, &found);
    if (index >= 0) {
        if (found != master)
            delete master;
        return index;
    }
    return int(m_state->m_DoorMasters.Add(master));
}

// --- model services ---

bool CCorbelDoc::IsCategoryVisible(std::int32_t displayKey) const
{
    return m_state->m_Categories.IsVisible(std::uint32_t(displayKey));
}

// While a batch is open the request is merely noted, so many changes in a row do not each cause a
// redraw.
void CCorbelDoc::RefreshViews()
{
    if (m_refreshBatches > 0)
        m_refreshWaiting = true;
    else
        RefreshViewsAndReport();
}

bool CCorbelDoc::IsDisplayOn(DisplaySwitch which) const
{
    switch (which) {
    case DisplayTexts:
        return m_state->m_bShowTexts != 0;
    case DisplayDimensions:
        return m_state->m_bShowDimensions != 0;
    case DisplayLeaders:
        return m_state->m_bShowLeaders != 0;
    case DisplayLines:
        return m_state->m_bShowAuxLines != 0;
    }
    // A switch not listed above counts as shown.
    return true;
}

bool CCorbelDoc::GetFirstViewTransform(ViewTransform& view) const
{
    return DocumentHost::Views().GetFirstViewTransform(view);
}

// Numbers 0 to 16 return the stored text as it is, 17 formats a stored number as a price, and 18
// builds a date from the defaults, so month 3 and day 31 give "3月31日". Other numbers give an empty
// text.
QString CCorbelDoc::GetFilePropertyText(int n) const
{
    if (n >= 0 && n < 17)
        return m_state->m_strFileProperty[std::size_t(n)];
    if (n == 17) {
        double value = 0.0;
        ParseDoubleText(m_state->m_strFileProperty[17], value);
        return FormatIntegerGrouped(value) + QStringLiteral("円／坪");
    }
    if (n == 18)
        return QStringLiteral("%1月%2日").arg(m_state->defaults.m_nSettleMonth).arg(m_state->defaults.m_nSettleDay);
    return {};
}

// The stored flags are negative: non-zero means that objects of the kind are not picked, so true
// here means left out.
bool CCorbelDoc::IsPickFiltered(PickFilter filter) const
{
    const CCorbelDocState& s = *m_state;
    switch (filter) {
    case PickRooms:
        return s.m_bNoPickRoom != 0;
    case PickFloors:
        return s.m_bNoPickFloor != 0;
    case PickPillars:
        return s.m_bNoPickPillar != 0;
    case PickWalls:
        return s.m_bNoPickWall != 0;
    case PickCeilings:
        return s.m_bNoPickCeiling != 0;
    case PickBeams:
        return s.m_bNoPickBeam != 0;
    }
    return false;
}

// The record is filled from the object's ID rather than a pointer, so raising it does not need the
// object itself.
void CCorbelDoc::RaisePartRemoved(int eventNumber, std::uint64_t objectId)
{
    tagCUSTOMEVENT record;
    CustomEvent::FillObjectEvent(record, objectId);
    DocumentHost::Get().RaiseEvent(record, eventNumber);
}

// Collects what a reader had to leave out. OnOpenDocument shows the lines together and marks the
// file as damaged if there are some.
void CCorbelDoc::NoteSkipped(const QString& what) { m_loadWarnings.append(what); }

// An index outside the array gives null, which callers have to expect.
skPartMaster* CCorbelDoc::GetPartMasterAt(std::int32_t index) const
{
    const skPartMasterArray& masters = *m_state->m_PartMasters;
    return index >= 0 && index < masters.GetSize() ? masters.GetAt(index) : nullptr;
}

void CCorbelDoc::AssignPartTableNumber(skPrimitive& object)
{
    PartTableNumbering::AssignPartTableNumber(*m_state->m_pPrimitiveList, object);
}

void CCorbelDoc::RaiseTableNumbersChanged() { RaiseDocumentEvent(EventTableNumbersChanged); }

bool CCorbelDoc::IsLocked(IShellDocument::Lock lock) const
{
    switch (lock) {
    case LockCeilings:
        return m_bCeilingLocked;
    case LockBeams:
        return m_bBeamLocked;
    case LockPillars:
        return m_bPillarLocked;
    }
    // A kind of lock not listed above counts as unlocked.
    return false;
}

// Returns a copy of the values, so later changes to the defaults do not reach a caller that keeps
// it.
skCeilingValues CCorbelDoc::GetCeilingSettings() const
{
    const CeilingSettings& ceiling = m_state->defaults.m_CeilingSettings;
    skCeilingValues values;
    values.name = ceiling.name;
    values.heightMethod = ceiling.heightMethod;
    // Ceilings lie at the document's ceiling height, the one walls reach up to.
    values.height = m_state->defaults.m_WallSettings.ceilingHeight;
    values.thickness = ceiling.thickness;
    values.colorUpper = ceiling.upperColor;
    values.colorLower = ceiling.lowerColor;
    return values;
}
