#include "converter/app/QRCodeDialog.h"

#include "converter/app/DialogHelpers.h"
#include "converter/app/QRCodeEncoder.h"
#include "converter/app/ServiceValues.h"
#include "platform/paths/DialogFolders.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <memory>

namespace {

constexpr unsigned kQRTemplate = 157;
constexpr unsigned kSizeText = 1114;
constexpr unsigned kPreviewFrame = 1115;
constexpr unsigned kSaveButton = 1029;
constexpr int kDialogModuleSize = 4;
constexpr int kQuietModules = 4;

}  // namespace

QImage RenderQRBitmap(int level, int version, bool autoExtend, int mask, int moduleSize, const QByteArray& text,
                      QRPictureInfo* info)
{
    if (text.isEmpty())
        return {};
    if (moduleSize < 0 || moduleSize > 20)
        moduleSize = 1;
    auto encoder = std::make_unique<CQRCodeEncoder>();
    if (!encoder->Encode(level, version, autoExtend, mask, text.constData(), int(text.size())))
        return {};
    const int modules = encoder->moduleCount + 2 * kQuietModules;
    const int side = moduleSize * modules;
    QImage picture(side, side, QImage::Format_Mono);
    if (picture.isNull())
        return {};
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    for (int x = 0; x < encoder->moduleCount; ++x)
        for (int y = 0; y < encoder->moduleCount; ++y) {
            if (!encoder->grid[x][y])
                continue;
            for (int py = 0; py < moduleSize; ++py)
                for (int px = 0; px < moduleSize; ++px)
                    picture.setPixel((x + kQuietModules) * moduleSize + px, (y + kQuietModules) * moduleSize + py, 1);
        }
    if (info)
        *info = {level, encoder->version, moduleSize, encoder->mask, side, side};
    return picture;
}

CDialogQRPreviewCtrl::CDialogQRPreviewCtrl(QWidget* parent) : QWidget(parent) {}

void CDialogQRPreviewCtrl::SetLevel(int level)
{
    m_level = level;
    Regenerate();
}

void CDialogQRPreviewCtrl::SetVersion(int version)
{
    m_version = version;
    Regenerate();
}

void CDialogQRPreviewCtrl::SetModuleSize(int moduleSize)
{
    m_moduleSize = moduleSize;
    Regenerate();
}

void CDialogQRPreviewCtrl::SetText(const QString& text)
{
    m_text = platform::text::toAnsi(text);
    Regenerate();
}

void CDialogQRPreviewCtrl::Regenerate()
{
    // A text beyond the control's room gets no picture rather than a cut one.
    m_picture = m_text.size() > kMaxTextBytes ? QImage()
                                              : RenderQRBitmap(m_level, m_version, true, -1, m_moduleSize, m_text, &m_info);
    update();
}

bool CDialogQRPreviewCtrl::GetInfo(QRPictureInfo& info) const
{
    if (m_picture.isNull())
        return false;
    info = m_info;
    return true;
}

bool CDialogQRPreviewCtrl::SaveImage(const QString& path) const
{
    if (m_picture.isNull())
        return false;
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return false;
    return m_picture.save(path, format.constData());
}

void CDialogQRPreviewCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_picture.isNull())
        return;
    painter.drawImage((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2, m_picture);
}

CDlgQRCode::CDlgQRCode(QWidget* parent) : CDialog(kQRTemplate, parent), urlText(ViewerExplanationPage())
{
    MapCommand(kSaveButton, [this] { OnSave(); });
}

void CDlgQRCode::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kSizeText, sizeLabel);
}

bool CDlgQRCode::OnInitDialog()
{
    m_preview = new CDialogQRPreviewCtrl;
    ReplaceDlgItem(kPreviewFrame, m_preview);
    for (const unsigned id : {1093u, 1094u, 1095u})
        PaintOnWhite(*this, id);
    m_preview->SetLevel(1);
    m_preview->SetVersion(0);
    m_preview->SetModuleSize(kDialogModuleSize);
    m_preview->SetText(codeText + QLatin1Char('\n') + urlText);
    QRPictureInfo info;
    sizeLabel = m_preview->GetInfo(info) ? QStringLiteral("%1 x %2 ピクセル：PNG形式").arg(info.width).arg(info.height)
                                         : QStringLiteral("QRコードを作成できません");
    return CDialog::OnInitDialog();
}

void CDlgQRCode::OnSave()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("PNG"));
    dialog.setNameFilter(QStringLiteral("PNGﾌｧｲﾙ(*.PNG *.png)"));
    dialog.setDirectory(platform::paths::DialogStartFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    platform::paths::RememberDialogChoice(path);
    if (!m_preview->SaveImage(path))
        AfxMessageBox(QStringLiteral("QRコードの画像を保存できませんでした。\n") + path, platform::ui::MB_ICONEXCLAMATION);
}
