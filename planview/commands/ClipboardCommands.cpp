#include "planview/commands/ClipboardCommands.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "document/PlanReach.h"
#include "document/SelectionTransfer.h"
#include "core/plugin/tagCUSTOMEVENT.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/commands/EditUpdateRules.h"
#include "planview/commands/SelectionCommands.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/modes/skSelectMode.h"
#include "planview/pictures/PlanPictures.h"
#include "platform/classlib/MemArchive.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <exception>

namespace ClipboardCommands {

namespace {

std::function<QString()>& formatSource()
{
    static std::function<QString()> source;
    return source;
}

// The block's head: version, instance, reserved, kind.
constexpr qsizetype kHeadSize = 4 * 4;

std::int32_t headField(const QByteArray& block, int index)
{
    return block.size() < kHeadSize ? 0 : qFromLittleEndian<std::int32_t>(block.constData() + 4 * index);
}

skPoint viewOrigin(const DocCommandContext& context)
{
    return context.view ? skPoint(context.view->Transform().originX, context.view->Transform().originY) : skPoint();
}

QByteArray selectionBlock(CCorbelDoc& document, std::int32_t kind)
{
    return StoreToBytes([&](CArchive& ar) { SelectionTransfer::WriteSelection(ar, document, kind); });
}

// The clipboard's contents replaced by the block (when there is one) and the picture (when there is one).
void putOnClipboard(const QByteArray& block, const QImage& picture)
{
    auto* data = new QMimeData;
    if (!block.isEmpty())
        data->setData(NativeFormat(), block);
    if (!picture.isNull())
        data->setImageData(picture);
    QGuiApplication::clipboard()->setMimeData(data);
}

// What a copy or cut leaves for the next paste: where the view stood and the copied centre.
void rememberCopy(const DocCommandContext& context, const skRect& bounds)
{
    PasteState& paste = context.document.GetPasteState();
    paste.m_LastOrigin = viewOrigin(context);
    paste.m_CopiedCentre = bounds.Center();
    paste.m_Offset = skPoint();
}

void raise(int eventNumber)
{
    tagCUSTOMEVENT record;
    PlanViewHost::Get().RaiseEvent(record, eventNumber);
}

// Paste steps 1 and 2: the block, or empty when there is none (or it is of the version that is
// ignored); the selection is cleared and the select mode installed (a waiting paste ends).
QByteArray takeBlock(const DocCommandContext& context)
{
    const QByteArray block = ClipboardBlock();
    if (block.isEmpty() || headField(block, 0) == SelectionTransfer::kRefusedVersion)
        return {};
    skRect formerly;
    if (context.document.GetPrimitiveList()->DeselectAll(&formerly))
        DocumentHost::Views().InvalidateModelRect(formerly, false);
    context.modes.SetSelectMode();
    return block;
}

// Reads the block into the document (or, for a block placed by the user, the paste list); false
// after the message when the block cannot be read, with nothing added.
bool readBlock(CCorbelDoc& document, const QByteArray& block, std::int32_t kind, const skPoint& offset,
               skPrimitiveList* pasteList, SelectionTransfer::ReadResult& result)
{
    bool read = false;
    try {
        read = LoadFromBytes(block, [&](CArchive& ar) {
            result = SelectionTransfer::ReadSelection(ar, document, kind, &offset, pasteList);
        });
    } catch (const std::exception&) {
        read = false;
    }
    if (!read)
        AfxMessageBox(QStringLiteral("クリップボードのデータは壊れているか、このプログラムで読めない形式のため、貼り付けられませんでした。"),
                      platform::ui::MB_ICONEXCLAMATION);
    else
        PlanReach::ReportLeftOut(result.outOfPlan);
    return read;
}

// The pasted objects are in the drawing: modified, the view where it stands now, redrawn.
void finishPaste(const DocCommandContext& context)
{
    context.document.SetModifiedFlag(true);
    context.document.GetPasteState().m_LastOrigin = viewOrigin(context);
    if (context.view)
        context.view->RedrawPlan();
    PlanViewHost::Get().UpdateAllBars(false);
    context.document.RefreshViews();
}

} // namespace

void SetNativeFormat(std::function<QString()> format) { formatSource() = std::move(format); }

QString NativeFormat()
{
    const QString name = formatSource() ? formatSource()() : QString();
    return name.isEmpty() ? QStringLiteral("TS_Native") : name;
}

namespace {

const QMimeData* clipboardData()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

} // namespace

bool HasClipboardBlock()
{
    const QMimeData* data = clipboardData();
    return data && data->hasFormat(NativeFormat());
}

QByteArray ClipboardBlock() { return HasClipboardBlock() ? clipboardData()->data(NativeFormat()) : QByteArray(); }

void OnEditCopy(const DocCommandContext& context)
{
    CCorbelDoc& document = context.document;
    skPrimitiveList& list = *document.GetPrimitiveList();
    skRect bounds;
    QByteArray block;
    if (list.CountSelected() > 0) {
        list.GetSelectedBoundsEx(bounds, nullptr);
        block = selectionBlock(document, 1);
    }
    QImage picture;
    if (context.view)
        picture = PlanPictures::RenderPlan(*context.view, context.view->width(), context.view->height());
    putOnClipboard(block, picture);
    if (!block.isEmpty())
        rememberCopy(context, bounds);
    raise(kCopyEvent);
    PlanViewHost::Get().UpdateAllBars(false);
}

void OnEditCut(const DocCommandContext& context)
{
    CCorbelDoc& document = context.document;
    skPrimitiveList& list = *document.GetPrimitiveList();
    if (list.CountSelected() == 0)
        return;
    skRect bounds;
    list.GetSelectedBoundsEx(bounds, nullptr);
    putOnClipboard(selectionBlock(document, 2), {});
    rememberCopy(context, bounds);
    SelectionCommands::DeleteSelectedInStep(document, 2);
}

void OnEditPaste(const DocCommandContext& context)
{
    const QByteArray block = takeBlock(context);
    if (block.isEmpty())
        return;
    CCorbelDoc& document = context.document;
    PasteState& paste = document.GetPasteState();
    const skPoint origin = viewOrigin(context);
    const double step = document.Defaults().m_dGridSpan;
    // Centred in a view that has moved; otherwise one grid step right and up of the last paste.
    const bool moved = origin.x != paste.m_LastOrigin.x || origin.y != paste.m_LastOrigin.y;
    const skPoint offset = moved
                               ? skPoint(origin.x - paste.m_CopiedCentre.x, origin.y - paste.m_CopiedCentre.y)
                               : skPoint(paste.m_Offset.x + step, paste.m_Offset.y + step);
    document.ClearPasteList();
    SelectionTransfer::ReadResult result;
    if (!readBlock(document, block, SelectionTransfer::KindUnlockA, offset, paste.m_pPasteList.get(), result))
        return;
    if (result.intoTarget) {
        // A table: the user places it with the paste mode.
        paste.m_Width = result.size ? result.size->x : 0.0;
        paste.m_Height = result.size ? result.size->y : 0.0;
        paste.m_PastePoint = skPoint();
        paste.m_bOwnData = headField(block, 1) == SelectionTransfer::InstanceNumber() && headField(block, 2) == 0;
        InputModeCommands(context.modes, document).StartPasteMode();
    } else {
        paste.m_Offset = offset;
        finishPaste(context);
    }
    raise(kPasteEvent);
}

void OnEditPasteHere(const DocCommandContext& context)
{
    // The point is the select mode's, which the paste replaces.
    const auto* select = dynamic_cast<const skSelectMode*>(context.modes.Current());
    const skPoint point = select ? select->GetContextPoint() : viewOrigin(context);
    const QByteArray block = takeBlock(context);
    if (block.isEmpty())
        return;
    CCorbelDoc& document = context.document;
    const skPoint centre = document.GetPasteState().m_CopiedCentre;
    SelectionTransfer::ReadResult result;
    if (readBlock(document, block, SelectionTransfer::KindUnlockB, skPoint(point.x - centre.x, point.y - centre.y),
                  nullptr, result))
        finishPaste(context);
}

void Map(const DocCommandContext& context)
{
    CCorbelDoc& document = context.document;
    const DocCommandContext ctx = context;
    document.MapCommand(kCopy, [ctx] { OnEditCopy(ctx); });
    document.MapCommand(kCut, [ctx] { OnEditCut(ctx); });
    document.MapCommand(kPaste, [ctx] { OnEditPaste(ctx); });
    document.MapCommand(kPasteHere, [ctx] { OnEditPasteHere(ctx); });
    document.MapUpdate(kCopy, [](CCmdUI* ui) { ui->Enable(true); });
    document.MapUpdate(kCut, [ctx](CCmdUI* ui) {
        ui->Enable(EditUpdateRules::Meets(ctx, EditUpdateRules::AnySelected | EditUpdateRules::No2DLight));
    });
    const auto pasteRule = [](CCmdUI* ui) { ui->Enable(HasClipboardBlock()); };
    document.MapUpdate(kPaste, pasteRule);
    document.MapUpdate(kPasteHere, pasteRule);
}

} // namespace ClipboardCommands
