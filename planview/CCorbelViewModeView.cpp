// The plan view as the edit modes see it: conversions, the cursor and the
// modifier keys, the beep and the modal questions of the input modes.
#include "planview/CCorbelView.h"

#include "document/CCorbelDoc.h"
#include "elements/raster/skRaster.h"
#include "elements/slope/skRectangleDialog.h"
#include "core/plugin/tagCUSTOMEVENT.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/skMoveNumberDialog.h"
#include "planview/modes/skPositionDialog.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>

skPoint CCorbelView::ClientToModel(int x, int y) const
{
    // The conversion needs a device mapping besides the transform, so each call prepares a context
    // of its own.
    const auto dc = GetClientDC();
    skPoint out;
    DeviceToWorldPoint({x, y}, m_transform, out, *dc);
    return out;
}

void CCorbelView::GetCursorClientPos(int& x, int& y) const
{
    // The live cursor can lie outside the client area, giving negative values or values past the
    // width and height; timerEvent needs these to tell how far beyond the edge the drag is.
    const QPoint p = mapFromGlobal(QCursor::pos());
    x = p.x();
    y = p.y();
}

// Asks for the keys' present state, not the one left by the last event, so a timer tick during a
// drag notices a key pressed since.
bool CCorbelView::IsShiftDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
bool CCorbelView::IsCtrlDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }
bool CCorbelView::IsAltDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; }

void CCorbelView::Beep() { QApplication::beep(); }

bool CCorbelView::AskPosition(const QString& caption, skPoint& point)
{
    skPositionDialog dialog(this);
    dialog.m_caption = caption;
    dialog.m_x = point.x;
    dialog.m_y = point.y;
    // The point passed in fills the dialog and is overwritten only on OK, so after a cancel the
    // caller still has its old values.
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    point = skPoint(dialog.m_x, dialog.m_y);
    return true;
}

bool CCorbelView::AskRectangleSize(RectangleSize& size)
{
    skRectangleDialog dialog(this);
    dialog.m_width = size.width;
    dialog.m_height = size.height;
    dialog.m_angle = size.angle;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    size = RectangleSize{dialog.m_width, dialog.m_height, dialog.m_angle};
    return true;
}

// Unlike the two questions above, the incoming offset is not shown in the dialog; it is only
// written, and only on OK.
bool CCorbelView::AskMoveOffset(skPoint& offset)
{
    skMoveNumberDialog dialog(this);
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    offset = skPoint(dialog.m_dx, dialog.m_dy);
    return true;
}

void CCorbelView::TrackContextMenu(unsigned menuId, const std::vector<unsigned>& removedItems, int x, int y)
{
    // The items take their state from the same update rules as the menu bar's when the menu and
    // each submenu open; the chosen command goes the menu bar's way, after the menu has gone.
    platform::ui::CommandRoute* route = PlanViewHost::Get().GetCommandRoute();
    std::unique_ptr<QMenu> menu(route ? platform::ui::loadContextMenu(menuId, 0, this, *route)
                                      : platform::ui::loadPopupMenu(menuId, 0, this));
    if (!menu)
        return;
    // actions() returns a copy of the list, so removing while looping is harmless. Only the menu's
    // top level is searched, not its submenus.
    for (QAction* action : menu->actions())
        if (std::find(removedItems.begin(), removedItems.end(), platform::ui::commandOf(action)) != removedItems.end())
            menu->removeAction(action);
    // Separators left next to each other, or at either end, go.
    QAction* previous = nullptr;
    // previous is the last action kept. From separator, A, separator, separator, B, separator this
    // leaves A, separator, B, separator; the check after the loop drops the last one.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() && (!previous || previous->isSeparator()))
            menu->removeAction(action);
        else
            previous = action;
    }
    if (previous && previous->isSeparator())
        menu->removeAction(previous);
    tagCUSTOMEVENT record;
    record.Window = static_cast<std::uint64_t>(winId());
    // The record carries the menu's bare address, which is valid only until menu.reset() below, so
    // a receiver must not keep it.
    record.Value1 = reinterpret_cast<std::uintptr_t>(menu.get());
    record.Param7 = m_document ? m_document->GetCurrentLayer() : 0;
    PlanViewHost::Get().RaiseEvent(record, kContextMenuEvent);
    const unsigned chosen = platform::ui::trackPopupMenu(menu.get(), mapToGlobal(QPoint(x, y)));
    menu.reset();
    // Zero means that nothing was chosen, and no command is posted.
    if (chosen != 0)
        PlanViewHost::Get().PostCommand(chosen);
}

void CCorbelView::PostModeCommand(unsigned id) { PlanViewHost::Get().PostCommand(id); }

void CCorbelView::ZoomToDrawing()
{
    if (!m_document)
        return;
    skRect target;
    int found = m_document->GetPrimitiveList()->GetVisibleDrawExtent(target);
    if (skRaster* raster = m_document->GetRaster(); raster && raster->HasPicture()) {
        const skRect picture = raster->GetBounds();
        // With both a drawing and a picture the target is their union: x from 0 to 100 and from
        // -50 to 60 gives -50 to 100. Without a drawing extent, target holds nothing to merge and
        // the picture's bounds are taken alone.
        target = found ? skRect(std::min(target.x1, picture.x1), std::min(target.y1, picture.y1),
                                std::max(target.x2, picture.x2), std::max(target.y2, picture.y2))
                       : picture;
        found = 1;
    }
    // With neither a visible extent nor a picture, the transform stays as it is.
    if (!found)
        return;
    skRect visible;
    GetVisibleModelRect(visible);
    m_transform.ZoomToRect(1.0, target, visible);
    RedrawPlan();
}
