// The storage-contents commands on a real document: the searches mark the parts found and the
// clear command unmarks them; the file commands ask for a file, import it with its result
// dialog and export what was imported.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"

#include "document/DocCommandIds.h"
#include "document/DocumentMessages.h"
#include "document/contents/CContentsSetManager.h"
#include "document/contents/CDlgSelectSearchParts.h"
#include "document/contents/ContentsCommands.h"
#include "document/contents/ContentsFields.h"
#include "parts/part/skPart.h"
#include "platform/text/CodePage.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "uikit/CTSFileDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

using namespace doctest;

namespace {

// Records whether an update step enabled its command.
struct EnableProbe : CCmdUI
{
    void Enable(bool on) override { enabled = on; }
    // Starts false, so a command whose update step does not call Enable counts as disabled.
    bool enabled = false;
};

// Runs the commands without a view or a user: the hooks stand in for the view and note what they
// are asked, a handler answers the file dialogs, and run() confirms the modal ones. Tests steer it
// through keyword and nextPath.
class ContentsCommandsTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp at this point, and the test body does not run.
        if (!resources.Load())
            GTEST_SKIP() << "the resource library is not built in this tree";
        for (const char* id : {"A-001", "A-002", "A-003", "B-001"}) {
            auto* part = new skPart();
            part->m_layer = document->GetCurrentLayer();
            part->m_managementID = QString::fromUtf8(id);
            add(part);
            parts.push_back(part);
        }
        // Reads the member at the time of the call, so a test can change keyword between two runs.
        hooks.searchText = [this] { return keyword; };
        hooks.addKeywordHistory = [this](const QString& k) { history << k; };
        hooks.zoomAll = [this] {
            // The zoom sees the hits while they are selected.
            for (skPart* part : parts)
                if (part->IsSelected())
                    ++selectedAtZoom;
        };
        hooks.redraw = [this] { ++redraws; };
        ContentsCommands::Map(*document, hooks);
        // Notes each request and answers with nextPath; an empty nextPath stands for a cancelled
        // dialog.
        previousFiles = FileDialogs::SetHandler([this](const FileDialogRequest& request) {
            requests.push_back(request);
            return FileDialogAnswer{!nextPath.isEmpty(), nextPath};
        });
    }
    ~ContentsCommandsTest() override
    {
        // The installed handler captures this fixture, so it has to be replaced before the object
        // is gone.
        FileDialogs::SetHandler(previousFiles);
        ContentsFields::FreeAll();
    }

    CContentsSetManager& sets() { return document->GetContentsSets(); }
    // With a probe, OnCmdMsg only asks whether the command is available; run() passes null to
    // carry it out.
    bool enabled(unsigned id)
    {
        EnableProbe probe;
        document->OnCmdMsg(id, &probe);
        return probe.enabled;
    }
    // Runs the command; every modal dialog it opens is counted and confirmed with OK, the
    // found-parts dialog with every row ticked.
    void run(unsigned id)
    {
        // A modal dialog holds up OnCmdMsg in an event loop of its own. The timer fires inside
        // that loop every 10 ms and, being local, stops when the command returns.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* dialog = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
            // Ticks that fall before a dialog is up or between two dialogs find none and wait for
            // the next.
            if (!dialog)
                return;
            ++dialogs;
            // Dialogs without this button give null here and are only confirmed with OK.
            if (auto* tickAll = dialog->GetDlgItemAs<QPushButton>(CDlgSelectSearchParts::IDC_CHECK_ALL))
                tickAll->click();
            dialog->GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
        });
        timer.start(10);
        document->OnCmdMsg(id, nullptr);
    }
    // Writes the bytes and leaves their path in nextPath, so the next file dialog picks this file.
    QString importFile(const QByteArray& bytes)
    {
        nextPath = path(QStringLiteral("contents.csv"));
        WriteFile(nextPath, bytes);
        return nextPath;
    }

    LibraryResourcesScope resources;
    // In the order of the IDs in SetUp: 0 to 2 are A-001 to A-003 and 3 is B-001.
    std::vector<skPart*> parts;
    ContentsCommands::Hooks hooks;
    FileDialogHandler previousFiles;
    std::vector<FileDialogRequest> requests;
    QString nextPath;
    QString keyword;
    QStringList history;
    // Counted inside the zoom hook, because the parts are no longer selected once the search
    // command has returned.
    int selectedAtZoom = 0;
    int redraws = 0;
    // Adds up over several runs; tests set it to 0 before the run they want to count.
    int dialogs = 0;
};

