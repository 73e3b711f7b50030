/*
 * Runs the parts count over several saved layouts, from the button in the count dialog through the
 * file list to the finished table, and also tests both dialogs on their own. SetUp saves four
 * layouts and supplies the open and newDocument callbacks, which work on the one shared document.
 * A DialogScript has to be started before Run(), since Run() does not return while its dialogs
 * wait for input. Whatever the outcome, `opened` tells which files were opened and in which order,
 * with the former layout last once a run has got that far.
 */
#include "app/mainframe/ShellDialogs.h"
#include "reports/TableTestSupport.h"
#include "reports/TallyFixture.h"
#include "reports/multifile/skMultiFileSelectDialog.h"
#include "reports/table/skTable.h"
#include "reports/tallies/FixturesTally.h"
#include "reports/tallies/PartCountTableSettings.h"
#include "reports/tallies/skPartCountTableDialog.h"
#include "uikit/CTSFileDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTimer>

#include <deque>
#include <map>

using tabletest::Cells;
using tabletest::Grid;
using tabletest::Q;
using tabletest::Rect;

namespace {

// Marks a cell that has no text at all in the expected grids, as distinct from one whose text is
// empty.
const QString kNullCell = QStringLiteral("<null>");

// Presses buttons of the modal dialogs as they come up, one step per dialog, in order; gives up
// after a bounded number of polls.
class DialogScript
{
public:
    void Press(unsigned templateId, unsigned button) { m_steps.push_back({templateId, button}); }
    // Polling by timer works because a modal dialog runs an event loop of its own, in which the
    // timer goes on firing while the code that opened the dialog waits.
    void Start()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The limit covers the whole script and not each step: 1000 polls at 10 ms are about
            // ten seconds. Steps left over at that point make Done() false.
            if (m_steps.empty() || ++m_polls > 1000) {
                m_timer.stop();
                return;
            }
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<CDialog*>(widget);
                if (!dialog || !dialog->isVisible() || dialog->GetTemplateId() != m_steps.front().first)
                    continue;
                const unsigned button = m_steps.front().second;
                // The button is copied out before its step is removed, and the step is removed
                // before the click, so the front of the queue is already the next step whatever
                // the click sets off.
                m_steps.pop_front();
                dialog->GetDlgItemAs<QAbstractButton>(button)->click();
                // One press per poll. The click may close or destroy dialogs, so the list of
                // widgets fetched before it is not used any further.
                return;
            }
        });
        m_timer.start();
    }
    bool Done() const { return m_steps.empty(); }

private:
    std::deque<std::pair<unsigned, unsigned>> m_steps;
    QTimer m_timer;
    int m_polls = 0;
};

class MultiFileTest : public tabletest::TallyTest
{
protected:
    void SetUp() override
    {
        TallyTest::SetUp();
        // A skip in the base class returns only from its own SetUp, so it has to be checked again
        // here before the document is used.
        if (IsSkipped())
            return;
        // Held by pointer so that the scope begins after the base SetUp, and not at all in a
        // skipped test.
        registry = std::make_unique<tabletest::RegistryScope>();
        // a: a zone with two desks; b: no zone, a chair; c: no part; the former layout: a wagon.
        // Parts without a catalogue master do not survive a save, so each layout's parts are
        // placed when it opens.
        contents[QStringLiteral("a.q3d")] = [this] {
            AddZone(Rect(0, 0, 1000, 1000), 0, "本社");
            AddPart("K社", "デスク", "D1", 50000, 100, 100);
            AddPart("K社", "デスク", "D1", 50000, 200, 200);
        };
        contents[QStringLiteral("b.q3d")] = [this] { AddPart("A社", "チェア", "C1", 1234, 100, 100); };
        contents[QStringLiteral("former.q3d")] = [this] { AddPart("K社", "ワゴン", "W1", 9000, 100, 100); };
        // The layouts are saved empty. former.q3d has to be the last, because the document then
        // bears its path and the run takes it as the layout to return to.
        for (const char* name : {"a.q3d", "b.q3d", "c.q3d", "former.q3d"}) {
            document->OnNewDocument();
            ASSERT_TRUE(document->DoSave(path(QString::fromUtf8(name)), true));
        }
        tally.Zone0 = tally.ProductName = tally.Count = tally.Sum = tally.Total = 1;
        tally.MultiFiles = {path(QStringLiteral("a.q3d")), path(QStringLiteral("b.q3d")), path(QStringLiteral("c.q3d"))};
        // The name is recorded first, so a file that fails to open appears in `opened` too. onOpen
        // runs before the document changes, and parts are placed only after a successful open.
        // c.q3d has no entry in `contents` and stays empty.
        options.host.open = [this](const QString& file) {
            const QString name = QFileInfo(file).fileName();
            opened << name;
            if (onOpen)
                onOpen();
            if (!document->OnOpenDocument(file))
                return false;
            if (contents.count(name))
                contents[name]();
            return true;
        };
        options.host.newDocument = [this] { document->OnNewDocument(); };
    }
    std::unique_ptr<skTable> Run()
    {
        return MakeMultiFilePartsCountTable(*document, settings, tally, options);
    }

