// The file commands through the running application and the real document: Save, Save As (also
// in the older formats and the old-format copy), the save question before New and Open, Open
// with its dialog and the recent-file list, with the file dialogs answered by the test.
#include "StartupFixture.h"

#include "document/CCorbelDoc.h"
#include "elements/polyline/skPolyline.h"
#include "uikit/CTSFileDialog.h"

#include <QtEndian>

#include <deque>

namespace {

class FileCommandsTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        m_previousDialogs = FileDialogs::SetHandler([this](const FileDialogRequest& request) {
            requests.push_back(request);
            FileDialogAnswer answer;
            if (!chosen.empty()) {
                answer = chosen.front();
                chosen.pop_front();
            }
            return answer;
        });
        QDir(m_dir.path()).mkpath("plans");
        InstallProgram();
        CCorbelApp::Options options = Options();
        options.unattended = true;
        app = std::make_unique<CCorbelApp>(options, &windows);
        ASSERT_EQ(app->InitInstance(), CCorbelApp::StartResult::Running);
        app->Settings().dirData = m_dir.filePath("plans");
        messages.clear();
    }
    void TearDown() override
    {
        app.reset();
        FileDialogs::SetHandler(m_previousDialogs);
        StartupTest::TearDown();
    }

    CCorbelDoc& doc() { return *app->GetDocumentObject(); }
    QString plan(const QString& name) const { return m_dir.filePath(QStringLiteral("plans/") + name); }
    void choose(const QString& path, bool layoutOnly = false) { chosen.push_back({true, path, layoutOnly}); }
    void cancelDialog() { chosen.push_back({}); }
    // Draws one line: the document is modified.
    void draw()
    {
        skPrimitiveList& list = *doc().GetPrimitiveList();
        list.NextStep();
        auto* line = new skPolyline(doc().GetCurrentLayer(), 0, 0, 0, {{0, 0}, {1000, 500}});
        line->SetBornAtLast(list);
        list.AddTail(line);
        doc().SetModifiedFlag(true);
    }
    static std::int32_t fileVersion(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray head = file.read(4);
        return head.size() == 4 ? qFromLittleEndian<std::int32_t>(head.constData()) : -1;
    }
    int liveObjects() { return int(doc().GetPrimitiveList()->GetAliveMembers().size()); }

    FileDialogHandler m_previousDialogs;
    std::deque<FileDialogAnswer> chosen;
    std::vector<FileDialogRequest> requests;
    std::unique_ptr<CCorbelApp> app;
};

