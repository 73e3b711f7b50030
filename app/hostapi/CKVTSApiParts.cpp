// The host API's operations on object information, placed parts, table numbers, objects by undo
// step and geometry, and storage contents.

#include "app/hostapi/CKVTSApi.h"

#include "app/hostapi/HostApiText.h"
#include "app/hostapi/PartInfoRecords.h"
#include "app/mainframe/ShellDialogs.h"
#include "app/shell/CCorbelApp.h"
#include "core/CPrimitiveData.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/PartSheetContextFor.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "parts/sheets/CPartsPropertyPageInfo.h"
#include "parts/sheets/PlugInPartSheet.h"
#include "parts/totals/PartTableNumbering.h"

#include <QApplication>

#include <cmath>

using HostApiText::FromPlugin;

// One null test by the caller covers both failures, an unknown ID and an object of another kind,
// because dynamic_cast passes null through.
skPart* CKVTSApi::FindLivePart(std::uint32_t idLow, std::uint32_t idHigh) const
{
    return dynamic_cast<skPart*>(FindLive(idLow, idHigh));
}

// Lets several setters share one copy in an undo step. With a part born in step 4 and the current
// step 7, the first change clones it and puts the clone in its place; the next change in step 7
// finds the clone by ID and edits it directly. The caller must write to the returned part, since
// the one passed in may just have been replaced. List is not tested here, so the part must come
// from a successful lookup.
skPart* CKVTSApi::PartForChange(skPart& part)
{
    skPrimitiveList& list = *List();
    if (part.GetBorn() == list.GetCurrentStep())
        return &part;
    auto* copy = static_cast<skPart*>(part.Clone());
    // The old part stays untouched as the state of the earlier step, which is why the change is
    // made on the copy and not before the swap.
    list.ReplaceAt(list.GetObjects().Find(&part), &part, copy);
    return copy;
}

// --- object information (slots 31 to 37) ---

PartInfo* CKVTSApi::GetPartInfo(std::uint32_t idLow, std::uint32_t idHigh)
{
    skPrimitive* object = FindLive(idLow, idHigh);
    // The second argument is the selection state, as EnumParts passes it; here it is fixed at
    // false, so a record fetched by ID does not tell whether the object is selected.
    return object ? PartInfoRecords::Build(*object, false) : nullptr;
}

void CKVTSApi::FreePartInfo(PartInfo* info)
{
    PartInfoRecords::Free(info);
}

// Walks all live objects, not only parts, and numbers the callbacks from 0. Without a list or a
// callback nothing is called.
void CKVTSApi::EnumParts(std::intptr_t context, EnumPartsCallback callback)
{
    skPrimitiveList* list = List();
    if (!list || !callback)
        return;
    std::int32_t index = 0;
    std::int32_t stop = 0;
    // A snapshot, so that a callback that changes the list cannot break the walk.
    for (skPrimitive* object : list->GetAliveMembers()) {
        PartInfo* info = PartInfoRecords::Build(*object, object->IsSelected());
        // Cleared before every call, so only a value written during this very callback ends the
        // walk.
        stop = 0;
        callback(context, info, index++, &stop);
        // Freed before the stop test, so that leaving early does not leak the last record.
        PartInfoRecords::Free(info);
        if (stop)
            return;
    }
}

const PartInfoItem* CKVTSApi::GetExtInfoItem(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* name)
{
    const skPart* part = FindLivePart(idLow, idHigh);
    const CPrimitiveAttribute* item = part ? part->m_extData.FindItem(FromPlugin(name)) : nullptr;
    // Replaces the previous item even when nothing was found, so a failed lookup also ends the
    // life of the pointer answered before.
    m_extItem.reset(item ? PartInfoRecords::NewItem(*item) : nullptr);
    return m_extItem.get();
}

// Writes into the live part itself and does not go through PartForChange, so no copy is born for
// this change.
void CKVTSApi::SetExtInfoItem(std::uint32_t idLow, std::uint32_t idHigh, const PartInfoItem* item)
{
    if (skPart* part = FindLivePart(idLow, idHigh); part && item)
        part->m_extData.SetItem(PartInfoRecords::ToAttribute(*item));
}

