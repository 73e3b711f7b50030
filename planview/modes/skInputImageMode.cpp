/*
 * Loads a picture, moves it with the pointer and puts it into the plan's list. LoadNext fills
 * m_image, OnMouseMove and typed coordinates shift it through PutAt, and Execute gives it to the
 * list and, in continuous input, calls LoadNext again. m_firstMovePending marks a picture that has
 * not yet been brought to the pointer; the first move takes it there without snapping, and no
 * outline is drawn before that. With m_image empty, moves, clicks and Return do nothing.
 */
#include "planview/modes/skInputImageMode.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/image/skImage.h"
#include "planview/PlanViewHost.h"
#include "planview/ViewTransform.h"
#include "planview/snap/ShapeSnaps.h"
#include "planview/snap/SnapList.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"

#include <QFileInfo>

TESSARO_IMPLEMENT_DYNAMIC(skInputImageMode, skGestureMode)

namespace {

constexpr unsigned kFilterString = 36819;

skInputImageMode::FileQuestion& fileQuestion()
{
    // An empty function means the real dialog is shown. The function-local static is built on
    // first use, so it can be set at any point of start-up.
    static skInputImageMode::FileQuestion question;
    return question;
}

// The folder and extension of the last image, for the next file dialog.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

QString& LastExtension()
{
    static QString extension = QStringLiteral("bmp");
    return extension;
}

QString AskFile()
{
    if (fileQuestion())
        return fileQuestion()(LastFolder(), LastExtension());
    CTSFileDialog dialog(true, LastExtension(), QString(), platform::ui::LoadString(kFilterString));
    dialog.m_request.title = QStringLiteral("画像を読み込む");
    dialog.m_request.startFolder = LastFolder();
    return dialog.DoModal() ? dialog.GetPathName() : QString();
}

} // namespace

// Both are defined here because the header only declares skImage, and unique_ptr needs the full
// type to delete it.
skInputImageMode::skInputImageMode() = default;
skInputImageMode::~skInputImageMode() = default;

void skInputImageMode::SetFileQuestion(FileQuestion question) { fileQuestion() = std::move(question); }

bool skInputImageMode::LoadNext()
{
    const QString path = AskFile();
    if (path.isEmpty())
        return false;
    // The file is loaded into a local image, so a refused file leaves m_image and the remembered
    // folder unchanged.
    auto image = std::make_unique<skImage>(0, 0);
    // A picture that cannot be read would place an image without picture data: refused.
    if (!image->LoadFile(path) || !image->m_picture || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
        const QString reason = image->GetPictureError();
        AfxMessageBox(reason.isEmpty() ? QStringLiteral("画像を読み込めません: %1").arg(path)
                                       : QStringLiteral("画像を読み込めません: %1\n%2").arg(path, reason),
                      platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    skRect bounds;
    image->CalcBounds(bounds, nullptr);
    image->SetBounds(bounds);
    const QFileInfo info(path);
    // Remembered only after a successful load: site.png makes png the extension passed to the next
    // file question.
    LastFolder() = info.absolutePath();
    LastExtension() = info.suffix();
    m_image = std::move(image);
    m_firstMovePending = 1;
    return true;
}

int skInputImageMode::BeginMode() { return LoadNext() ? 1 : 0; }

void skInputImageMode::PutAt(const skPoint& point)
{
    if (!m_image)
        return;
    // MoveBy takes a distance: an image at (100, 50) sent to (130, 40) moves by (30, -10).
    m_image->MoveBy(point.x - m_image->m_x, point.y - m_image->m_y);
    skRect bounds;
    m_image->CalcBounds(bounds, nullptr);
    m_image->SetBounds(bounds);
}

int skInputImageMode::OnMouseMove(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view || !m_image)
        return 0;
    const skPoint cursor = view->ClientToModel(x, y);
    if (m_firstMovePending) {
        PutAt(cursor);
        m_current = cursor;
        m_firstMovePending = 0;
        return 0;
    }
    m_previous = m_current;
    m_current = cursor;
    skPoint target = cursor;
    if (skPrimitiveList* list = view->GetModeList()) {
        SnapList snap;
        snap.Init(DocumentSnapMode(*view), DocumentSnapFilter(*view));
        const skPoint reference(m_image->m_x, m_image->m_y);
        // Snapping is worked out from the image's present position and the raw cursor; without a
        // list the image simply follows the cursor.
        SnapPolylineVertices(snap, view->GetModeGrid(), *list, target, m_image.get(), reference, cursor, true);
    }
    PutAt(target);
    return 0;
}

int skInputImageMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view || !m_image)
        return 0;
    m_continuous = IsContinuousInput(flags);
    // A click before any move first brings the picture under the pointer, unsnapped, so that it is
    // not placed where loading left it.
    if (m_firstMovePending)
        OnMouseMove(cview, flags, x, y);
    return Execute(cview);
}

