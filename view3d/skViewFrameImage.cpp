// The 3D window's pictures: the copy, the picture save at a chosen size and the view-point
// pictures of the presentation board. Every picture is rendered off screen at its own size
// while the view keeps its drawing binding.
#include "view3d/skViewFrame.h"

#include "platform/ui/WaitCursor.h"
#include "core/ModelServices.h"
#include "core/util/PictureFiles.h"
#include "document/CCorbelDoc.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/skImageFileDialog.h"
#include "view3d/View3DHost.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// Renders the 3D view off screen and sends the picture to a file or to the clipboard. The routes
// meet in RenderAndWrite, which renders at an exact pixel size and lets WritePicture choose the
// destination. The sized saves first derive that pixel size from a chosen long side and the view's
// proportions, and shut out input while they work. OnSaveImage puts the dialog and the remembered
// settings in front of them. It and SaveViewPointImages end a running play first, whereas the copy
// command relies on being disabled during one.
constexpr unsigned kCopyCommand = 32864;
constexpr unsigned kSaveImageCommand = 33079;
constexpr unsigned kPictureFilter = 36816;
constexpr unsigned kImageSaveTitle = 38176;
constexpr unsigned kSaveFailed = 38243;
constexpr unsigned kSaveDone = 38347;
constexpr unsigned kCurrentViewPoint = 38123;
const QString kClipboard = QStringLiteral("<clipboard>");

// The path also names the destination: text equal to kClipboard puts the picture on the clipboard,
// and then jpeg and error play no part.
bool WritePicture(const QImage& picture, const QString& path, bool jpeg, QString* error)
{
    if (path == kClipboard) {
        QGuiApplication::clipboard()->setImage(picture);
        return true;
    }
    return jpeg ? SaveImageAsJpeg(picture, path, error) : WriteBitmapFile(picture, path, error);
}

// The frame and the window that owns it take no input while a picture is made.
class InputPause
{
public:
    // The owner is looked up once here and may be null. The destructor enables both windows
    // without recalling their earlier state, so the pause belongs around windows that were
    // enabled.
    explicit InputPause(QWidget* frame) : m_frame(frame), m_owner(frame->parentWidget())
    {
        m_frame->setEnabled(false);
        if (m_owner)
            m_owner->setEnabled(false);
    }
    ~InputPause()
    {
        if (m_owner)
            m_owner->setEnabled(true);
        m_frame->setEnabled(true);
    }
    // A copy would enable the windows when it died, while the first pause was still meant to hold.
    InputPause(const InputPause&) = delete;
    InputPause& operator=(const InputPause&) = delete;

private:
    QWidget* m_frame;
    QWidget* m_owner;
};

} // namespace

// Gives the proposed file name: "Plan.Q3D" becomes "Plan", and a title with another ending stays
// whole. Without a CCorbelDoc the result is empty.
QString skViewFrame::DocumentTitleStem()
{
    const auto* document = dynamic_cast<const CCorbelDoc*>(ModelServices::Document());
    if (!document)
        return {};
    QString title = document->GetTitle();
    if (title.right(4).compare(QStringLiteral(".q3d"), Qt::CaseInsensitive) == 0)
        title.chop(4);
    return title;
}

// When the view is absent or the render fails, error stays untouched; only the write step can fill
// it. SaveSizedImage uses this to decide whether it has a reason to show.
bool skViewFrame::RenderAndWrite(const QString& path, int targetWidth, int targetHeight, bool jpeg, QString* error)
{
    QImage picture;
    if (!m_view || m_view->RenderImage(targetWidth, targetHeight, picture) != platform::engine3d::kOk)
        return false;
    return WritePicture(picture, path, jpeg, error);
}

// The format follows the path's extension: JPEG for a JPEG extension, a bitmap for anything else,
// including the .m3d target that SaveM3D passes. It shows no message, so the caller has to look at
// the result.
bool skViewFrame::SaveImage(const QString& path, int targetWidth, int targetHeight)
{
    return RenderAndWrite(path, targetWidth, targetHeight, IsJpegExtension(PictureExtension(path)));
}

// The longer side becomes size and the other follows in proportion, rounded down: size 1000 for a
// 1600 x 900 view gives 1000 x 562. A square view takes the last branch and gets size twice. The
// product is formed in 64 bits so that large sizes do not overflow int.
QSize skViewFrame::PictureSize(int size, int width, int height)
{
    // An invalid size reads as empty, which SaveSizedImage treats as a failed save.
    if (width <= 0 || height <= 0)
        return {};
    if (width > height)
        return {size, int(std::int64_t(size) * height / width)};
    return {int(std::int64_t(size) * width / height), size};
}

// Here the shorter side is the fixed one: a 1600 x 900 view gives 1333 x 750, and a 900 x 1600
// view gives 1000 x 1777. A square view gives 1000 x 1000.
QSize skViewFrame::ViewPointPictureSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    if (width > height)
        return {int(std::int64_t(width) * 750 / height), 750};
    return {1000, int(std::int64_t(height) * 1000 / width)};
}