std::int32_t CKVTSApi::ShowPartProperty(const std::uint32_t* idPairs, std::int32_t count,
                                        const PartPageDescription* page, std::int32_t display1, std::int32_t display2,
                                        PropertyChangeCallback callbackA, PropertyPartCallback callbackB,
                                        std::int32_t multiPageValue)
{
    CCorbelDoc* document = Document();
    // The first ID has to be a live part; the remaining IDs are passed on to the sheet without
    // being looked up here.
    if (!idPairs || count <= 0 || !document || !FindLivePart(idPairs[0], idPairs[1]))
        return -1;
    // QWidget::find answers null for a window handle that belongs to no Qt widget of this program,
    // so the context may carry no parent window.
    const PartSheetContext context = PartSheetContextFor(*document, QWidget::find(WId(m_services->MainWindow())));
    PlugInPartSheet request;
    // ID number i sits at places 2i and 2i + 1, so a count of 3 reads the values 0 to 5.
    for (std::int32_t i = 0; i < count; ++i)
        request.ids.push_back(MakeObjectID(idPairs[2 * i], idPairs[2 * i + 1]));
    // The lambda keeps just the pointer, so the plug-in's description must stay valid while the
    // sheet runs. Without a page, makePage stays unset.
    if (page)
        request.makePage = [page](const skPart& first) {
            return std::unique_ptr<CPartsPropertyPageInfo>(CPartsPropertyPageInfo::Create(
                first, unsigned(page->templateId), unsigned(page->colorControlId), page->onInitPage));
        };
    request.display1 = display1;
    request.display2 = display2;
    request.layoutMode = multiPageValue;
    // The callbacks are wrapped only when given; an unset function tells the request that there is
    // nobody to notify.
    if (callbackA)
        request.onConfirmed = [callbackA](const PartAttrChange& change, std::int32_t kind1, std::int32_t kind2) {
            callbackA(&change, kind1, kind2);
        };
    if (callbackB)
        request.onPartChanged = [callbackB](std::uint64_t id, const skPart& copy) {
            const skAttrDisp& label = copy.m_attrDisp;
            // The block and the text it points to belong to this call: the text is the label's own
            // buffer. A plug-in that needs them later has to copy them inside the callback.
            const PartDisplayBlock block{label.m_display1, label.m_display2,
                                         reinterpret_cast<const char16_t*>(label.m_text.utf16()),
                                         label.m_size,     label.m_style,
                                         {label.m_color, label.m_position, label.m_extra, label.m_display2Mode}};
            // Splits the ID as MakeObjectID joins it: 0x0000000200000005 goes out as low 5 and
            // high 2.
            callbackB(std::uint32_t(id), std::uint32_t(id >> 32), &block);
        };
    return RunPlugInPartSheet(context, request);
}

namespace {

// The open sheet a plug-in names, when it is one of the program's sheets:
// the plug-in's pointer is only compared, never followed.
skPropertySheet* OpenPropertySheet(const void* sheet)
{
    // The match is made on the CPropertySheet base address, which can differ from that of the
    // skPropertySheet object. Only top-level windows are searched, so a sheet embedded in another
    // window is not found.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<skPropertySheet*>(window); open && static_cast<CPropertySheet*>(open) == sheet)
            return open;
    return nullptr;
}

} // namespace

std::int32_t CKVTSApi::AddPropertyPage(void* sheet, std::uint32_t idLow, std::uint32_t idHigh,
                                       const PartPageDescription* page)
{
    skPropertySheet* target = OpenPropertySheet(sheet);
    const skPart* part = FindLivePart(idLow, idHigh);
    // Tested before a page is created, so that no page is made without a sheet to take it.
    if (!target || !part)
        return -1;
    if (page)
        target->AddOwnedPage(CPartsPropertyPageInfo::Create(*part, unsigned(page->templateId),
                                                            unsigned(page->colorControlId), page->onInitPage));
    // Also reached with a null page: the sheet and part were found, but nothing was added.
    return 0;
}

// --- placed parts (slots 48 to 56, 75, 76, 109 to 112) ---

