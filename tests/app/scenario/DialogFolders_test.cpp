// The file commands of the running program open their dialogs in the folder each keeps: where
// its last file was chosen (DXF input and output share one, group save and load the parts
// folder); a command not used yet opens where the user last chose a file.
#include "ScenarioProgram.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "elements/polyline/skPolyline.h"
#include "platform/paths/DialogFolders.h"
#include "uikit/CTSFileDialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

constexpr unsigned kFileOpen = 57601;
constexpr unsigned kSavePlanImage = 33078;

const QByteArray kLine = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n壁\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDSEC\n0\nEOF\n";

} // namespace

TEST(DialogFolders, EachCommandOpensWhereItsLastFileWasChosen)
{
    scenario::Profile profile;
    scenario::Program program(profile, {}, false);
    ASSERT_TRUE(program.Started());
    program.App().SetUnattended(false);
    for (const char* folder : {"layouts", "groups", "drawings", "pictures"})
        ASSERT_TRUE(QDir().mkpath(profile.Path(folder)));
    ASSERT_TRUE(program.Document()->DoSave(profile.Path("layouts/plan.q3d"), true));
    QFile drawing(profile.Path("drawings/in.dxf"));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly) && drawing.write(kLine) == kLine.size());
    drawing.close();

    // The folder each dialog opens in, as the on-screen dialog takes it; the file the user chooses.
    QStringList opened;
    QString chosen;
    const FileDialogHandler previous = FileDialogs::SetHandler([&](const FileDialogRequest& request) {
        opened << platform::paths::DialogStartFolder(request.startFolder);
        FileDialogAnswer answer;
        answer.ok = true;
        answer.path = chosen;
        answer.filterIndex = 1;
        return answer;
    });
    const auto run = [&](unsigned command, const QString& file) {
        chosen = profile.Path(file);
        program.Command(command);
        return opened.isEmpty() ? QString() : opened.takeLast();
    };
    const auto select = [&program] {
        auto* line = new skPolyline(program.Document()->GetCurrentLayer(), 0, 0, 0, {{0, 0}, {1000, 0}});
        program.Document()->GetPrimitiveList()->AddTail(line);
        line->SelectPrimary();
    };

    platform::paths::ResetDialogFolders();
    run(kFileOpen, "layouts/plan.q3d");
    EXPECT_EQ(run(kFileOpen, "layouts/plan.q3d"), profile.Path("layouts"));
    select();
    EXPECT_EQ(run(DocCmd::GroupSave, "groups/g.q3p"), profile.Path("layouts")) << "the folder last used";
    select();
    EXPECT_EQ(run(DocCmd::GroupSave, "groups/g.q3p"), profile.Path("groups"));
    EXPECT_EQ(run(DocCmd::GroupLoad, "groups/g.q3p"), profile.Path("groups"));
    EXPECT_EQ(run(DocCmd::DxfRead, "drawings/in.dxf"), profile.Path("groups")) << "the folder last used";
    EXPECT_EQ(run(DocCmd::DxfRead, "drawings/in.dxf"), profile.Path("drawings"));
    EXPECT_EQ(run(DocCmd::DxfWrite, "drawings/out.dxf"), profile.Path("drawings"));
    EXPECT_EQ(run(kSavePlanImage, "pictures/plan.bmp"), profile.Path("drawings")) << "the folder last used";
    EXPECT_EQ(run(kSavePlanImage, "pictures/plan.bmp"), profile.Path("pictures"));
    EXPECT_EQ(run(kFileOpen, "layouts/plan.q3d"), profile.Path("layouts")) << "the folder 開く keeps";
    EXPECT_TRUE(QFile::exists(profile.Path("groups/g.q3p")));
    EXPECT_TRUE(QFile::exists(profile.Path("drawings/out.dxf")));
    EXPECT_TRUE(QFile::exists(profile.Path("pictures/plan.bmp")));
    FileDialogs::SetHandler(previous);
}
