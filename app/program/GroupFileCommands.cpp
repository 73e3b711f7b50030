/*
 * Saving turns the selection into a preview picture, wraps that as a metafile, has GroupPartFile
 * build the file's bytes and writes them in one replacing step. Loading reads the chosen file,
 * lets GroupPartFile put its objects into the document, and then brings the input mode, the
 * current layer, the views and the bars into line with what was loaded. AddGroupFileCommands ties
 * both to document commands. Both do nothing without a main frame, and both keep their dialog
 * folder in the same setting.
 */
#include "app/program/GroupFileCommands.h"

#include "app/mainframe/MainFrameServices.h"
#include "app/settings/AppSettings.h"
#include "core/ModelServices.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "document/GroupPartFile.h"
#include "document/PlanReach.h"
#include "parts/groupfile/CPartsLoadFileDialog.h"
#include "planview/CCorbelView.h"
#include "planview/DocumentCommands.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/ViewTransform.h"
#include "planview/modes/InputModeCommands.h"
#include "platform/gdi/EmfPicture.h"
#include "platform/gdi/PainterDC.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr unsigned kFilterString = 36807;
constexpr unsigned kSaveTitle = 38177;
constexpr unsigned kLoadTitle = 38178;
constexpr unsigned kCreateFailed = 38385;
constexpr unsigned kNotGroupFile = 38410;
constexpr int kMaxPreviewSide = 640;
constexpr int kPreviewMargin = 8;
// A group file is read whole; one larger than this is refused as damaged.
constexpr qint64 kMaxFileBytes = qint64(1024) * 1024 * 1024;

// Null when the running application is not a main frame application; the dialogs then get no kept
// folder.
AppSettings* settings()
{
    auto* app = dynamic_cast<IMainFrameApplication*>(ModelServices::Application());
    return app ? &app->GetSettings() : nullptr;
}

void warn(const QString& text) { AfxMessageBox(text, platform::ui::MB_ICONEXCLAMATION); }

// Needs at least one selected object, and asks for the file name before any picture or bytes are
// made, so a cancelled dialog costs nothing.
void SaveGroup(CCorbelDoc& document, const DocCommandContext& context)
{
    skPrimitiveList* list = document.GetPrimitiveList();
    if (!PlanViewHost::Get().HasMainFrame() || !list || list->CountSelected() == 0)
        return;
    AppSettings* s = settings();
    CTSFileDialog dialog(false, QStringLiteral("q3p"), QString(), platform::ui::LoadString(kFilterString),
                         QApplication::activeWindow());
    dialog.m_request.overwritePrompt = true;
    dialog.m_request.title = platform::ui::LoadString(kSaveTitle);
    dialog.m_request.keptFolder = s ? &s->dirParts : nullptr;
    if (!dialog.DoModal())
        return;
    const QString path = dialog.GetPathName();

    // Without a view the picture's scale comes from the size of the selection alone.
    const QImage picture = GroupPreviewPicture(document, context.view ? &context.view->Transform() : nullptr);
    const QByteArray preview = platform::gdi::EnhMetaFileOfPicture(
        picture, platform::gdi::MetafileDescription(QFileInfo(path).fileName()));
    const QByteArray bytes = GroupPartFile::Build(document, preview);
    QString error;
    // Empty bytes mean that building failed, and the existing file is then not touched. That case
    // shows the general message alone, as there is no error text to add.
    if (bytes.isEmpty() || !platform::paths::WriteFileReplacing(path, bytes, &error)) {
        QString text = platform::ui::LoadString(kCreateFailed);
        if (!error.isEmpty())
            text += QStringLiteral("\n%1").arg(error);
        warn(text);
        return;
    }
    PlanViewHost::Get().UpdateAllBars(false);
}

// The layer the loaded objects make current: the layer of the last selected object, except
// that layer 6 after layer 5 keeps 5.
int LayerAfterLoad(const skPrimitiveList& list)
{
    // Selected objects on layers 5, 6 give 5, since the 6 is skipped while 5 is held. Layers 5, 7,
    // 6 give 6, because 7 has replaced the 5 by then. With nothing selected the result is 0.
    int layer = 0;
    for (skPrimitive* object : list.GetAliveMembers())
        if (object->IsSelected() && !(object->m_layer == 6 && layer == 5))
            layer = object->m_layer;
    return layer;
}

// The frame's palettes and layer tab follow the layer made current.
void ShowLayerTab(int layer)
{
    // The frame wants the tab's position in the layer table, which need not equal the layer
    // number. A layer missing from the table changes nothing in the frame.
    const std::vector<LayerDefinition> table = DocumentHost::Get().GetLayerTable();
    for (std::size_t position = 0; position < table.size(); ++position)
        if (table[position].number == layer)
            PlanViewHost::Get().ShowLayerInFrame(layer, int(position));
}

