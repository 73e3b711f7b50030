/*
 * Saves the plan view as a picture, through two document commands that AddPlanPictureCommands
 * registers. The image command settles type, path and size, from a dialog or from fixed rules in
 * an unattended run, and then picks the writer by type. The helpers translate between file types
 * and the dialog's filter positions, which count from 1. The metafile command has its own dialog
 * and offers EMF alone.
 */
#include "app/pictures/PlanPictureCommands.h"

#include "app/mainframe/MainFrameServices.h"
#include "core/util/PictureFiles.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "planview/CCorbelView.h"
#include "planview/DocumentCommands.h"
#include "planview/pictures/PlanPictures.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/skImageFileDialog.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr unsigned kAllTypesFilter = 36818;
constexpr unsigned kNoMxmFilter = 36822;
constexpr unsigned kMetafileFilter = 36808;
constexpr unsigned kImageSaveTitle = 38176;
constexpr unsigned kSaveFailed = 38243;

// The order matches the results 1 to 4 of FilterIndexOfType; change both together.
constexpr const char* kTypes[] = {"bmp", "jpg", "emf", "mxm"};

void SavePlanImage(IMainFrameApplication& app, CCorbelView* view)
{
    if (!view || !view->GetDocument())
        return;
    AppSettings& settings = app.GetSettings();
    QString type = settings.lastSavedImageType.isEmpty() ? QStringLiteral("bmp") : settings.lastSavedImageType;
    const QString name = PlanPictureCommands::TitleWithoutExtension(*view->GetDocument()) + u'.' + type;
    QString path;
    int width = view->width(), height = view->height();
    // An unattended run opens no dialog: it writes a JPEG of fixed size to the image folder, or to
    // the current folder if none is set, and leaves the remembered type alone.
    if (app.IsUnattended()) {
        type = QStringLiteral("jpg");
        // Only the last extension is dropped, so "Plan.A.bmp" becomes "Plan.A.jpg".
        path = QDir(settings.dirImage.isEmpty() ? QDir::currentPath() : settings.dirImage)
                   .filePath(QFileInfo(name).completeBaseName() + QLatin1String(".jpg"));
        width = PlanPictureCommands::kUnattendedWidth;
        height = PlanPictureCommands::kUnattendedHeight;
    } else {
        const QString filter = platform::ui::LoadString(settings.existImageSaveTypeMSX ? kAllTypesFilter : kNoMxmFilter);
        skImageFileDialog dialog(false, type, name, filter, view);
        dialog.m_request.overwritePrompt = true;
        dialog.m_request.filterIndex = PlanPictureCommands::FilterIndexOfType(type);
        dialog.m_request.keptFolder = &settings.dirImage;
        dialog.m_request.title = platform::ui::LoadString(kImageSaveTitle);
        if (!dialog.DoModal())
            return;
        // The extension in the final path decides the format, not the chosen filter: a name typed
        // as "a.jpg" under the EMF filter is written as JPEG.
        path = PlanPictureCommands::WithPictureExtension(dialog.GetPathName(), dialog.GetFilterIndex());
        type = PictureExtension(path);
        // Remembered before writing, so the type is offered next time even if the export fails.
        settings.lastSavedImageType = type;
    }
    if (type == QLatin1String("bmp") || type == QLatin1String("dib")) {
        WritePlanBitmap(width, height, *view, path);
    } else if (IsJpegExtension(type)) {
        // Takes the types left over, EMF and MXM; a result of 0 means the export failed.
        WritePlanJpeg(*view, path, width, height);
    } else if (ExportPlanMetafile(path, QFileInfo(path).fileName(), *view) == 0) {
        AfxMessageBox(kSaveFailed, platform::ui::MB_ICONEXCLAMATION);
    }
}

void SavePlanMetafile(CCorbelView* view)
{
    if (!view || !view->GetDocument())
        return;
    CTSFileDialog dialog(false, QStringLiteral("emf"),
                         PlanPictureCommands::TitleWithoutExtension(*view->GetDocument()) + QLatin1String(".emf"),
                         platform::ui::LoadString(kMetafileFilter), view);
    dialog.m_request.overwritePrompt = true;
    if (dialog.DoModal())
        WritePlanViewMetafile(*view, dialog.GetPathName());
}

} // namespace

namespace PlanPictureCommands {

int FilterIndexOfType(const QString& type)
{
    // Zero stands for an unknown type, which WithPictureExtension relies on to see that an
    // extension is still needed.
    if (type == QLatin1String("bmp") || type == QLatin1String("dib"))
        return 1;
    if (IsJpegExtension(type))
        return 2;
    if (type == QLatin1String("emf"))
        return 3;
    return type == QLatin1String("mxm") ? 4 : 0;
}

QString TypeOfFilterIndex(int index)
{
    // An index outside 1 to 4 gives "bmp". The way back is not exact: "dib" maps to 1, and 1 maps
    // to "bmp".
    return index >= 1 && index <= 4 ? QString::fromLatin1(kTypes[index - 1]) : QStringLiteral("bmp");
}

QString WithPictureExtension(const QString& path, int filterIndex)
{
    if (FilterIndexOfType(PictureExtension(path)) != 0)
        return path;
    QString base = path;
    // Trailing dots go first, so "plan.." with filter 2 becomes "plan.jpg" and not "plan...jpg".
    while (base.endsWith(u'.'))
        base.chop(1);
    return base + u'.' + TypeOfFilterIndex(filterIndex);
}

QString TitleWithoutExtension(const CCorbelDoc& document)
{
    QString title = document.GetTitle();
    // Only this ending is removed, in any case: "House.Q3D" gives "House", while other titles stay
    // whole.
    if (title.right(4).compare(QStringLiteral(".q3d"), Qt::CaseInsensitive) == 0)
        title.chop(4);
    return title;
}

} // namespace PlanPictureCommands

void AddPlanPictureCommands(IMainFrameApplication& app)
{
    // The handlers keep a reference to the application, which must therefore outlive the
    // documents' commands. The view pointer is copied out of the context and may be null; both
    // save functions then do nothing.
    DocumentCommands::AddGroup("plan pictures", [&app](const DocCommandContext& context) {
        CCorbelView* view = context.view;
        context.document.MapCommand(DocCmd::SaveImage, [&app, view] { SavePlanImage(app, view); });
        context.document.MapCommand(DocCmd::SaveMetafile, [view] { SavePlanMetafile(view); });
    });
}