    std::unique_ptr<tabletest::RegistryScope> registry;
    PartCountTableSettings tally;
    FixturesTallyOptions options;
    QStringList opened;
    // Optional hook for a single test; an empty function is skipped.
    std::function<void()> onOpen;
    std::map<QString, std::function<void()>> contents;
};

} // namespace

TEST_F(MultiFileTest, TotalsEveryListedFileUnderItsNameAndReopensTheFormerLayout)
{
    DialogScript script;
    script.Press(skPartCountTableDialog::IDD, skPartCountTableDialog::IDC_MULTI_FILE);
    script.Press(skMultiFileSelectDialog::IDD, 1);
    script.Start();
    const auto table = Run();
    ASSERT_TRUE(table);
    EXPECT_TRUE(script.Done());
    // Two desks at 50,000 make 100,000, and the chair brings the total to 101,234. c.q3d has no
    // parts and gets no row. The wagon in former.q3d is not counted, although that file is opened
    // as well. In the total row the file column still shows b.
    EXPECT_EQ(Cells(*table), (Grid{{Q("ファイル名"), Q("ゾーン名称"), Q("品名"), Q("数量"), Q("金額")},
                                  {Q("a"), Q("本社"), Q("デスク"), Q("2"), Q("100,000")},
                                  {Q("b"), Q(""), Q("チェア"), Q("1"), Q("1,234")},
                                  {Q("b"), kNullCell, Q("合計"), kNullCell, Q("101,234")}}));
    EXPECT_EQ(opened, (QStringList{"a.q3d", "b.q3d", "c.q3d", "former.q3d"}));
    EXPECT_EQ(document->GetPathName(), path(QStringLiteral("former.q3d")));
    EXPECT_FALSE(document->m_bQuietOpen);
    EXPECT_TRUE(boxes.isEmpty());
    // Read back from the registry to show that the run stored its file list.
    PartCountTableSettings stored;
    LoadPartCountTableSettings(stored);
    EXPECT_EQ(stored.MultiFiles, tally.MultiFiles);
}

TEST_F(MultiFileTest, ACancelInTheMiddleStopsAfterTheQuestionAndStillReopensTheFormerLayout)
{
    onOpen = [this] {
        // The name is added to `opened` before this hook runs, so a size of 2 means that b.q3d is
        // about to be opened.
        if (opened.size() != 2)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<skProgressDialog*>(widget); progress && progress->isVisible())
                progress->OnCancel();
    };
    DialogScript script;
    script.Press(skPartCountTableDialog::IDD, skPartCountTableDialog::IDC_MULTI_FILE);
    script.Press(skMultiFileSelectDialog::IDD, 1);
    script.Start();
    EXPECT_FALSE(Run());
    // c.q3d is missing since the run ends before it; the former layout is opened even so.
    EXPECT_EQ(opened, (QStringList{"a.q3d", "b.q3d", "former.q3d"}));
    EXPECT_EQ(boxes, QStringList{Q("複数ファイル集計を中止します。よろしいですか？")});
    EXPECT_EQ(document->GetPathName(), path(QStringLiteral("former.q3d")));
}

TEST_F(MultiFileTest, AModifiedLayoutThatIsNotSavedStopsTheRunBeforeTheFileList)
{
    document->SetModifiedFlag(true);
    DialogScript script;
    // Only the first dialog is scripted: the question about saving comes straight after the
    // button, and the file list is not reached.
    script.Press(skPartCountTableDialog::IDD, skPartCountTableDialog::IDC_MULTI_FILE);
    script.Start();
    EXPECT_FALSE(Run()); // the recorded box answers OK, not Yes
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().startsWith(Q("複数ファイル集計を行うには、作業中のファイルを\r\n上書き保存")));
}