TEST_F(ContentsCommandsTest, ImportSearchMarkClearAndExportThroughTheCommands)
{
    importFile(QStringLiteral("管理ID,品名,数量:N\r\nA-001,ファイル,3\r\nA-002,青いファイル,1\r\n"
                              "A-003,ﾌｧｲﾙ,2\r\nB-001,本,4\r\nZ-9,x,1\r\n")
                   .toUtf8()
                   .prepend("\xEF\xBB\xBF"));
    run(DocCmd::StorageContentsRead);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].defaultExtension, "csv");
    EXPECT_EQ(requests[0].filter, "CSVﾌｧｲﾙ(*.csv)|*.csv||");
    EXPECT_EQ(dialogs, 1) << "the import result dialog";
    // Five data rows are read, but no part has the ID Z-9, so four sets remain.
    EXPECT_EQ(sets().Sets().GetSize(), 4);

    EXPECT_FALSE(enabled(DocCmd::StorageMarksClear));
    keyword = QStringLiteral("ファイル");
    dialogs = 0;
    run(DocCmd::StorageSearchRun);
    EXPECT_EQ(dialogs, 1) << "the found-parts dialog for several hits";
    const std::vector<std::uint64_t> marked = sets().MarkedPartIDs();
    // The names of A-001 and A-002 contain the keyword, the second one in the middle of its name.
    // A-003 spells it in half-width letters and B-001 has another name.
    ASSERT_EQ(marked.size(), 2u) << "the half-width katakana is no hit of the keyword search";
    EXPECT_EQ(marked[0], parts[0]->m_id.GetValue());
    EXPECT_EQ(marked[1], parts[1]->m_id.GetValue());
    for (int i : {0, 1}) {
        EXPECT_TRUE(parts[i]->HasMarker());
        EXPECT_FALSE(parts[i]->IsSelected());
    }
    EXPECT_FALSE(parts[3]->HasMarker());
    EXPECT_EQ(selectedAtZoom, 2);
    EXPECT_EQ(history, QStringList{"ファイル"});
    EXPECT_TRUE(enabled(DocCmd::StorageMarksClear));

    run(DocCmd::StorageMarksClear);
    EXPECT_TRUE(sets().MarkedPartIDs().empty());
    for (skPart* part : parts)
        EXPECT_FALSE(part->HasMarker());
    EXPECT_FALSE(enabled(DocCmd::StorageMarksClear));
    EXPECT_GE(redraws, 2);

    nextPath = path(QStringLiteral("out.csv"));
    run(DocCmd::StorageContentsWrite);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].save);
    EXPECT_TRUE(requests[1].overwritePrompt);
    // The export is read back through the ANSI code page although the import was UTF-8. The
    // quantity header comes out without its ":N", and the Z-9 row is absent because it was never
    // stored.
    EXPECT_EQ(platform::text::fromAnsi(fileBytes(nextPath)),
              QStringLiteral("管理ID,品名,数量\r\nA-001,ファイル,3\r\nA-002,青いファイル,1\r\nA-003,ﾌｧｲﾙ,2\r\nB-001,本,4\r\n"));
}

TEST_F(ContentsCommandsTest, SearchesThatFindOneOrNothing)
{
    // Gives B-001 its contents directly, without an import, so it is the only part a search can
    // find.
    auto set = std::make_unique<CContentsDataSet>(parts[3]->m_id.GetValue(), 0);
    set->SetData(std::make_unique<CStorageContentsData>("品名", std::uint16_t(0), "本棚"));
    sets().AddSet(std::move(set));
    parts[0]->SetMarker(1);
    // Plants the state of an earlier search: one mark on a real part and one ID that belongs to
    // none of the parts, which the clearing has to pass over.
    sets().MarkedPartIDs() = {parts[0]->m_id.GetValue(), 0xFFFF'FFFFull};

    const struct
    {
        QString keyword;
        std::size_t marked;
    } cases[] = {{"本", 1}, {"机", 0}, {"", 0}};
    // The cases build on each other: the first search clears the planted mark and marks B-001, and
    // the second finds nothing but must still take that mark away.
    for (const auto& c : cases) {
        keyword = c.keyword;
        dialogs = 0;
        run(DocCmd::StorageSearchRun);
        EXPECT_EQ(dialogs, 0) << "one hit or none opens no dialog";
        EXPECT_EQ(sets().MarkedPartIDs().size(), c.marked) << c.keyword.toStdString();
        EXPECT_FALSE(parts[0]->HasMarker()) << "the last search's marks are cleared, gone IDs skipped";
        EXPECT_EQ(parts[3]->HasMarker() != 0, c.marked == 1);
    }
    EXPECT_EQ(history, QStringList({"本", "机"})) << "an empty keyword is not kept";
}

TEST_F(ContentsCommandsTest, CancelledOrUnreadableFilesChangeNothing)
{
    // An empty path makes the handler answer as cancelled. Both commands still ask for a file,
    // hence two requests, but neither shows a message.
    nextPath.clear();
    run(DocCmd::StorageContentsRead);
    run(DocCmd::ExtendedInfoWrite);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_TRUE(boxes.isEmpty());

    // This time the dialog is accepted, but with a path where no file exists, so the failure comes
    // from opening it and no result dialog follows.
    nextPath = path(QStringLiteral("missing.csv"));
    run(DocCmd::ExtendedInfoRead);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(DocumentMessages::Last().contains("missing.csv")) << "the file that cannot be opened is named";
    EXPECT_EQ(sets().Sets().GetSize(), 0);
}

} // namespace