TEST_F(FileCommandsTest, SaveAsThenSaveThenOpenRoundTrip)
{
    draw();
    // An unsaved layout: Save asks for the name like Save As.
    choose(plan("office.q3d"));
    ASSERT_TRUE(doc().OnFileSave());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_TRUE(requests[0].overwritePrompt);
    EXPECT_EQ(requests[0].defaultExtension, "q3d");
    EXPECT_EQ(requests[0].filter, "テッサロ(*.q3d)|*.Q3D||");
    EXPECT_TRUE(requests[0].layoutOnlyBox) << "EnableContentsSearch defaults to 1: the box is offered, unticked";
    EXPECT_FALSE(requests[0].layoutOnly);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(doc().GetPathName(), plan("office.q3d"));
    EXPECT_EQ(fileVersion(plan("office.q3d")), CCorbelDoc::kCurrentVersion);

    // A bound layout saves without a dialog.
    draw();
    ASSERT_TRUE(doc().OnFileSave());
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_FALSE(doc().IsModified());

    // New, then Open through the dialog: the two lines come back.
    app->OnFileNew();
    EXPECT_EQ(liveObjects(), 0);
    choose(plan("office.q3d"));
    EXPECT_EQ(app->OpenWithDialog(m_dir.filePath("plans")), m_dir.filePath("plans"));
    EXPECT_FALSE(requests.back().save);
    EXPECT_TRUE(requests.back().mustExist);
    EXPECT_EQ(requests.back().startFolder, m_dir.filePath("plans"));
    EXPECT_EQ(liveObjects(), 2);
    EXPECT_EQ(doc().GetPathName(), plan("office.q3d"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(FileCommandsTest, TheSaveQuestionOffersSaveDontSaveAndCancel)
{
    // Unchanged: no question.
    EXPECT_TRUE(doc().SaveModified());
    EXPECT_TRUE(messages.isEmpty());

    draw();
    answers = {platform::ui::IDCANCEL};
    app->OnFileNew();
    EXPECT_EQ(liveObjects(), 1) << "Cancel keeps the layout";
    EXPECT_TRUE(doc().IsModified());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("への変更を保存しますか?")) << messages[0].toStdString();

    // Save, but the name dialog is cancelled: nothing is given up.
    answers = {platform::ui::IDYES};
    cancelDialog();
    app->OnFileNew();
    EXPECT_EQ(liveObjects(), 1);
    EXPECT_TRUE(doc().IsModified());

    // Save with a name: saved, then the new layout.
    answers = {platform::ui::IDYES};
    choose(plan("kept.q3d"));
    app->OnFileNew();
    EXPECT_EQ(liveObjects(), 0);
    EXPECT_TRUE(QFileInfo::exists(plan("kept.q3d")));

    // Don't save: the changes are given up.
    draw();
    answers = {platform::ui::IDNO};
    app->OnFileNew();
    EXPECT_EQ(liveObjects(), 0);
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheLayoutModifiedSaysWhyAndStopsTheClose)
{
    // A folder that does not exist cannot take the file.
    const QString missing = m_dir.filePath("missing");
    draw();
    answers = {platform::ui::IDYES};
    choose(missing + "/plan.q3d");
    EXPECT_FALSE(doc().SaveModified()) << "the caller (close, New, Open) stops";
    EXPECT_TRUE(doc().IsModified());
    EXPECT_GE(messages.size(), 2) << "the question, then why the save failed";
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(doc().GetPathName().isEmpty());
}

TEST_F(FileCommandsTest, OlderFormatsAndTheOldFormatCopy)
{
    draw();
    choose(plan("v1.q3d"));
    ASSERT_TRUE(doc().OnFileSaveAsVer1());
    EXPECT_EQ(fileVersion(plan("v1.q3d")), 18);
    EXPECT_EQ(doc().m_nSaveFormat, 4);
    // A plain Save of the same file writes the current format again.
    draw();
    ASSERT_TRUE(doc().OnFileSave());
    EXPECT_EQ(fileVersion(plan("v1.q3d")), CCorbelDoc::kCurrentVersion);

    // A cancelled Ver.2 dialog leaves the selector at rest.
    cancelDialog();
    EXPECT_FALSE(doc().OnFileSaveAsVer2());
    EXPECT_EQ(doc().m_nSaveFormat, 4);
    choose(plan("v2.q3d"));
    ASSERT_TRUE(doc().OnFileSaveAsVer2());
    EXPECT_EQ(fileVersion(plan("v2.q3d")), 28);
    EXPECT_EQ(doc().GetPathName(), plan("v2.q3d"));

    // The old-format copy: proposed in the Data folder under the layout's name and the marker;
    // the document keeps its own file, title and modified state.
    draw();
    choose(plan("copy.q3d"));
    ASSERT_TRUE(doc().OnFileSaveOldFormat());
    EXPECT_EQ(requests.back().fileName, plan("v2（旧形式）.Q3D"));
    EXPECT_EQ(requests.back().title, "コーベルPRO2形式（旧形式）で保存");
    EXPECT_EQ(fileVersion(plan("copy.q3d")), 25);
    EXPECT_EQ(doc().GetPathName(), plan("v2.q3d"));
    EXPECT_TRUE(doc().IsModified()) << "the layout's own file is not saved by a copy";
    EXPECT_EQ(doc().m_nSaveFormat, 4);
}

TEST_F(FileCommandsTest, WithoutContentsSearchTheSaveIsOfTheLayoutDataOnly)
{
    app->Settings().enableContentsSearch = 0;
    choose(plan("only.q3d"));
    ASSERT_TRUE(doc().OnFileSaveAs());
    EXPECT_FALSE(requests.back().layoutOnlyBox);
    EXPECT_TRUE(requests.back().layoutOnly);
}

TEST_F(FileCommandsTest, AFailedOpenKeepsTheLayoutAndItsModifiedFlag)
{
    QFile bad(plan("bad.q3d"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a layout");
    bad.close();
    draw();
    answers = {platform::ui::IDNO};
    choose(plan("bad.q3d"));
    // The chosen folder becomes the next start folder even though opening failed.
    EXPECT_EQ(app->OpenWithDialog(QString()), m_dir.filePath("plans"));
    EXPECT_EQ(liveObjects(), 1);
    EXPECT_TRUE(doc().IsModified());
    EXPECT_GE(messages.size(), 2);
    // A cancelled dialog answers no folder.
    answers = {platform::ui::IDNO};
    cancelDialog();
    EXPECT_EQ(app->OpenWithDialog(QString()), QString());
}

TEST_F(FileCommandsTest, TheRecentFileListKeepsFourFilesPerUser)
{
    for (const char* name : {"a.q3d", "b.q3d", "c.q3d", "d.q3d", "e.q3d", "c.q3d"}) {
        choose(plan(name));
        ASSERT_TRUE(doc().OnFileSaveAs()) << name;
    }
    const QStringList expected{plan("c.q3d"), plan("e.q3d"), plan("d.q3d"), plan("b.q3d")};
    EXPECT_EQ(app->RecentFiles().Files(), expected);
    RecentFileList stored(QStringLiteral("Software\\%1\\%2").arg(app->CompanyWord(), app->ApplicationName()));
    stored.ReadList();
    EXPECT_EQ(stored.Files(), expected);
    EXPECT_EQ(stored.MenuText(0), "&1 " + QDir::toNativeSeparators(plan("c.q3d")).right(27).prepend("..."));

    // Opening an entry whose file is gone takes it off the list.
    QFile::remove(plan("e.q3d"));
    app->OpenRecentFile(1);
    EXPECT_EQ(app->RecentFiles().Files(), (QStringList{plan("c.q3d"), plan("d.q3d"), plan("b.q3d")}));
    app->OpenRecentFile(2);
    EXPECT_EQ(doc().GetPathName(), plan("b.q3d"));
    EXPECT_EQ(app->RecentFiles().Files().first(), plan("b.q3d"));
    app->OpenRecentFile(17); // no such entry: nothing happens
}

} // namespace
