// The part commands that take shapes drawn on the plan into the selected part file (its plan
// symbol, its solid, work and movable areas, its elevation symbol) and the one that draws the
// part's outline on the plan.
#include "palettes/skThumbnailPalette.h"

#include "palettes/PaletteServices.h"
#include "palettes/PaletteText.h"
#include "palettes/PartFileEditing.h"
#include "palettes/skAttrChangeDialog3.h"

#include "core/controlpoint/skControlPoint.h"
#include "core/pickpoint/skPickPoint.h"
#include "core/skGroup.h"
#include "document/CCorbelDoc.h"
#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QFileInfo>

#include <cmath>

namespace {

// String table numbers of the messages and questions; the block-changing commands pass them to
// AfxMessageBox, and kDeleteAreaQuestion goes through FormatTableString first because it takes the
// area's name.
constexpr unsigned kNoReferencePoint = 38452, kReferenceNotLowerLeft = 38451, kNoSymbolShapes = 38490;
constexpr unsigned kDeleteAreaQuestion = 36370, kReadOnlyPart = 38443;
constexpr unsigned kSelectPart = 38392, kNothingSelected = 38491, kPartFileMissing = 38364;
constexpr unsigned kElevationQuestion = 38434;
// All three are looked up with LoadString, kLabelFont included: the label font's name comes from
// the string table too.
constexpr unsigned kFrontLabel = 38008, kBackLabel = 38009, kLabelFont = 37103;
// Distance in plan units from the front outline and its label to the back ones, along x.
constexpr double kBackOffset = 3000.0;

// Absolute tolerance for plan coordinates: 600 and 600.0000005 count as equal, 600 and 600.001 do
// not.
bool NearlyEqual(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

// The live selected objects of the plan, a group standing for its members; a member of a group
// counts only through its group.
std::vector<skPrimitive*> SelectedObjects(const skPrimitiveList& list)
{
    std::vector<skPrimitive*> objects;
    for (skPrimitive* object : list.GetAliveMembers()) {
        if (!object->IsSelected())
            continue;
        // A group is opened one level only; a group found among its members is passed on as it is.
        // The members are taken whether or not they are marked selected themselves.
        if (auto* group = dynamic_cast<skGroup*>(object)) {
            for (skPrimitive* member : group->GetMembers())
                objects.push_back(member);
        } else if (object->m_group == 0) {
            // A selected member whose group is not selected is skipped, and one whose group is
            // selected has already come in through it, so no object is listed twice that way.
            objects.push_back(object);
        }
    }
    return objects;
}

// Copies of what an object adds to a symbol: the plan symbol of a placed part where it stands,
// a copy of anything else.
std::vector<skPrimitive*> SymbolCopies(skPrimitive* object)
{
    // The caller gets the copies and must hand each one on or delete it. A placed part without a
    // master yields none.
    std::vector<skPrimitive*> copies;
    if (auto* part = dynamic_cast<skPart*>(object)) {
        if (skPartMaster* master = part->GetMaster()) {
            const skMatrix2D placement = part->PlacementTransform();
            for (qsizetype i = 0; i < master->Symbols.GetSize(); ++i) {
                skPrimitive* copy = master->Symbols[i]->Clone();
                // The master holds its symbols in the part's own coordinates, so each clone has to
                // be carried to the part's place on the plan before it is combined with shapes
                // drawn there.
                copy->Transform(placement);
                copies.push_back(copy);
            }
        }
    } else {
        copies.push_back(object->Clone());
    }
    return copies;
}

// The name of an area's string (solid, work, movable).
unsigned AreaNameString(int block)
{
    switch (block) {
    case PartFileBlock::SolidArea:
        return 38049;
    case PartFileBlock::WorkArea:
        return 38050;
    // Stands for the movable area. The plan symbol does not get here, since ChangePartFileShape
    // answers an empty selection for it with another message.
    default:
        return 38051;
    }
}

// Adds a copy to the target set; false when the target takes no such object (areas are
// polygons).
bool AddToTarget(skPartMaster& master, int block, skPrimitive* copy)
{
    if (block == PartFileBlock::PlanSymbol) {
        master.AddSymbol(copy);
        return true;
    }
    // On false the copy has not been handed over and stays with the caller, which deletes it.
    auto* polygon = dynamic_cast<skPolygon*>(copy);
    if (!polygon)
        return false;
    if (block == PartFileBlock::SolidArea)
        master.AddSolidAreaShape(polygon);
    else if (block == PartFileBlock::WorkArea)
        master.AddWorkAreaShape(polygon);
    else
        master.AddMovableAreaShape(polygon);
    return true;
}

// Moves the target set so that the reference point becomes the origin (the master's moves take
// the point to bring to the origin).
void MoveTarget(skPartMaster& master, int block, const skPoint& reference)
{
    // The plan symbol case returns while the area cases break: MoveSymbols has already shifted the
    // pick points, and going on to the loop below would shift them twice. For the areas the loop
    // does it, so with a reference of (500, 300) a pick point at (650, 300) ends at (150, 0).
    switch (block) {
    case PartFileBlock::PlanSymbol:
        master.MoveSymbols(reference.x, reference.y); // the pick points with them
        return;
    case PartFileBlock::SolidArea:
        master.MoveSolidAreaShapes(reference.x, reference.y);
        break;
    case PartFileBlock::WorkArea:
        master.MoveWorkAreaShapes(reference.x, reference.y);
        break;
    default:
        master.MoveMovableAreaShapes(reference.x, reference.y);
        break;
    }
    // The pick points are kept relative to the part's reference corner whatever the target.
    for (qsizetype i = 0; i < master.PickPoints.GetSize(); ++i)
        master.PickPoints[i]->MoveBy(-reference.x, -reference.y);
}

int WriteTarget(skPartMaster& master, int block, const QString& file)
{
    switch (block) {
    case PartFileBlock::PlanSymbol:
        return WritePartFileBlocks(master, file, -1, 0, false);
    case PartFileBlock::SolidArea:
        return WritePartSolidArea(file, master);
    case PartFileBlock::WorkArea:
        return WritePartWorkArea(file, master);
    default:
        return WritePartMovableArea(file, master);
    }
}

// Returns a reference so that the caller can assign the new area. Any block other than solid and
// work area gives the movable area, so the plan symbol must be kept out by the caller.
double& AreaOf(skAttrChangeDialog3& dialog, int block)
{
    switch (block) {
    case PartFileBlock::SolidArea:
        return dialog.m_solidArea;
    case PartFileBlock::WorkArea:
        return dialog.m_workArea;
    default:
        return dialog.m_movableArea;
    }
}

} // namespace

// The bounds are calculated and stored first, so the object enters the list with them already set.
// The list keeps the pointer; callers pass a fresh object and do not delete it.
void skThumbnailPalette::AppendToPlan(skPrimitiveList& list, skPrimitive* object)
{
    skRect bounds;
    object->CalcBounds(bounds, nullptr);
    object->SetBounds(bounds);
    object->SetBornAtLast(list);
    list.AddTail(object);
}

// Works in three stages: it checks the selection and the file, collects shapes and stored values
// in one skPartMaster for the dialog, and writes after OK. Returns before the write stage leave
// the part file unwritten. An empty selection is allowed for the areas, where it means emptying
// the area once the user confirms.
void skThumbnailPalette::ChangePartFileShape(int block)
{
    CCorbelDoc* doc = GetDocument();
    skPrimitiveList* list = doc ? doc->GetPrimitiveList() : nullptr;
    if (!list)
        return;
    const std::vector<skPrimitive*> selected = SelectedObjects(*list);
    bool hasReference = false, hasShapes = false;
    skPoint reference;
    skRect shapesBounds;
    for (skPrimitive* object : selected) {
        if (auto* point = dynamic_cast<skControlPoint*>(object)) {
            hasReference = true;
            // With several control points selected the last one in the list wins; the collecting
            // loop further down follows the same rule, so the point checked here is the point used
            // there.
            reference = point->GetPosition();
        } else {
            skRect bounds;
            object->CalcBounds(bounds, nullptr);
            skRect joined = bounds;
            // The first shape supplies the starting box; joining it with the still unset
            // shapesBounds could stretch the result beyond the shapes.
            if (hasShapes)
                skRect::Union(shapesBounds, bounds, joined);
            shapesBounds = joined;
            hasShapes = true;
        }
    }
    const bool symbolOrSolid = block == PartFileBlock::PlanSymbol || block == PartFileBlock::SolidArea;
    if (hasShapes) {
        if (!hasReference) {
            AfxMessageBox(kNoReferencePoint);
            return;
        }
        // Only the two far edges are tested. For shapes spanning (0, 0) to (600, 400) a reference
        // at (600, 0) or (0, 400) is refused and one at (0, 0) passes. Work and movable areas skip
        // the test, so their reference may lie on any side.
        if (symbolOrSolid && (NearlyEqual(reference.x, shapesBounds.x2) || NearlyEqual(reference.y, shapesBounds.y2))) {
            AfxMessageBox(kReferenceNotLowerLeft);
            return;
        }
    } else if (block == PartFileBlock::PlanSymbol) {
        AfxMessageBox(kNoSymbolShapes);
        return;
    } else if (AfxMessageBox(FormatTableString(kDeleteAreaQuestion, {platform::ui::LoadString(AreaNameString(block))}),
                             platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION)
               != platform::ui::IDYES) {
        return;
    }

    // Held until the function returns, through the dialog and the writes. If it cannot be taken
    // the command ends without a message.
    BusyGuard guard(*this);
    if (!guard)
        return;
    const QString entry = GetSelectedPath();
    const QStringList files = entry.isEmpty() ? QStringList() : ExistingFilesOf(entry);
    if (files.isEmpty())
        return;
    // Only the entry's first existing file is changed, even if the entry has several.
    const QString file = files.first();
    if (PartBlockAccess::CheckWritable(file) == PartFileReadOnly) {
        AfxMessageBox(kReadOnlyPart);
        return;
    }
    Services().SetSelectMode();

    // The new shapes go in first and the file's stored values are read into the same master
    // afterwards, so the writers at the end find both in one object.
    skPartMaster master;
    double area = 0;
    if (hasReference) {
        for (skPrimitive* object : selected) {
            if (auto* point = dynamic_cast<skControlPoint*>(object)) {
                reference = point->GetPosition();
            } else if (dynamic_cast<skPickPoint*>(object)) {
                master.AddPickPoint(object->Clone());
            } else {
                for (skPrimitive* copy : SymbolCopies(object)) {
                    // Measured before the copy is handed over, and added only if the target
                    // accepts it, so a line rejected by an area does not count. The absolute value
                    // keeps shapes with a negative area from cancelling others.
                    const double copyArea = std::fabs(copy->GetArea());
                    if (AddToTarget(master, block, copy))
                        area += copyArea;
                    else
                        delete copy;
                }
            }
        }
    }

    skAttrChangeDialog3 dialog(Services().GetMainWindow());
    const bool propertiesRead = ReadPartProperties(file, master) == PartFileOk;
    PresetCatalogueTexts(dialog, master, propertiesRead, file);
    if (propertiesRead)
        dialog.m_watt = master.Watt;
    dialog.m_total = master.Total ? 1 : 0;
    dialog.m_sizeInfo = master.SizeInfo;
    if (ReadPartFileInfo(file, master) == PartFileOk) {
        dialog.m_heightMethod = master.PlacementKind;
        dialog.m_baseHeight = master.PlacementHeight;
    }
    // The size block supplies all three stored areas. It must be read before the target's own area
    // is replaced below, otherwise the old figure would overwrite the new one.
    const bool sizesRead = ReadPartSizeBlock(file, master) == PartFileOk;
    dialog.m_solidArea = master.SolidArea;
    dialog.m_workArea = master.WorkArea;
    dialog.m_movableArea = master.MovableArea;
    dialog.m_allowedStorage = master.AllowedStorage;
    if (block != PartFileBlock::PlanSymbol) {
        // Scaled down by a million: a polygon of 2000 by 500 plan units shows as 1.0. With no
        // shapes selected the area becomes 0.
        AreaOf(dialog, block) = area / 1'000'000.0;
        skRect box;
        // An area change leaves the plan symbol alone, so its box is taken from the file. If the
        // size block could not be read, the box is treated as missing and the master keeps the one
        // it has.
        switch (sizesRead ? ReadPlanSymbolBox(file, box) : SymbolBoxRead::Missing) {
        case SymbolBoxRead::Read:
            // Only the size is kept, with the corner at the origin: a box from (100, 200) to (700,
            // 600) becomes (0, 0) to (600, 400).
            master.PlanBox = skRect(0, 0, box.x2 - box.x1, box.y2 - box.y1);
            break;
        case SymbolBoxRead::Damaged:
            ReportDamagedSymbolBlock(file);
            return;
        case SymbolBoxRead::Missing:
            break;
        }
    }
    // The stored data items are loaded before the remarks are taken from them, and the same master
    // is later passed to WritePartDataBlock.
    ReadPartDataBlock(file, master);
    master.GetDataItem(QStringLiteral("REMARKS1"), nullptr, &dialog.m_remarks1);
    master.GetDataItem(QStringLiteral("REMARKS2"), nullptr, &dialog.m_remarks2);
    dialog.m_path = file;
    if (dialog.DoModal() != platform::ui::IDOK)
        return;

    TakeRegistrationValues(master, dialog);
    master.AllowedStorage = dialog.m_allowedStorage;
    // Done after the dialog, just before writing; the areas shown there do not depend on where the
    // shapes stand.
    MoveTarget(master, block, reference);

    // Must follow MoveTarget, which makes the pick points relative to the reference. A failure
    // here stops before the target and data blocks are written.
    if (const int result = WritePartPickPointBlock(file, master)) {
        ShowPartFileError(result, file);
        return;
    }
    if (WriteTarget(master, block, file)) {
        if (const int result = WritePartDataBlock(file, master))
            ShowPartFileError(result, file);
    }
    // Selects the entry again, also when writing the data block has reported an error.
    SelectByPath(entry);
}

// Unlike ChangePartFileShape this needs no reference point and does not move the shapes. Every
// check and the confirmation come before anything is copied or written.
void skThumbnailPalette::ChangeElevationSymbol()
{
    if (!m_grid)
        return;
    const QString entry = GetSelectedPath();
    if (entry.isEmpty()) {
        AfxMessageBox(kSelectPart);
        return;
    }
    CCorbelDoc* doc = GetDocument();
    skPrimitiveList* list = doc ? doc->GetPrimitiveList() : nullptr;
    if (!list)
        return;
    if (list->CountSelected() == 0) {
        AfxMessageBox(kNothingSelected);
        return;
    }
    const QStringList files = ExistingFilesOf(entry);
    if (files.isEmpty()) {
        AfxMessageBox(kPartFileMissing);
        return;
    }
    if (AfxMessageBox(kElevationQuestion, platform::ui::MB_OKCANCEL | platform::ui::MB_ICONQUESTION) != platform::ui::IDOK)
        return;
    Services().SetSelectMode();
    const QString file = files.first();
    skPartMaster master;
    for (skPrimitive* object : SelectedObjects(*list))
        for (skPrimitive* copy : SymbolCopies(object))
            master.AddSymbol(copy);
    // Must come after the last AddSymbol and before PlanBox is read, because the block's width and
    // height are taken from that box.
    master.ComputeBounds();
    // Only the elevation block changes: the part's definition, plan box, areas and properties
    // stay as the file has them.
    const skRect& box = master.PlanBox;
    const QByteArray symbol = ComposeSymbolBlock(std::fabs(box.x2 - box.x1), std::fabs(box.y2 - box.y1), master.Symbols);
    if (const int result = PartBlockAccess::WriteBlock(file, 0, PartFileBlock::ElevationSymbol, symbol))
        ShowPartFileError(result, file);
}

void skThumbnailPalette::ShowOutlineAsUnderlay(const QString& file)
{
    CCorbelDoc* doc = GetDocument();
    skPrimitiveList* list = doc->GetPrimitiveList();
    if (!list)
        return;
    CCWSDKApi& api = ModelFileAccess();
    int handle = 0;
    // Nonzero means failure. The read comes before any change to the plan, so a failed one leaves
    // the plan as it was.
    if (api.Mmi_GetLimitedWireSymbolHandle(file, &handle, 2, -1) != 0) {
        ShowPartFileError(PartFileCannotOpen, file);
        return;
    }
    skPartMaster outline;
    skPartMaster::BuildSymbol(handle, outline, 1.0);
    outline.ComputeBounds();
    skRect bounds;
    outline.GetSymbolBounds(bounds);

    // Called once before the additions, so the labels and both outline copies follow the same
    // step.
    list->NextStep();
    // Half the outline's extent in y: an outline 600 deep gets labels 300 high.
    const double height = std::fabs(bounds.y2 - bounds.y1) * 0.5;
    const QString font = platform::ui::LoadString(kLabelFont);
    for (const auto& [label, x] : {std::pair{kFrontLabel, 0.0}, std::pair{kBackLabel, kBackOffset}}) {
        auto* text = new skString(0, 0, skPoint(x, 0), 0, 0x11, 0, platform::ui::LoadString(label), font, height, 0);
        AppendToPlan(*list, text);
    }
    // The shift that brings the outline's centre to the origin. Bounds of x 100 to 700 and y 0 to
    // 400 give cx -400 and cy -200, so the front copy spans x -300 to 300 and the back copy 2700
    // to 3300.
    const double cx = -(bounds.x1 + bounds.x2) / 2, cy = -(bounds.y1 + bounds.y2) / 2;
    for (qsizetype i = 0; i < outline.Symbols.GetSize(); ++i)
        for (const double x : {0.0, kBackOffset}) {
            // Each symbol is cloned once per position, as the plan list needs its own objects; the
            // originals stay in the local master.
            skPrimitive* copy = outline.Symbols[i]->Clone();
            copy->MoveBy(cx + x, cy);
            copy->m_layer = 0;
            AppendToPlan(*list, copy);
        }
    doc->SetModifiedFlag(true);
    Services().ZoomAll();
    Services().UpdateAllViews();
}