int skInputImageMode::OnKeyReturn(CCorbelView* cview, int, int)
{
    IModeView* view = ViewOf(cview);
    if (!view || !m_image)
        return 0;
    skPoint point(m_image->m_x, m_image->m_y);
    if (!view->AskPosition(QStringLiteral("座標値入力"), point))
        return 0;
    PutAt(point);
    // Typed coordinates force continuous input, so Execute asks for the next file whatever the
    // last click chose.
    m_continuous = 1;
    const int code = Execute(cview);
    m_firstMovePending = 1;
    PlanViewHost::Get().UpdateStatusBar();
    return code;
}

int skInputImageMode::OnRButtonUp(CCorbelView*, int, int, int)
{
    m_firstMovePending = 1;
    return ModeResult::SelectMode;
}

int skInputImageMode::OnKeyEscape(CCorbelView*, int, int)
{
    // No undo step needs closing here, since only Execute opens one.
    m_firstMovePending = 1;
    return ModeResult::SelectMode;
}

int skInputImageMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    CCorbelDoc* document = view ? view->GetModeDocument() : nullptr;
    if (!document || !m_image)
        return 0;
    skPrimitiveList* list = EditStep(*view);
    // The image passes from the mode to the list, which leaves m_image empty until the next load
    // succeeds.
    skImage* image = m_image.release();
    skRect bounds;
    image->CalcBounds(bounds, nullptr);
    image->SetBounds(bounds);
    image->m_layer = document->GetCurrentLayer();
    image->SetBornAtLast(*list);
    list->AddTail(image);
    if (!m_continuous) {
        list->DeselectAll(nullptr);
        image->SelectPrimary();
    }
    // The step is closed before LoadNext can open its dialog, so each picture placed gets an undo
    // step of its own.
    CommitGesture(*view, false);
    if (!m_continuous)
        return ModeResult::SelectMode;
    return LoadNext() ? ModeResult::None : ModeResult::SelectMode;
}

void skInputImageMode::OnInputSettingsChanged(IModelDocument* document, int)
{
    if (m_image && document)
        m_image->m_layer = document->GetCurrentLayer();
}

void skInputImageMode::GetGuideTexts(QString& first, QString& second)
{
    first = QStringLiteral("左:画像の位置を指定");
    second.clear();
}

void skInputImageMode::DrawFeedback(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

void skInputImageMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    if (!m_image || m_firstMovePending || m_image->m_corners.size() != 4)
        return;
    std::array<platform::gdi::Point, 5> outline;
    for (std::size_t i = 0; i < 4; ++i)
        outline[i] = WorldToDevicePoint(m_image->m_corners[i], view);
    outline[4] = outline[0];
    const platform::gdi::Pen old = dc.SelectPen(platform::gdi::Pen::Create(0, 0, 0));
    // With R2_NOTXORPEN a black line inverts the pixels beneath it, so drawing the same outline a
    // second time restores them.
    const int rop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    dc.Polyline(outline.data(), int(outline.size()));
    dc.SetROP2(rop);
    dc.SelectPen(old);
}

void skInputImageMode::DrawRubberBandXor(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }
