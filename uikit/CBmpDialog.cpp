/*
 * Adds a preview panel to a file dialog for bitmaps. The constructor leaves a callback in the
 * request, which attaches the panel to the QFileDialog it is given. From then on a change of the
 * current file or a click on the show box leads to Preview, which takes its texts from Describe
 * and its picture size from PreviewRect.
 */
#include "uikit/CBmpDialog.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr unsigned kBitmapFilter = 33354; // "ビットマップファイル(*.bmp)|*.bmp|すべてのファイル (*.*)|*.*|||"
// Shared by all these dialogs, so the user's choice carries over to the next one opened in the
// same run.
bool s_showPreview = true;

// Bits per pixel from a bitmap file's header, else the picture's own depth.
int bitsPerPixel(const QString& path, const QImage& image)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Thirty bytes just reach the bit count at offsets 28 and 29, low byte first: 0x18 0x00
        // gives 24. The header is preferred because Qt loads a 24-bit bitmap at a depth of 32.
        const QByteArray header = file.read(30);
        if (header.size() == 30 && header.startsWith("BM"))
            return quint8(header[28]) | quint8(header[29]) << 8;
    }
    return image.depth();
}

QString colours(int bits)
{
    switch (bits) {
    case 1: return QStringLiteral("Colors: 2 (monocromatic)");
    case 4: return QStringLiteral("Colors: 16");
    case 8: return QStringLiteral("Colors: 256");
    case 16: return QStringLiteral("Colors: 65,536");
    case 24: return QStringLiteral("Colors: 16 millions");
    // Other depths, 32 included, leave the colours field blank.
    default: return {};
    }
}

} // namespace

namespace {

// The panel of one dialog: its picture follows the dialog's current file.
class BmpPreviewPanel : public QObject
{
public:
    BmpPreviewPanel(CDialog& panel, QLabel& picture) : QObject(&panel), m_panel(panel), m_picture(picture) {}

    void Preview(const QString& path)
    {
        // An empty list stands for preview off, no file or an unreadable picture; all three blank
        // the fields and the picture.
        const QStringList texts = s_showPreview && !path.isEmpty() ? CBmpDialog::Describe(path) : QStringList();
        // Same order as the texts from Describe; change both together.
        const unsigned ids[] = {CBmpDialog::IDC_WIDTH, CBmpDialog::IDC_HEIGHT, CBmpDialog::IDC_COLORS,
                                CBmpDialog::IDC_SIZE};
        for (int i = 0; i < 4; ++i)
            m_panel.SetDlgItemText(ids[i], i < texts.size() ? texts[i] : QString());
        if (texts.isEmpty()) {
            m_picture.clear();
            return;
        }
        const QImage image(path);
        // Only the size is used, since the label centres its pixmap itself.
        const QRect area = CBmpDialog::PreviewRect(image.size(), m_picture.rect());
        m_picture.setPixmap(QPixmap::fromImage(image.scaled(area.size())));
    }

private:
    CDialog& m_panel;
    QLabel& m_picture;
};

} // namespace

CBmpDialog::CBmpDialog(const QString& filter, QWidget* parent)
    : CTSFileDialog(true, QString(), QString(), filter.isEmpty() ? platform::ui::LoadString(kBitmapFilter) : filter,
                    parent)
{
    m_request.mustExist = true;
    m_request.customise = [](QFileDialog& dialog) { AttachPreview(dialog); };
}

CDialog* CBmpDialog::AttachPreview(QFileDialog& dialog)
{
    auto* panel = new CDialog(IDD_PANEL, &dialog);
    // On failure the file dialog simply goes without a preview.
    if (!panel->Create(&dialog)) {
        delete panel;
        return nullptr;
    }
    // Makes the panel an embedded child instead of a window of its own. Changing the flags hides a
    // widget, hence the show() further down.
    panel->setWindowFlags(Qt::Widget);
    auto* picture = new QLabel;
    picture->setAlignment(Qt::AlignCenter);
    panel->ReplaceDlgItem(IDC_PREVIEW, picture);
    panel->CheckDlgButton(IDC_SHOW, s_showPreview ? 1 : 0);
    auto* preview = new BmpPreviewPanel(*panel, *picture);
    // Refreshes at once, so that the box takes effect without another file being picked.
    panel->MapNotify(IDC_SHOW, platform::ui::Notify::Clicked, [panel, preview, &dialog] {
        s_showPreview = panel->IsDlgButtonChecked(IDC_SHOW) != 0;
        const QStringList files = dialog.selectedFiles();
        preview->Preview(files.isEmpty() ? QString() : files.constFirst());
    });
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    panel->show();
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) { preview->Preview(path); });
    return panel;
}

// Fits the longer side to the area and centres the other: a 200 x 100 bitmap in a 100 x 100 area
// becomes 100 x 50, 25 down. Square bitmaps take the full height, and small ones are enlarged.
QRect CBmpDialog::PreviewRect(QSize bitmap, const QRect& area)
{
    if (bitmap.isEmpty())
        return {};
    if (bitmap.width() > bitmap.height()) {
        const int height = int(float(area.width()) * float(bitmap.height()) / float(bitmap.width()));
        return QRect(area.left(), area.top() + (area.height() - height) / 2, area.width(), height);
    }
    const int width = int(float(area.height()) * float(bitmap.width()) / float(bitmap.height()));
    return QRect(area.left() + (area.width() - width) / 2, area.top(), width, area.height());
}

// The file size is rounded up: 2049 bytes give (2049 + 1023) / 1024 = 3.
QStringList CBmpDialog::Describe(const QString& path)
{
    const QImage image(path);
    if (image.isNull())
        return {};
    // The size in kilobytes, as its unit says.
    const qint64 kilobytes = (QFileInfo(path).size() + 1023) / 1024;
    return {QStringLiteral("Width: %1 pixels").arg(image.width()), QStringLiteral("Height: %1 pixels").arg(image.height()),
            colours(bitsPerPixel(path, image)), QStringLiteral("Size: %1 Kb").arg(kilobytes)};
}