bool skViewFrame::SaveSizedImage(const QString& path, int size, int width, int height, bool jpeg)
{
    const QSize target = PictureSize(size, width, height);
    bool saved = false;
    QString error;
    // A very flat view can also end up empty: size 1000 for 3000 x 1 rounds the height down to 0.
    // Nothing is rendered then, and the failure message appears without a reason.
    if (!target.isEmpty()) {
        m_view->Redraw();
        // The pause ends with this block, so the windows take input again before the message below
        // opens.
        InputPause pause(this);
        saved = RenderAndWrite(path, target.width(), target.height(), jpeg, &error);
    }
    // The file and what kept it from being written, when the write was the step that failed.
    if (!saved)
        AfxMessageBox(platform::ui::LoadString(kSaveFailed) +
                          (error.isEmpty() ? QString() : u'\n' + QDir::toNativeSeparators(path) + u'\n' + error),
                      platform::ui::MB_ICONEXCLAMATION);
    return saved;
}

bool skViewFrame::SaveBitmapImage(const QString& path, int size, int width, int height)
{
    return SaveSizedImage(path, size, width, height, false);
}

// The size comes last here but second in SaveBitmapImage. All three numbers are ints, so the
// compiler does not notice a mix-up.
bool skViewFrame::SaveJpegImage(const QString& path, int width, int height, int size)
{
    return SaveSizedImage(path, size, width, height, true);
}

// Returns the number of pictures written, 0 or 1. A failed render or write gives 0 without a
// message.
int skViewFrame::SaveViewPointImages(const QString& folder)
{
    if (folder.isEmpty() || !ModelServices::Document() || !m_view || m_view->width() <= 0 || m_view->height() <= 0)
        return 0;
    m_view->Redraw();
    KillThread();
    const QSize target = ViewPointPictureSize(m_view->width(), m_view->height());
    InputPause pause(this);
    // The list holds the live camera alone, under the name of the current view point.
    const QString path = QDir(folder).filePath(platform::ui::LoadString(kCurrentViewPoint) + QLatin1String(".bmp"));
    return RenderAndWrite(path, target.width(), target.height(), false) ? 1 : 0;
}

void skViewFrame::OnSaveImage()
{
    KillThread();
    if (!m_app || !ModelServices::Document() || !m_view || m_view->width() <= 0 || m_view->height() <= 0)
        return;
    View3DSettings& settings = m_app->GetSettings();
    const QString name = DocumentTitleStem();
    skImage3DSaveDialog dialog(settings.image3DSize, name, platform::ui::LoadString(kPictureFilter), this,
                               settings.saveImageMinimum3D != 0);
    dialog.m_request.startFolder = settings.dirImage;
    dialog.m_request.title = platform::ui::LoadString(kImageSaveTitle);
    if (!dialog.DoModal())
        return;
    QString path = dialog.GetPathName();
    const QString extension = PictureExtension(path);
    // A known extension outranks the chosen filter. For other names the second filter means JPEG,
    // so "plan.png" with that filter is saved as "plan.png.jpg".
    const bool jpeg = IsJpegExtension(extension) || (extension != QLatin1String("bmp") && dialog.GetFilterIndex() == 2);
    if (extension != QLatin1String("bmp") && !IsJpegExtension(extension)) {
        // A name of no offered type gets the chosen type's extension.
        while (path.endsWith(u'.'))
            path.chop(1);
        // Trailing dots are gone by now, so "plan." becomes "plan.bmp" and not "plan..bmp".
        path += jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    }
    // Folder and size are remembered before the write, so they survive a save that fails.
    settings.dirImage = QFileInfo(path).absolutePath();
    settings.image3DSize = dialog.m_nSize;
    bool saved = false;
    {
        // The block ends the wait cursor before the closing message. The viewport is set up again
        // whether or not the save worked.
        WaitCursor wait;
        saved = jpeg ? SaveJpegImage(path, m_view->width(), m_view->height(), dialog.m_nSize)
                     : SaveBitmapImage(path, dialog.m_nSize, m_view->width(), m_view->height());
        m_view->ResizeViewport();
    }
    // Success alone is reported here, because SaveSizedImage has already shown a failure.
    if (saved)
        AfxMessageBox(kSaveDone, platform::ui::MB_ICONINFORMATION);
}

void skViewFrame::MapPictureCommands()
{
    MapCommand(kCopyCommand, [this] {
        if (m_view && m_view->width() > 0 && m_view->height() > 0)
            SaveImage(kClipboard, m_view->width(), m_view->height());
    });
    MapCommand(kSaveImageCommand, [this] { OnSaveImage(); });
    // Both commands are off while a play thread exists or a walk-through is active. The copy needs
    // this most, as it does not stop the play itself.
    for (const unsigned id : {kCopyCommand, kSaveImageCommand})
        MapUpdate(id, [this](CCmdUI* ui) { ui->Enable(!m_playThread && !IsWalkThroughActive()); });
}
