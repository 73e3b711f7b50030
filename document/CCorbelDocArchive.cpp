// The layout file: an int32 version, then the storage image (versions from 25
// on) or the older object archive (1 to 23). Saves write 103, or 28, 25 or 18
// for the older-format saves.
#include "document/CCorbelDoc.h"

#include "core/skGroup.h"
#include "document/DocumentHost.h"
#include "document/DocumentMessages.h"
#include "document/PlanReach.h"
#include "elements/door/DoorMasterBinding.h"
#include "elements/door/DoorWallConnections.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/track/skTrack.h"
#include "elements/wire/skWire.h"
#include "parts/island/skLayout.h"
#include "parts/island/skLayoutMasterArray.h"
#include "parts/part/skPart.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/CachedCast.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/ReadFailure.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The standard drawing scales, ascending.
constexpr std::array<double, 46> kScaleTable{
    5,   7.5, 10,  15,  20,  25,  30,  35,  40,  45,   50,   60,   70,   80,   90,    100,   110,   120,   130,   140,  150,  160,
    170, 180, 190, 200, 250, 300, 350, 400, 450, 500,  550,  600,  800,  1200, 1600,  2000,  3000,  4500,  6000,  9000, 12000, 18000,
    25000, 35000};

} // namespace

std::int32_t CCorbelDoc::VersionForSelector(std::int32_t selector)
{
    switch (selector) {
    case SaveFormatVersion18:
        return 18;
    case SaveFormatVersion25:
        return 25;
    case SaveFormatVersion28:
        return 28;
    default:
        return kCurrentVersion;
    }
}

void CCorbelDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::int32_t version = VersionForSelector(m_nSaveFormat);
        // The older formats keep fewer walk-through tracks (none, or only the first): the save says so.
        if (const int tracks = CountTracksLeftOutBySave(*m_state->m_pPrimitiveList, m_nSaveFormat); tracks > 0)
            DocumentMessages::ReportText(
                DocumentMessages::Text(DocumentMessages::TracksNotKept).arg(tracks));
        ar << version;
        if (m_nSaveFormat == SaveFormatVersion18) {
            WriteOldArchive(ar);
            return;
        }
        // The writer reports the failure.
        if (!SerializeStorageImage(version, ar, true))
            throw CArchiveException(CArchiveException::genericException);
        return;
    }
    std::int32_t version = 0;
    try {
        ar >> version;
    } catch (const CException&) {
        DocumentMessages::Report(DocumentMessages::LoadFailed);
        throw;
    }
    if (version > kCurrentVersion) {
        DocumentMessages::Report(DocumentMessages::NewerVersion);
        throw CArchiveException(CArchiveException::badSchema);
    }
    // Version 24 carries nothing readable after its number: it is refused rather than opened empty.
    if (version == kRefusedVersion || version < 1) {
        DocumentMessages::Report(DocumentMessages::LoadFailed);
        throw CArchiveException(CArchiveException::badSchema);
    }
    if (version >= kFirstImageVersion) {
        if (!SerializeStorageImage(version, ar, false)) {
            DocumentMessages::Report(DocumentMessages::LoadFailed);
            throw CArchiveException(CArchiveException::badSchema);
        }
        return;
    }
    try {
        ReadOldArchive(ar, version);
    } catch (const CException&) {
        // Says which item, object and class it could not read.
        const QStringList where = platform::classlib::ReadFailurePath();
        QString text = DocumentMessages::Text(DocumentMessages::LoadFailed);
        if (!where.isEmpty())
            text += u'\n' + DocumentMessages::Text(DocumentMessages::CouldNotRead).arg(where.join(QStringLiteral(" > ")));
        DocumentMessages::ReportText(text);
        throw;
    }
}

void CCorbelDoc::PrepareModelForSave()
{
    CCorbelDocState& s = *m_state;
    RenumberGroupIds(s.m_pPrimitiveList.get(), &s.m_Paper.Frame());
    s.m_nNextGroup = ModelState::GroupCounter();
    DocumentHost::Views().ForgetPickedObject();
    s.m_pPrimitiveList->PurgeHistory();
    s.m_PartMasters->RemoveUnused(*s.m_pPrimitiveList);
    s.m_DoorMasters.RemoveUnused(s.m_pPrimitiveList.get());
    s.m_LayoutMasters->RemoveUnused(*s.m_pPrimitiveList);
    // Links to wires that are gone would be stored and followed after the next open.
    s.m_pPrimitiveList->RemoveStaleWireLinks();
}

namespace {

// Deleted in a step of their own and purged: undo starts from the file as read.
void LeaveOutAsRead(skPrimitiveList& list, const std::vector<skPrimitive*>& objects)
{
    list.NextStep();
    for (skPrimitive* object : objects)
        object->MarkDeleted(list);
    list.PurgeHistory();
}

} // namespace

