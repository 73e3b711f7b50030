// The plan image command of the running program: unattended it writes a JPEG of the unattended
// size into the picture folder without asking; attended it asks through the picture file
// dialog, writes the chosen type, remembers the type and the folder, and gives a name of no
// picture type the chosen type's extension.
#include "ScenarioProgram.h"

#include "app/pictures/PlanPictureCommands.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/polyline/skPolyline.h"
#include "planview/CCorbelView.h"
#include "uikit/CTSFileDialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

constexpr unsigned kSavePlanImage = 33078;
constexpr unsigned kSavePlanMetafile = 33080;

QByteArray Head(const QString& path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

} // namespace

TEST(PlanPictures, NamesAndTypes)
{
    EXPECT_EQ(PlanPictureCommands::WithPictureExtension("/d/plan", 2), "/d/plan.jpg");
    EXPECT_EQ(PlanPictureCommands::WithPictureExtension("/d/plan.", 4), "/d/plan.mxm");
    EXPECT_EQ(PlanPictureCommands::WithPictureExtension("/d/plan.v2", 1), "/d/plan.v2.bmp");
    EXPECT_EQ(PlanPictureCommands::WithPictureExtension("/d/plan.JPE", 1), "/d/plan.JPE");
    EXPECT_EQ(PlanPictureCommands::WithPictureExtension("/d/plan.dib", 3), "/d/plan.dib");
}

TEST(PlanPictures, SavedThroughTheCommand)
{
    scenario::Profile profile;
    scenario::Program program(profile, {}, false);
    ASSERT_TRUE(program.Started());
    CCorbelDoc& document = *program.Document();
    document.GetPrimitiveList()->AddTail(
        new skPolyline(document.GetCurrentLayer(), 0, 0, 0x0000FF, {{-5000, 0}, {5000, 0}}));
    AppSettings& settings = program.App().GetSettings();
    const QString folder = profile.Path("pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    settings.dirImage = folder;

    // Unattended: a JPEG of 3000 x 2000 named after the layout, nothing asked.
    const QString title = PlanPictureCommands::TitleWithoutExtension(document);
    program.Command(kSavePlanImage);
    const QImage unattended(QDir(folder).filePath(title + ".jpg"), "JPEG");
    EXPECT_EQ(unattended.size(), QSize(PlanPictureCommands::kUnattendedWidth, PlanPictureCommands::kUnattendedHeight));

    // Attended: the dialog offers the last type by name and filter row.
    program.App().SetUnattended(false);
    settings.lastSavedImageType = "jpg";
    FileDialogRequest asked;
    QString answerPath;
    int answerRow = 0;
    FileDialogs::SetHandler([&](const FileDialogRequest& request) {
        asked = request;
        FileDialogAnswer answer;
        answer.ok = true;
        answer.path = answerPath;
        answer.filterIndex = answerRow;
        return answer;
    });
    const CCorbelView& view = *program.View();
    struct Case { const char* name; int row; const char* written; QByteArray head; };
    const Case cases[] = {
        {"plan.bmp", 1, "plan.bmp", "BM"},
        {"plan", 2, "plan.jpg", "\xFF\xD8"},
        {"plan.emf", 3, "plan.emf", QByteArray("\x01\x00\x00\x00", 4)},
        {"plan.", 4, "plan.mxm", QByteArray("mxm\x00\xE8\x03\x00\x00", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerPath = QDir(folder).filePath(c.name);
        answerRow = c.row;
        program.Command(kSavePlanImage);
        const QString written = QDir(folder).filePath(c.written);
        EXPECT_EQ(Head(written, int(c.head.size())), c.head);
        EXPECT_EQ(settings.lastSavedImageType, QFileInfo(written).suffix());
    }
    EXPECT_EQ(asked.title, QStringLiteral("イメージ保存"));
    EXPECT_EQ(asked.startFolder, folder);
    EXPECT_EQ(asked.fileName, title + ".emf") << "the name of the type saved before";
    EXPECT_EQ(asked.filterIndex, 3);
    EXPECT_EQ(QImage(QDir(folder).filePath("plan.bmp")).size(), QSize(view.width(), view.height()));
    EXPECT_EQ(QImage(QDir(folder).filePath("plan.jpg"), "JPEG").size(), QSize(view.width(), view.height()));

    // The metafile save: the view's drawing as a metafile.
    answerPath = QDir(folder).filePath("view.emf");
    program.Command(kSavePlanMetafile);
    EXPECT_EQ(Head(answerPath, 4), QByteArray("\x01\x00\x00\x00", 4));
    EXPECT_EQ(asked.defaultExtension, "emf");
    EXPECT_TRUE(profile.Messages().isEmpty()) << qPrintable(profile.Messages().join('\n'));
    FileDialogs::SetHandler({});
}
