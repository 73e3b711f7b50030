/*
 * Extends the program's file dialog with a preview of the selected group file. The constructor
 * only hands attachPreview to the request; that function places a GroupFilePreview below the
 * dialog's own controls and connects it to the selection and the name field. Each change reaches
 * OnFileNameChange, which replaces the stored metafile only for a valid group file, and paintEvent
 * then scales it with PreviewRect.
 */
#include "parts/groupfile/CPartsLoadFileDialog.h"

#include "parts/groupfile/GroupFileHead.h"
#include "platform/gdi/EmfPicture.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/ResourceSource.h"
#include "platform/ui/Strings.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Group files are read whole for their preview; a larger file is not one this program wrote.
constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;

// The template's frame as margins and height, or the template's own numbers in pixels.
void attachPreview(QFileDialog& dialog)
{
    // The preview needs a grid layout to join, as Qt's own file dialog has; with another layout
    // the dialog stays without it.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* host = new QWidget(&dialog);
    QMargins margins(10, 10, 10, 10);
    int height = 150;
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    const auto* tmpl = source ? source->dialog(CPartsLoadFileDialog::kTemplate) : nullptr;
    platform::ui::DialogLayout layout;
    if (tmpl && platform::ui::buildDialog(*tmpl, host, layout, nullptr))
        for (const platform::ui::BuiltControl& control : layout.controls) {
            // The template's controls serve only to measure the frame, so each stays hidden.
            control.widget->hide();
            if (control.id == CPartsLoadFileDialog::kPreviewControl) {
                const QRect frame = control.widget->geometry();
                // QRect::bottom() is top + height - 1, hence the extra 1: a frame from 10 with
                // height 150 in a layout 170 high leaves 10 below.
                margins = QMargins(frame.left(), frame.top(), frame.left(), layout.size.height() - frame.bottom() - 1);
                height = frame.height();
            }
        }
    // The frame takes the dialog's width less its left offset on both sides.
    auto* preview = new GroupFilePreview(host);
    preview->setObjectName(QStringLiteral("groupFilePreview"));
    preview->setFixedHeight(height);
    auto* box = new QVBoxLayout(host);
    box->setContentsMargins(margins);
    box->addWidget(preview);
    grid->addWidget(host, grid->rowCount(), 0, 1, grid->columnCount());
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString& path) { preview->OnFileNameChange(path); });
    // A name typed into the name field selects the file as a click in the list does.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        QObject::connect(name, &QLineEdit::textChanged, preview, [preview, &dialog](const QString& text) {
            // A half-typed name opens no file, so the previous picture stays until the name fits
            // one.
            if (!text.isEmpty())
                preview->OnFileNameChange(dialog.directory().filePath(text));
        });
}

} // namespace

CPartsLoadFileDialog::CPartsLoadFileDialog(QWidget* parent)
    : CTSFileDialog(true, QStringLiteral("q3p"), QString(), platform::ui::LoadString(kFilterString), parent)
{
    m_request.overwritePrompt = true;
    m_request.mustExist = true;
    m_request.customise = attachPreview;
}

QRect CPartsLoadFileDialog::PreviewRect(QSize client, QSize bounds)
{
    const qint64 cw = std::max(client.width() - 6, 0);
    const qint64 ch = std::max<qint64>(client.height() - 8, 1);
    // At least 1, as both are divisors below.
    const qint64 w = std::max(bounds.width(), 1), h = std::max(bounds.height(), 1);
    qint64 gw = 0, gh = 0;
    // Cross-multiplying compares the proportions without rounding, in 64 bits against overflow. A
    // 400 by 100 picture in a 206 by 108 client has 200 by 100 to fill: 20000 < 40000, so it
    // becomes 200 by 50.
    if (cw * h < w * ch) { // the picture is wider than the area: it takes the width
        gw = cw;
        gh = cw * h / w;
    } else {
        gh = ch;
        gw = w * ch / h;
    }
    const qint64 cx = client.width() / 2, cy = client.height() / 2;
    return QRect(QPoint(int(cx - gw / 2 + 3), int(cy - gh / 2 + 4)), QPoint(int(cx + gw / 2 - 3), int(cy + gh / 2 - 4)));
}

GroupFilePreview::GroupFilePreview(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

bool GroupFilePreview::OnFileNameChange(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return false;
    const QByteArray bytes = file.readAll();
    // Tested separately because Preview returns an empty array both for a foreign file and for a
    // group file without picture data; only the latter may clear the frame.
    if (!GroupFileHead::Read(bytes))
        return false;
    m_picture = GroupFileHead::Preview(bytes);
    update();
    return true;
}

void GroupFilePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const std::optional<QRect> bounds = platform::gdi::EnhMetaFileBounds(m_picture);
    if (!bounds)
        return;
    const QRect target = CPartsLoadFileDialog::PreviewRect(size(), bounds->size());
    // Rendered at the target size on each paint, so the metafile is redrawn rather than stretched
    // when the frame changes size.
    const QImage picture = platform::gdi::RenderEnhMetaFile(m_picture, target.size());
    if (!picture.isNull())
        painter.drawImage(target.topLeft(), picture);
}