void CCorbelDoc::BindMasters()
{
    CCorbelDocState& s = *m_state;
    skPrimitiveList& list = *s.m_pPrimitiveList;
    // Doors keep their place with a stand-in master; the binding reports them itself.
    if (DoorMasterBinding::BindDoorMasters(list, s.m_DoorMasters) > 0)
        m_loadDamaged = true;
    // Parts keep the master the file gives them: none when the file holds no masters, the first
    // for a negative index. An index past the masters is damage: such parts are left out, and
    // one warning says how many.
    const qsizetype masters = s.m_PartMasters->GetSize();
    std::vector<skPrimitive*> unbound;
    for (skPrimitive* object : list.GetAliveMembers()) {
        auto* user = masters > 0 ? CachedCast<IPartMasterUser>(object) : nullptr;
        if (user && user->GetMasterIndex() < 0)
            user->SetMasterIndex(0);
        else if (user && user->GetMasterIndex() >= masters)
            unbound.push_back(object);
    }
    if (!unbound.empty()) {
        NoteSkipped(DocumentMessages::Text(DocumentMessages::PartsWithoutMaster).arg(unbound.size()));
        LeaveOutAsRead(list, unbound);
    }
    LinkPartMasters();
    // Groups read from a file know their list (and so their members) from here on.
    RecalcGroupRects();
    LinkLayoutMasters();
    LeaveOutObjectsOutOfPlan();
    // A stored counter at or below a wire read would give the next wire a number that is taken.
    s.m_nNextWire = std::max(s.m_nNextWire, HighestWireNumber(list) + 1);
}

void CCorbelDoc::LeaveOutObjectsOutOfPlan()
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    std::vector<skPrimitive*> outside;
    for (skPrimitive* object : list.GetAliveMembers())
        if (!PlanReach::IsPlaced(*object))
            outside.push_back(object);
    if (outside.empty())
        return;
    NoteSkipped(DocumentMessages::Text(DocumentMessages::ObjectsOutOfPlan).arg(outside.size()));
    LeaveOutAsRead(list, outside);
    RecalcGroupRects();
}

void CCorbelDoc::LinkLayoutMasters()
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    int unbound = 0;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* layout = CachedCast<skLayout>(object)) {
            layout->m_pMaster = GetLayoutMaster(layout->m_masterIndex);
            unbound += layout->m_pMaster ? 0 : 1;
        }
    if (unbound == 0)
        return;
    NoteSkipped(DocumentMessages::Text(DocumentMessages::PatternsKeptAsGroups)
                    .arg(unbound));
    // Replaced in a step of their own and purged: undo starts from the file as read.
    list.NextStep();
    list.ForEachAt([&](POSITION at, skPrimitive* object) {
        auto* layout = dynamic_cast<skLayout*>(object);
        if (!layout || layout->m_pMaster || !list.IsLive(layout))
            return;
        // The group takes the pattern's place and ID; only the pattern goes, not its members.
        auto* group = new skGroup(static_cast<const skGroup&>(*layout));
        layout->skPrimitive::MarkDeleted(list);
        group->SetBornAtLast(list);
        list.InsertAfter(at, group);
    });
    list.PurgeHistory();
}

void CCorbelDoc::LinkPartMasters()
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* part = CachedCast<skPart>(object))
            part->m_pMaster = GetPartMasterAt(part->m_masterIndex);
}

void CCorbelDoc::FinishLoading(bool frameRead, const skPoint* storedFrameCentre, bool archiveFile)
{
    CCorbelDocState& s = *m_state;
    if (archiveFile)
        DoorWallConnections::UpdateAllDoorWallFlags(*s.m_pPrimitiveList);
    // Doors read from a file get their masks here, before the walls are cut.
    DoorWallConnections::RecalcWallOpenings(*s.m_pPrimitiveList);
    // The whole drawing: wall joints, openings and edge lines, part overlaps.
    RepairModel(nullptr);
    ApplyPaperToPrinter();
    if (frameRead) {
        s.m_Paper.KeepFrameOnPaper(s.m_dScale);
        return;
    }
    skRect extent;
    const int count = s.m_pPrimitiveList->GetExtent(extent, false);
    s.m_Paper.ClearFrame();
    skPaper& paper = s.m_Paper;
    if (!s.m_bNoDrawingFrame) {
        if (DocumentHost::Get().LoadDrawingFrameTemplate(paper, paper.m_paperType)) {
            if (storedFrameCentre)
                paper.MoveFrameTo(s.m_dScale, *storedFrameCentre);
            else if (count > 0)
                paper.MoveFrameTo(s.m_dScale, extent.Center());
        }
        return;
    }
    if (count == 0)
        return;
    auto positive = [](double v) { return v > 0.0 ? v : 1.0; };
    const double w = positive(std::fabs(extent.Width()));
    const double h = positive(std::fabs(extent.Height()));
    const double pw = positive(paper.m_width - paper.m_marginLeft - paper.m_marginRight);
    const double ph = positive(paper.m_height - paper.m_marginTop - paper.m_marginBottom);
    const double needed = std::max(w / pw, h / ph);
    const auto it = std::find_if(kScaleTable.begin(), kScaleTable.end(), [&](double v) { return v > needed; });
    s.m_dScale = it != kScaleTable.end() ? *it : std::ceil(needed / 1000.0) * 1000.0;
    paper.CenterInRect(w, h, std::min(extent.x1, extent.x2), std::min(extent.y1, extent.y2), s.m_dScale);
}