namespace {

// The extent comes from the master's plan box before any scaling: x1 = -300 and x2 = 300 give a
// width of 600.
double MasterWidth(const skPartMaster& master) { return master.PlanBox.x2 - master.PlanBox.x1; }
double MasterDepth(const skPartMaster& master) { return master.PlanBox.y2 - master.PlanBox.y1; }
double MasterHeight(const skPartMaster& master) { return master.Height; }

} // namespace

// Shared by the three size setters: extentOf measures the master and scale names the field to
// write. With a master extent of 600, a size of 900 stores 1.5. As the master is unscaled,
// repeating the call gives 1.5 again and does not add up.
void CKVTSApi::ScalePart(std::uint32_t idLow, std::uint32_t idHigh, double size,
                         double (*extentOf)(const skPartMaster&), double skPart::*scale)
{
    skPart* part = FindLivePart(idLow, idHigh);
    const skPartMaster* master = part ? part->GetMaster() : nullptr;
    // NaN and infinities are refused here, before they could be stored as a scale.
    if (!master || !std::isfinite(size))
        return;
    // A zero extent leaves the part untouched and makes no copy.
    if (const double extent = extentOf(*master); extent != 0.0)
        PartForChange(*part)->*scale = size / extent;
}

void CKVTSApi::SetPartWidth(std::uint32_t idLow, std::uint32_t idHigh, double size)
{
    ScalePart(idLow, idHigh, size, MasterWidth, &skPart::m_widthScale);
}

void CKVTSApi::SetPartDepth(std::uint32_t idLow, std::uint32_t idHigh, double size)
{
    ScalePart(idLow, idHigh, size, MasterDepth, &skPart::m_depthScale);
}

void CKVTSApi::SetPartHeight(std::uint32_t idLow, std::uint32_t idHigh, double size)
{
    ScalePart(idLow, idHigh, size, MasterHeight, &skPart::m_heightScale);
}

void CKVTSApi::SetPartAutoHeight(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag)
{
    if (skPart* part = FindLivePart(idLow, idHigh))
        PartForChange(*part)->m_autoHeight = flag ? 1 : 0;
}

// Stored as given, without reference to the master, so it also works on a part that has none.
void CKVTSApi::SetPartZPos(std::uint32_t idLow, std::uint32_t idHigh, double height)
{
    if (skPart* part = FindLivePart(idLow, idHigh))
        PartForChange(*part)->m_bottomHeight = height;
}

void CKVTSApi::SetPartText1(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text)
{
    if (skPart* part = FindLivePart(idLow, idHigh))
        PartForChange(*part)->m_dispText1 = FromPlugin(text);
}

void CKVTSApi::SetPartText2(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text)
{
    if (skPart* part = FindLivePart(idLow, idHigh))
        PartForChange(*part)->m_dispText2 = FromPlugin(text);
}

void CKVTSApi::SetPartTableNumber(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text)
{
    // Mode 2 matches neither branch of the extended call, so only the number changes and the label
    // keeps what it shows.
    SetPartTableNumberEx(idLow, idHigh, text, 2, nullptr, nullptr, nullptr, nullptr);
}

void CKVTSApi::SetPartTableNumberEx(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text,
                                    std::int32_t mode, const std::int32_t* display1, const std::uint8_t* style,
                                    const std::int32_t* display4, const std::int32_t* display2)
{
    skPart* part = FindLivePart(idLow, idHigh);
    if (!part)
        return;
    // Always a copy born in the current step.
    skPrimitiveList& list = *List();
    // Unlike PartForChange this clones even when the part was born in the current step, so two
    // calls in one step make two copies, the second replacing the first.
    auto* copy = static_cast<skPart*>(part->Clone());
    list.ReplaceAt(list.GetObjects().Find(part), part, copy);
    copy->m_tableNumber = FromPlugin(text);
    skAttrDisp& display = copy->m_attrDisp;
    constexpr std::int32_t shown = skPart::kTableNumberCode;
    // Only lines that show the table number are emptied; a line showing something else keeps its
    // code.
    if (mode == 0) {
        if (display.m_display1 == shown)
            display.m_display1 = 0;
        if (display.m_display2 == shown)
            display.m_display2 = 0;
    } else if (mode == 1 && display.m_display2 != shown) {
        // The four display integers are the label's colour, position, extra value and second-line mode.
        if (display1)
            display.m_color = *display1;
        if (style)
            display.m_style = *style;
        if (display4)
            display.m_display2Mode = *display4;
        // The parameter names mislead: display1 sets the colour and display2 the position, while
        // the fields m_display1 and m_display2 hold what the label's two lines show.
        if (display2)
            display.m_position = *display2;
        // Once this is set, a further mode 1 call skips the whole branch, so it renews the number
        // but no longer changes colour, style or position.
        display.m_display2 = shown;
    }
}