void LoadGroup(CCorbelDoc& document, const DocCommandContext& context)
{
    if (!PlanViewHost::Get().HasMainFrame())
        return;
    AppSettings* s = settings();
    CPartsLoadFileDialog dialog(QApplication::activeWindow());
    dialog.m_request.title = platform::ui::LoadString(kLoadTitle);
    dialog.m_request.keptFolder = s ? &s->dirParts : nullptr;
    if (!dialog.DoModal())
        return;
    QFile file(dialog.GetPathName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A file of exactly the limit is still read. A larger one is never brought into memory: the
    // loader gets an empty array in its place.
    const QByteArray bytes = file.size() <= kMaxFileBytes ? file.readAll() : QByteArray();
    file.close();

    const GroupPartFile::LoadResult result = GroupPartFile::Load(bytes, document);
    // Both failing outcomes return before the mode, the current layer or the modified flag is
    // changed here.
    if (result.outcome == GroupPartFile::Outcome::NotGroupFile) {
        warn(platform::ui::LoadString(kNotGroupFile));
        return;
    }
    if (result.outcome == GroupPartFile::Outcome::Damaged) {
        warn(QStringLiteral("グループ部品ファイル %1 は壊れているため、読み込めませんでした。")
                 .arg(QFileInfo(dialog.GetPathName()).fileName()));
        return;
    }
    // Select mode comes first, because setting it after StartPasteMode would replace the paste
    // mode just started. Paste mode follows only for the older form, and only when objects were
    // loaded.
    context.modes.SetSelectMode();
    if (result.olderForm && result.objects > 0)
        InputModeCommands(context.modes, document).StartPasteMode();
    // The layer is worked out from the selection, so this must run while the loaded objects are
    // still selected.
    const int layer = LayerAfterLoad(*document.GetPrimitiveList());
    if (document.SetCurrentLayer(layer, false))
        ShowLayerTab(layer);
    document.SetModifiedFlag(true);
    DocumentHost::Views().RedrawViews();
    PlanViewHost::Get().UpdateAllBars(false);
    document.RefreshViews();
    PlanReach::ReportLeftOut(result.outOfPlan);
}

} // namespace

QImage GroupPreviewPicture(CCorbelDoc& document, const ViewTransform* view)
{
    skPrimitiveList* list = document.GetPrimitiveList();
    skRect bounds;
    if (!list || list->GetSelectedBoundsEx(bounds, nullptr) == 0)
        return {};
    bounds.Normalize();
    // The margins are taken off both sides: 640 - 2 * 8 leaves 624 pixels for the objects.
    const double side = kMaxPreviewSide - 2 * kPreviewMargin;
    ViewTransform transform;
    transform.originX = bounds.Center().x;
    transform.originY = bounds.Center().y;
    // The scale is in model units per pixel, so the largest candidate gives the smallest picture.
    // A selection of 12480 by 6240 needs 20 and 10; with a view scale of 15 the result is 20, and
    // the picture becomes 624 + 16 = 640 by 312 + 16 = 328 pixels. The 1e-6 keeps the divisions
    // below from dividing by zero when the selection has no extent and there is no view.
    transform.scale = std::max({view ? view->scale : 0.0, bounds.Width() / side, bounds.Height() / side, 1e-6});
    const int width = int(bounds.Width() / transform.scale) + 2 * kPreviewMargin;
    const int height = int(bounds.Height() / transform.scale) + 2 * kPreviewMargin;
    QImage picture(std::clamp(width, 1, kMaxPreviewSide), std::clamp(height, 1, kMaxPreviewSide), QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::white);
    {
        // The inner block ends the device context, and with it the painting, before the picture is
        // returned.
        platform::gdi::PainterDC dc(&picture);
        PrepareCentredDC(dc, picture.width(), picture.height());
        list->DrawSelection(transform, dc, document.GetCurrentLayer(), false, true, 0, skPrimitiveList::FilterAll, 0);
    }
    return picture;
}

void AddGroupFileCommands()
{
    DocumentCommands::AddGroup("group files", [](const DocCommandContext& context) {
        CCorbelDoc& document = context.document;
        // The context is copied into the handlers because they run after this call has returned.
        // The document is held by reference and must outlive its command map.
        document.MapCommand(DocCmd::GroupSave, [&document, context] { SaveGroup(document, context); });
        document.MapCommand(DocCmd::GroupLoad, [&document, context] { LoadGroup(document, context); });
    });
}