TEST_F(MultiFileTest, FileListButtonsFollowTheSelectionAndAFileIsListedOnce)
{
    skMultiFileSelectDialog dialog{QString(), QString()};
    dialog.SetFileList(tally.MultiFiles);
    ASSERT_TRUE(dialog.Create());
    auto* files = dialog.GetDlgItemAs<QListWidget>(skMultiFileSelectDialog::IDC_FILES);
    // One digit per button in the order add, delete, up, down, top, bottom. "110101" on the first
    // row thus means that up and top are off.
    auto enabled = [&] {
        QString states;
        for (const unsigned id : {skMultiFileSelectDialog::IDC_ADD, skMultiFileSelectDialog::IDC_DELETE,
                                  skMultiFileSelectDialog::IDC_UP, skMultiFileSelectDialog::IDC_DOWN,
                                  skMultiFileSelectDialog::IDC_TOP, skMultiFileSelectDialog::IDC_BOTTOM})
            states += dialog.GetDlgItem(id)->isEnabled() ? u'1' : u'0';
        return states;
    };
    auto click = [&](unsigned id) { dialog.GetDlgItemAs<QAbstractButton>(id)->click(); };
    EXPECT_EQ(files->currentRow(), 0);
    EXPECT_EQ(enabled(), QStringLiteral("110101"));
    click(skMultiFileSelectDialog::IDC_BOTTOM);
    // Moving a.q3d to the bottom gives b, c, a, and the selection goes with it to row 2, where
    // down and bottom are off instead.
    EXPECT_EQ(dialog.FileList().last(), tally.MultiFiles.first());
    EXPECT_EQ(files->currentRow(), 2);
    EXPECT_EQ(enabled(), QStringLiteral("111010"));
    files->setCurrentRow(1);
    EXPECT_EQ(enabled(), QStringLiteral("111111"));

    // The same file under another spelling of its path is refused.
    const FileDialogHandler previous = FileDialogs::SetHandler([&](const FileDialogRequest&) {
        return FileDialogAnswer{true, path(QStringLiteral("./b.q3d")), false};
    });
    click(skMultiFileSelectDialog::IDC_ADD);
    // The former handler is put back at once, so that the answer prepared here serves this one
    // click only.
    FileDialogs::SetHandler(previous);
    EXPECT_EQ(dialog.FileList().size(), 3);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(Q("はすでに集計対象ファイルリストに含まれています。")));

    files->setCurrentRow(2);
    click(skMultiFileSelectDialog::IDC_DELETE);
    // Deleting the last row selects the new last one. The two clicks that follow can therefore
    // empty the list without selecting again, after which only Add is left enabled.
    EXPECT_EQ(files->currentRow(), 1);
    click(skMultiFileSelectDialog::IDC_DELETE);
    click(skMultiFileSelectDialog::IDC_DELETE);
    EXPECT_TRUE(dialog.FileList().isEmpty());
    EXPECT_EQ(enabled(), QStringLiteral("100000"));
}

TEST_F(MultiFileTest, FixturesDialogKeepsTheFloorAndTheZoneLevelsApart)
{
    // Hides the fixture's member of the same name within this test.
    PartCountTableSettings settings;
    settings.Floor = 1;
    settings.Zone2 = 1;
    skPartCountTableDialog dialog(settings, 2);
    ASSERT_TRUE(dialog.Create());
    // Floor and a zone level were both set; the dialog opens with the zone level winning.
    EXPECT_FALSE(dialog.IsDlgButtonChecked(skPartCountTableDialog::IDC_FLOOR));
    EXPECT_TRUE(dialog.GetDlgItem(skPartCountTableDialog::IDC_MULTI_FILE)->isHidden());
    auto click = [&](unsigned id) { dialog.GetDlgItemAs<QAbstractButton>(id)->click(); };
    click(skPartCountTableDialog::IDC_ZONE2); // the last zone level off: the floor comes on
    EXPECT_TRUE(dialog.IsDlgButtonChecked(skPartCountTableDialog::IDC_FLOOR));
    // Switching a zone level on clears the floor, and the floor switched on below clears the zone
    // levels in turn.
    click(skPartCountTableDialog::IDC_ZONE1);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(skPartCountTableDialog::IDC_FLOOR));
    click(skPartCountTableDialog::IDC_FLOOR);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(skPartCountTableDialog::IDC_ZONE1));
    click(skPartCountTableDialog::IDC_FLOOR); // off with no zone level: the zone names come on
    EXPECT_TRUE(dialog.IsDlgButtonChecked(skPartCountTableDialog::IDC_ZONE0));
}