std::int32_t CKVTSApi::ClearPartTableNumbers()
{
    if (skPrimitiveList* list = List())
        PartTableNumbering::ClearPartTableNumbers(*list);
    return 0;
}

void CKVTSApi::UpdatePartsNewTableNum(std::int32_t flag)
{
    if (skPrimitiveList* list = List())
        PartTableNumbering::UpdatePartsNewTableNum(*list, flag);
}

void CKVTSApi::RenumberPartTableNumbers()
{
    if (skPrimitiveList* list = List())
        PartTableNumbering::RenumberPartTableNumbers(*list);
}

std::int32_t CKVTSApi::ResetPartTableNumbers()
{
    skPrimitiveList* list = List();
    // A result of 0 can also mean that there was no list to work on.
    return list ? PartTableNumbering::ResetPartTableNumbers(*list) : 0;
}

void CKVTSApi::ExpandPartTexts(std::uint32_t idLow, std::uint32_t idHigh)
{
    if (skPart* part = FindLivePart(idLow, idHigh))
        part->PlaceSymbolTexts();
}

std::int32_t CKVTSApi::SetPartFlag(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag)
{
    skPart* part = FindLivePart(idLow, idHigh);
    if (!part)
        return 0;
    // Set on the live part directly, with any non-zero flag stored as 1.
    part->m_dispPartsString = flag ? 1 : 0;
    return part->m_dispPartsString;
}

std::int32_t CKVTSApi::GetStoredPartFlag(const PartFlags& flags, std::uint32_t idLow, std::uint32_t idHigh) const
{
    const auto found = flags.find(MakeObjectID(idLow, idHigh));
    // An entry outlives its part: while the part is not live the answer is 0, and if an object
    // with that ID is live again its old flag is back. A part that was never given a flag also
    // reads 0.
    return FindLivePart(idLow, idHigh) && found != flags.end() ? found->second : 0;
}

void CKVTSApi::StorePartFlag(PartFlags& flags, std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag)
{
    // Only a live part gets an entry, so unknown IDs do not fill the map.
    if (FindLivePart(idLow, idHigh))
        flags[MakeObjectID(idLow, idHigh)] = flag ? 1 : 0;
}

std::int32_t CKVTSApi::GetPartFlagA(std::uint32_t idLow, std::uint32_t idHigh)
{
    return GetStoredPartFlag(m_partFlagsA, idLow, idHigh);
}

void CKVTSApi::SetPartFlagA(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag)
{
    StorePartFlag(m_partFlagsA, idLow, idHigh, flag);
}

std::int32_t CKVTSApi::GetPartFlagB(std::uint32_t idLow, std::uint32_t idHigh)
{
    return GetStoredPartFlag(m_partFlagsB, idLow, idHigh);
}

void CKVTSApi::SetPartFlagB(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag)
{
    StorePartFlag(m_partFlagsB, idLow, idHigh, flag);
}

std::int32_t CKVTSApi::PlacePartFile(const char16_t* path, double x, double y)
{
    return m_services->PlacePartFile(FromPlugin(path), x, y) ? 1 : 0;
}

// --- objects by undo step and geometry (slots 72, 97 to 99) ---

std::int32_t CKVTSApi::Get3DObjectOf(std::uint32_t idLow, std::uint32_t idHigh)
{
    const skPrimitive* object = FindLive(idLow, idHigh);
    return object ? object->m_3DObject : -1;
}

std::int32_t* CKVTSApi::GetObjectsBornAfter(std::int32_t step, std::uint32_t* idPairs, std::int32_t* capacity)
{
    skPrimitiveList* list = List();
    if (!capacity)
        return capacity;
    // A negative step is caught before the cast below, where -1 would turn into 4294967295.
    if (!list || step < 0) {
        *capacity = 0;
        return capacity;
    }
    // A negative capacity counts as no room, and without an output array the call only asks for
    // the count.
    const int room = idPairs ? std::max(*capacity, 0) : 0;
    std::vector<std::uint64_t> ids(static_cast<std::size_t>(room));
    int count = room;
    list->GetIDsBornAfter(std::uint32_t(step), room ? ids.data() : nullptr, count);
    // The list may report more IDs than there was room for, so the copy stops at the smaller
    // figure. With room for 3 and a reported count of 5, three pairs are written and 5 is
    // answered.
    for (int i = 0; i < std::min(count, room); ++i)
        HostApiText::WriteIdPair(ids[std::size_t(i)], idPairs + 2 * i);
    *capacity = count;
    return capacity;
}

void CKVTSApi::GetObjectPoints(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t* points,
                               std::int32_t* count)
{
    auto* polyline = dynamic_cast<skPolyline*>(FindLive(idLow, idHigh));
    // Neither output is written when the object is no polyline, so the caller's count keeps the
    // value it came in with.
    if (!polyline || !count)
        return;
    if (!points) {
        *count = polyline->GetPointCount();
        return;
    }
    // Done on the live polygon before any point is read, because it may change the points handed
    // out. The count query above returns before this and leaves the polygon alone.
    if (auto* polygon = dynamic_cast<skPolygon*>(polyline))
        polygon->MakeAreaPositive();
    // Bounded by both the caller's room and the real number of points. The count is not written
    // back here, so a caller with spare room knows the true number only from the query call.
    const int written = std::min(*count, polyline->GetPointCount());
    for (int i = 0; i < written; ++i) {
        const skPoint point = polyline->GetPoint(i);
        // Cuts the fraction off toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
        points[2 * i] = std::int32_t(std::trunc(point.x));
        points[2 * i + 1] = std::int32_t(std::trunc(point.y));
    }
}

std::int32_t CKVTSApi::DeleteObject(std::uint32_t idLow, std::uint32_t idHigh)
{
    skPrimitiveList* list = List();
    if (!list)
        return 0;
    // The new step is opened first so that the deletion belongs to a step of its own. It is opened
    // before the lookup, so an unknown ID answers 0 but still moves the step on.
    list->NextStep();
    skPrimitive* object = FindLive(idLow, idHigh);
    if (!object)
        return 0;
    // The object is marked in the list and not freed here.
    object->MarkDeleted(*list);
    return 1;
}

// --- storage contents (slots 80 to 86) ---

void CKVTSApi::GetStorageContents(std::uint32_t idLow, std::uint32_t idHigh, StorageContentsRecord** records,
                                  std::int32_t* count)
{
    if (!records || !count)
        return;
    m_services->GetStorageContents(MakeObjectID(idLow, idHigh), records, count);
}

void CKVTSApi::FreeStorageContents(std::int32_t count, StorageContentsRecord** records, std::int32_t flag)
{
    if (!records || !*records)
        return;
    // Only the low byte of the flag counts: 0x100 is passed on as false, 0x101 as true.
    m_services->FreeStorageContents(count, records, (flag & 0xFF) != 0);
}

void CKVTSApi::RemoveStorageContents(std::uint32_t idLow, std::uint32_t idHigh)
{
    m_services->RemoveStorageContents(MakeObjectID(idLow, idHigh));
}

void CKVTSApi::AddContentsDataSet(const std::uint32_t* keys)
{
    if (keys)
        m_services->AddContentsDataSet(keys);
}

void CKVTSApi::ClearStorageFields()
{
    // The field list belongs to the application, so fields added by one plug-in are cleared for
    // all of them.
    FreeStorageContentsFields(m_app.StorageContentsFields());
}

void CKVTSApi::AddStorageField(const char16_t* name, std::int32_t type, std::int32_t, std::int32_t)
{
    // Fields are appended in call order with no check for a name already there. The type keeps its
    // low 16 bits, so 65537 is stored as 1.
    m_app.StorageContentsFields().push_back(
        std::make_unique<CStorageContentsField>(FromPlugin(name), std::int16_t(type)));
}

std::int32_t CKVTSApi::HasStorageFields()
{
    return m_app.StorageContentsFields().empty() ? 0 : 1;
}
