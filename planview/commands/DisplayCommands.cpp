/*
 * Connects the display commands to integer flags in the document's state. Map registers a toggle
 * and a menu update for each row of the table; both reach the flag through Flag, so the check mark
 * shows what Toggle last stored. Toggle flips the flag, does the follow-up work of that switch and
 * then redraws. Dimming of other layers has its own handler and does not pass through Toggle.
 */
#include "planview/commands/DisplayCommands.h"

#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "parts/totals/PartTableNumbering.h"
#include "planview/CCorbelView.h"
#include "platform/ui/CmdUI.h"

namespace DisplayCommands {

namespace {

constexpr int kRestrictedEdition = 2;

struct Row
{
    unsigned id;
    Switch which;
};

// A new switch needs a row here and a case in Flag.
const Row kRows[] = {
    {33232, Switch::AuxLines},     {33233, Switch::Texts},     {33255, Switch::Dimensions},
    {33256, Switch::Leaders},      {33234, Switch::MovableAreas}, {33235, Switch::WorkAreas},
    {33254, Switch::SolidAreas},   {33258, Switch::Tracks},    {33338, Switch::TableNumbers},
};

} // namespace

std::int32_t& Flag(CCorbelDoc& document, Switch which)
{
    CCorbelDocState& s = document.State();
    switch (which) {
    case Switch::AuxLines: return s.m_bShowAuxLines;
    case Switch::Texts: return s.m_bShowTexts;
    case Switch::Dimensions: return s.m_bShowDimensions;
    case Switch::Leaders: return s.m_bShowLeaders;
    case Switch::MovableAreas: return s.m_bPartOption2;
    case Switch::WorkAreas: return s.m_bPartOption1;
    case Switch::SolidAreas: return s.m_nDocOption3;
    case Switch::Tracks: return s.m_bShowTracks;
    case Switch::TableNumbers: return s.m_nDocOption4;
    }
    // Reached only by a value outside the enumeration, since every enumerator returns above.
    return s.m_bShowAuxLines;
}

void Toggle(const DocCommandContext& context, Switch which)
{
    CCorbelDoc& doc = context.document;
    // Leaves before the flip, so in this edition the flag and its check mark stay as they are.
    if ((which == Switch::Tracks || which == Switch::TableNumbers) &&
        DocumentHost::Get().GetEditionType() == kRestrictedEdition)
        return;
    std::int32_t& flag = Flag(doc, which);
    flag = flag ? 0 : 1;
    skPrimitiveList& list = *doc.GetPrimitiveList();
    switch (which) {
    case Switch::Texts:
    case Switch::Dimensions:
    case Switch::Leaders:
    case Switch::Tracks:
        // Runs on showing as well as hiding. No bounds are asked for because the views are redrawn
        // below anyway.
        list.DeselectAll(nullptr);
        doc.UpdateSelectionState();
        break;
    case Switch::MovableAreas:
    case Switch::WorkAreas:
        // The parts fit themselves to the polygons under them again.
        doc.RepairModel(nullptr);
        break;
    case Switch::TableNumbers:
        // Switching the numbers off leaves them as they were assigned.
        if (flag)
            PartTableNumbering::UpdatePartsNewTableNum(list, 1);
        break;
    default:
        break;
    }
    DocumentHost::Views().RedrawViews();
    if (context.view)
        context.view->RedrawPlan();
}

void Map(const DocCommandContext& context)
{
    // The view's own commands where there is a view.
    CCmdTarget& target = context.view ? static_cast<CCmdTarget&>(*context.view) : context.document;
    for (const Row& row : kRows) {
        const Switch which = row.which;
        // The captured context is a copy, but it still refers to the same document and view, so
        // both must outlive these handlers.
        target.MapCommand(row.id, [context, which] { Toggle(context, which); });
        target.MapUpdate(row.id, [context, which](CCmdUI* ui) {
            ui->Enable(true);
            ui->SetCheck(Flag(context.document, which) ? 1 : 0);
        });
    }
    // Registered on the document even when the switches above went to the view.
    context.document.MapCommand(DocCmd::DimOtherLayers, [context] {
        context.document.State().m_bDimOtherLayers = context.document.State().m_bDimOtherLayers ? 0 : 1;
        DocumentHost::Views().RefreshBars(false);
        DocumentHost::Views().RedrawViews();
        if (context.view)
            context.view->RedrawPlan();
    });
}

} // namespace DisplayCommands
