#include "uikit/CBmpDialog.h"

#include "platform/paths/DialogFolders.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr unsigned kBitmapFilter = 33354; // "ビットマップファイル(*.bmp)|*.bmp|すべてのファイル (*.*)|*.*|||"
bool s_showPreview = true;

// Bits per pixel from a bitmap file's header, else the picture's own depth.
int bitsPerPixel(const QString& path, const QImage& image)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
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
    default: return {};
    }
}

} // namespace

CBmpDialog::CBmpDialog(const QString& filter, QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilters(FileDialogs::ToNameFilters(filter.isEmpty() ? platform::ui::LoadString(kBitmapFilter) : filter));
    setDirectory(platform::paths::DialogStartFolder());
    connect(this, &QFileDialog::fileSelected, this, [](const QString& path) { platform::paths::RememberDialogChoice(path); });
    m_panel = new CDialog(IDD_PANEL, this);
    if (m_panel->Create(this)) {
        m_panel->setWindowFlags(Qt::Widget);
        m_picture = new QLabel;
        m_picture->setAlignment(Qt::AlignCenter);
        m_panel->ReplaceDlgItem(IDC_PREVIEW, m_picture);
        m_panel->CheckDlgButton(IDC_SHOW, s_showPreview ? 1 : 0);
        m_panel->MapNotify(IDC_SHOW, platform::ui::Notify::Clicked, [this] {
            s_showPreview = m_panel->IsDlgButtonChecked(IDC_SHOW) != 0;
            const QStringList files = selectedFiles();
            Preview(files.isEmpty() ? QString() : files.constFirst());
        });
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(m_panel, 0, grid->columnCount(), grid->rowCount(), 1);
        m_panel->show();
    }
    connect(this, &QFileDialog::currentChanged, this, &CBmpDialog::Preview);
}

CBmpDialog::~CBmpDialog() = default;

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

void CBmpDialog::ShowTexts(const QStringList& texts)
{
    const unsigned ids[] = {IDC_WIDTH, IDC_HEIGHT, IDC_COLORS, IDC_SIZE};
    for (int i = 0; i < 4; ++i)
        m_panel->SetDlgItemText(ids[i], i < texts.size() ? texts[i] : QString());
}

void CBmpDialog::Preview(const QString& path)
{
    if (!m_picture)
        return;
    const QStringList texts = s_showPreview && !path.isEmpty() ? Describe(path) : QStringList();
    ShowTexts(texts);
    if (texts.isEmpty()) {
        m_picture->clear();
        return;
    }
    const QImage image(path);
    const QRect area = PreviewRect(image.size(), m_picture->rect());
    m_picture->setPixmap(QPixmap::fromImage(image.scaled(area.size())));
}
