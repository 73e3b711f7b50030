/*
 * Gives the dialogs their shared drawing, help and folder lookups. The helpers keep no state
 * between calls, and the two that work on a control do nothing when it is missing.
 */
#include "converter/app/DialogHelpers.h"

#include "converter/job/Converter.h"
#include "converter/job/FileUtilities.h"
#include "converter/service/HelpPages.h"
#include "converter/service/QuilletApp.h"
#include "core/util/ShellOpen.h"
#include "platform/engine3d/GlEngine.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr unsigned kPageNotShown = 38321;
constexpr unsigned kNoBrowser = 38322;

}  // namespace

void ShowHelpPage(int topic)
{
    const int result = ShowHelp(topic);
    if (result != ShellOpenStarted)
        AfxMessageBox(result == ShellOpenStartFailed ? kPageNotShown : kNoBrowser);
}

void DrawSceneThumbnail(QLabel* frame, const QString& scene, const QString& picture)
{
    if (!frame)
        return;
    // The engine is handed to the converter, so it is declared first and outlives it.
    platform::engine3d::GlEngine engine;
    Converter converter(theApp(), engine);
    if (!converter.PrepareThumbnail(scene, picture))
        return;
    QPixmap canvas(frame->size());
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    DrawImageCentered(painter, canvas.rect(), picture);
    // Painting has to end before the pixmap is handed to the label.
    painter.end();
    frame->setPixmap(canvas);
}

void PaintOnWhite(const CDialog& dialog, unsigned id)
{
    // The margin, in dialog units, of the controls under a band.
    constexpr int kMargin = 8;
    QWidget* control = dialog.GetDlgItem(id);
    if (!control)
        return;
    // Without this the widget would not fill its background, and the white set below would not
    // show.
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Qt::white);
    control->setPalette(palette);
    if (control->x() == 0) {
        // Dialog units are converted to pixels, so the margin follows the dialog's scaling instead
        // of being a fixed 8 pixels.
        const int margin = dialog.MapDialogRect(QRect(0, 0, kMargin, 0)).width();
        control->setContentsMargins(margin, 0, margin, 0);
    }
}

QString ListTemplateFolder()
{
    const QString installed = theApp().ReadInstallPath();
    // With no installation path stored, cleanPath resolves the "..": a module in /a/b gives /a.
    return installed.isEmpty() ? QDir::cleanPath(GetModuleDirectory() + QStringLiteral("/..")) : installed;
}
