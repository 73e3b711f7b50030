#include "converter/app/DialogHelpers.h"

#include "converter/job/Converter.h"
#include "converter/job/FileUtilities.h"
#include "converter/service/HelpPages.h"
#include "converter/service/QuilletApp.h"
#include "platform/engine3d/GlEngine.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

void DrawSceneThumbnail(QLabel* frame, const QString& scene, const QString& picture)
{
    if (!frame)
        return;
    platform::engine3d::GlEngine engine;
    Converter converter(theApp(), engine);
    if (!converter.PrepareThumbnail(scene, picture))
        return;
    QPixmap canvas(frame->size());
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    DrawImageCentered(painter, canvas.rect(), picture);
    painter.end();
    frame->setPixmap(canvas);
}

void PaintOnWhite(QWidget* control)
{
    if (!control)
        return;
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Qt::white);
    control->setPalette(palette);
}

QString ListTemplateFolder()
{
    const QString installed = theApp().ReadInstallPath();
    return installed.isEmpty() ? QDir::cleanPath(GetModuleDirectory() + QStringLiteral("/..")) : installed;
}
