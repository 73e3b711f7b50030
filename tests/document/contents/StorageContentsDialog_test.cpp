// The storage-contents dialog of a part on a real document: its rows, the row editor, rows moved
// between the dialogs of two parts by the drag payload (and damaged payloads refused), the
// command that opens it in one of ten slots, where it opens, and the cells' shortening.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"
#include "support/Waits.h"

#include "core/util/ShellLauncher.h"
#include "document/DocCommandIds.h"
#include "document/contents/CContentsListCtrl.h"
#include "document/contents/CContentsSetManager.h"
#include "document/contents/CDlgRegistStorageContents.h"
#include "document/contents/CDlgStorageContents.h"
#include "document/contents/CPropertyListEditCtrl.h"
#include "document/contents/ContentsCommands.h"
#include "document/contents/ContentsDragData.h"
#include "document/contents/ContentsFields.h"
#include "document/contents/ContentsLinks.h"
#include "parts/part/skPart.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "uikit/CTSFileDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtEndian>

using namespace doctest;

namespace {

// Two parts, three column definitions and three sets, all of them belonging to the first part; the
// second part starts with none, so whatever a test finds there was put there by that test.
class StorageContentsDialogTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        // The skip leaves SetUp early and the test body does not run, so the tests may index parts
        // without checking it. The destructor still runs after a skip and has to cope with nothing
        // having been set up.
        if (!resources.Load())
            GTEST_SKIP() << "the resource library is not built in this tree";
        for (const char* id : {"A-001", "B-001"}) {
            auto* part = new skPart();
            part->m_layer = document->GetCurrentLayer();
            part->m_managementID = QString::fromUtf8(id);
            add(part);
            parts.push_back(part);
        }
        // The definitions are reached through a static call and not through the document, so they
        // would stay for the next test if the destructor did not free them. Their order is the
        // column order: name, number, link.
        auto& fields = ContentsFields::Array(ContentsFields::StorageContents);
        fields.push_back(std::make_unique<CStorageContentsField>("品名", ContentsText, 120));
        fields.push_back(std::make_unique<CStorageContentsField>("数量", ContentsInteger, 0));
        fields.push_back(std::make_unique<CStorageContentsField>("資料", ContentsLink, 100));
        // These sets have no value for the link column. They go in through the manager, which
        // leaves the dialogs opened later to build their rows from it.
        for (const char* name : {"ファイル", "本", "箱"})
            addSet(0, {{"品名", name}, {"数量", "1"}});
    }
    // The dialogs are closed while the definitions and the document still exist: this body runs
    // before the base fixture's members are destroyed. Keep the closing ahead of FreeAll.
    ~StorageContentsDialogTest() override
    {
        document->GetContentsSets().CloseContentsDialogs();
        ContentsFields::FreeAll();
    }

    CContentsSetManager& sets() { return document->GetContentsSets(); }
    // Here part is an index into the fixture's parts, from which the part's ID is taken. The set
    // is handed over with its ownership, and the pointer returned is only for looking at it.
    CContentsDataSet* addSet(int part, std::vector<std::pair<QString, QString>> values)
    {
        auto set = std::make_unique<CContentsDataSet>(parts[std::size_t(part)]->m_id.GetValue(), 0);
        for (const auto& [name, value] : values)
            set->SetData(std::make_unique<CStorageContentsData>(name, std::uint16_t(0), value));
        return sets().AddSet(std::move(set));
    }
    // The names of the part's sets in list order.
    QStringList namesOf(int part)
    {
        std::vector<CContentsDataSet*> found;
        sets().FindSetsOfPart(parts[std::size_t(part)]->m_id.GetValue(), found);
        QStringList names;
        for (const CContentsDataSet* set : found)
            names << set->GetValue("品名");
        return names;
    }
    // Reads column 0, which is the name column because that definition is pushed first. Comparing
    // this with namesOf tells the dialog's rows apart from the stored sets, whose order can differ
    // after a change.
    static QStringList rowNames(const CDlgStorageContents& dialog)
    {
        QStringList names;
        for (int row = 0; row < dialog.List()->topLevelItemCount(); ++row)
            names << dialog.List()->topLevelItem(row)->text(0);
        return names;
    }
    // Makes the dialog directly, without the command and its slots, so the test owns it. A failed
    // Create is recorded but the dialog is returned all the same.
    std::unique_ptr<CDlgStorageContents> open(int part)
    {
        auto dialog = std::make_unique<CDlgStorageContents>(*document, *parts[std::size_t(part)]);
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }
    // Runs the dialog's command, and `act` in the row editor it opens; fails when none came.
    static ::testing::AssertionResult inRowEditor(const std::function<void()>& command,
                                                  const std::function<void(CDlgRegistStorageContents&)>& act)
    {
        // The answer has to be in place before the command runs, as the command does not return
        // until the modal editor closes. The ASSERT leaves only this lambda, so the act is not run
        // on a window of another type.
        testwait::ModalDialogAnswer answer([act](QWidget* widget) {
            auto* editor = dynamic_cast<CDlgRegistStorageContents*>(widget);
            ASSERT_NE(editor, nullptr) << "not the row editor";
            act(*editor);
        });
        command();
        return answer.Answered();
    }

    LibraryResourcesScope resources;
    std::vector<skPart*> parts;
};

TEST_F(StorageContentsDialogTest, RowsColumnsAndTheRowEditor)
{
    auto dialog = open(0);
    CContentsListCtrl* list = dialog->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(dialog->GetDlgItemText(CDlgStorageContents::IDC_MANAGEMENT_ID), "A-001");
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(1), "数量");
    EXPECT_EQ(list->columnWidth(0), 120);
    EXPECT_EQ(list->columnWidth(1), 100) << "a definition of width 0 shows 100 wide";
    EXPECT_TRUE(list->IsLinkColumn(2));
    EXPECT_FALSE(list->IsLinkColumn(0));
    EXPECT_EQ(rowNames(*dialog), QStringList({"ファイル", "本", "箱"}));

    // Add: values are trimmed, empty ones make no record, an all-empty row makes no set.
    document->SetModifiedFlag(false);
    EXPECT_TRUE(inRowEditor([&] { dialog->OnAdd(); }, [](CDlgRegistStorageContents& editor) {
        QTreeWidget* rows = editor.List();
        // The editor shows one row for each definition: column 0 is the field's name and column 1
        // its value. The link row is left empty here.
        ASSERT_EQ(rows->topLevelItemCount(), 3);
        EXPECT_EQ(rows->topLevelItem(0)->text(0), "品名");
        rows->topLevelItem(0)->setText(1, "  棚  ");
        rows->topLevelItem(1)->setText(1, " 12 ");
        editor.GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
    }));
    EXPECT_EQ(namesOf(0), QStringList({"ファイル", "本", "箱", "棚"}));
    EXPECT_EQ(rowNames(*dialog).last(), "棚");
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(inRowEditor([&] { dialog->OnAdd(); }, [](CDlgRegistStorageContents& editor) {
        editor.GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
    }));
    // Three sets from SetUp and the one just added make four; the editor confirmed with nothing
    // typed in added none.
    EXPECT_EQ(sets().Sets().GetSize(), 4);

    // A number row refuses a value that is no number, and the editor stays open.
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    // Both attempts happen in one editor: OK with "twelve" raises a box and leaves it open, then
    // OK with "-3" is accepted and closes it. A negative number is therefore a valid value.
    EXPECT_TRUE(inRowEditor([&] { dialog->OnChange(); }, [](CDlgRegistStorageContents& editor) {
        editor.List()->topLevelItem(1)->setText(1, "twelve");
        editor.GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
        EXPECT_TRUE(editor.isVisible());
        editor.List()->topLevelItem(1)->setText(1, "-3");
        editor.GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
    }));
    // The one box is the refusal of "twelve"; the two additions before it raised none.
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(namesOf(0), QStringList({"ファイル", "箱", "棚", "本"})) << "the changed set goes to the end";
    EXPECT_EQ(list->topLevelItem(1)->text(1), "-3") << "the row is rewritten in place";

    // Delete asks first (the recorded box answers OK, which is no Yes).
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    dialog->OnDelete();
    EXPECT_EQ(sets().Sets().GetSize(), 4);

    // The hint button opens its help page.
    dialog->GetDlgItemAs<QPushButton>(CDlgStorageContents::IDC_HINT)->click();
    EXPECT_EQ(host.helpPages, QStringList{QStringLiteral("SContentsHint.html")});
}

TEST_F(StorageContentsDialogTest, RowsMoveBetweenTwoPartsDialogs)
{
    auto source = open(0);
    auto target = open(1);
    // Rows 0 and 2 are picked with a gap between them, which shows that the payload follows the
    // selection and not a range. The selection must be made before the payload is built and is
    // used again by RemoveSelectedRows.
    source->List()->topLevelItem(0)->setSelected(true);
    source->List()->topLevelItem(2)->setSelected(true);
    const QByteArray payload = source->List()->BuildDragData();
    // The number of sets is a little-endian 32-bit value at byte 20 of the payload. The damaged
    // payloads in the next test overwrite the same place.
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(payload.constData() + 20), 2u);

    EXPECT_EQ(source->OnDropContents(payload), 0) << "a list's own rows are refused";
    // A move has two halves, which the test drives itself: the target adds the payload's sets and
    // returns how many it took, then the source drops its selected rows. The part IDs of the sets
    // must follow, as namesOf looks them up by part.
    EXPECT_EQ(target->OnDropContents(payload), 2);
    source->RemoveSelectedRows();
    EXPECT_EQ(namesOf(0), QStringList{"本"});
    EXPECT_EQ(namesOf(1), QStringList({"ファイル", "箱"}));
    EXPECT_EQ(rowNames(*source), QStringList{"本"});
    EXPECT_EQ(rowNames(*target), QStringList({"ファイル", "箱"}));
}

TEST_F(StorageContentsDialogTest, DamagedPayloadsAddNothing)
{
    auto source = open(0);
    auto target = open(1);
    for (int row = 0; row < 3; ++row)
        source->List()->topLevelItem(row)->setSelected(true);
    const QByteArray good = source->List()->BuildDragData();
    ContentsDragData::Payload payload;
    // The undamaged payload has to parse first, or the refusals below would prove nothing. It also
    // leaves three sets in the output, so the first damaged case shows that a failed Parse empties
    // what was there before.
    ASSERT_TRUE(ContentsDragData::Parse(good, payload));
    EXPECT_EQ(payload.sets.size(), 3u);
    EXPECT_EQ(payload.listToken, source->List()->Token());

    // Works on a copy of the good bytes and overwrites four of them, so that each case has exactly
    // one wrong field and the good payload stays as it was for the next.
    auto withU32 = [&](int offset, std::uint32_t value) {
        QByteArray bytes = good;
        qToLittleEndian(value, bytes.data() + offset);
        return bytes;
    };
    // The values sit just past what the bytes can hold as well as far beyond it: a count of 4
    // where 3 sets are stored, and a length equal to the whole payload although the header takes
    // up part of it. Counts such as 0xFFFFFFFF must be refused without being believed.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"short header", good.left(ContentsDragData::kHeaderSize - 1)},
        {"cut archive", good.left(good.size() - 3)},
        {"length beyond the bytes", withU32(0, std::uint32_t(good.size()))},
        {"huge count", withU32(20, 0xFFFFFFFFu)},
        {"one set more than stored", withU32(20, 4)},
        {"record count beyond the bytes", withU32(ContentsDragData::kHeaderSize + 16, 0x7FFFFFFF)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ContentsDragData::Parse(c.bytes, payload)) << c.what;
        EXPECT_TRUE(payload.sets.empty()) << c.what;
        // The drop gets the raw bytes and must do its own refusing; it reports 0 sets added.
        EXPECT_EQ(target->OnDropContents(c.bytes), 0) << c.what;
    }
    // The second part began empty and must still be so, and the total of three shows that the
    // source lost nothing either.
    EXPECT_EQ(namesOf(1), QStringList());
    EXPECT_EQ(sets().Sets().GetSize(), 3);
}

TEST_F(StorageContentsDialogTest, TheCommandOpensOneDialogPerPartInTenSlots)
{
    ContentsCommands::Hooks hooks;
    // Clears the selection first, so that the command finds just this one part selected.
    auto select = [&](skPart* part) {
        list().DeselectAll(nullptr);
        part->Select();
    };
    select(parts[0]);
    ContentsCommands::OpenStorageContents(*document, hooks);
    // A reference to the manager's own slots, not a copy: the checks below see dialogs appear and
    // vanish in it.
    auto& dialogs = sets().ContentsDialogs();
    ASSERT_NE(dialogs[0], nullptr);
    EXPECT_EQ(dialogs[0]->GetPartID(), parts[0]->m_id.GetValue());
    ContentsCommands::OpenStorageContents(*document, hooks);
    EXPECT_EQ(dialogs[1], nullptr) << "the part's open dialog comes up instead";

    // Nine more parts, each with its own dialog, fill the slots next to the first part's: 1 + 9 =
    // 10. None of them has contents, which does not keep a dialog from opening.
    for (int k = 0; k < 9; ++k) {
        auto* part = new skPart();
        part->m_layer = document->GetCurrentLayer();
        add(part);
        select(part);
        ContentsCommands::OpenStorageContents(*document, hooks);
    }
    EXPECT_TRUE(boxes.isEmpty());
    // This part has no dialog yet, so it needs an eleventh slot and gets the message instead. A
    // part whose dialog is already open would not run into the limit, as the second call above
    // takes no new slot.
    select(parts[1]);
    ContentsCommands::OpenStorageContents(*document, hooks);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("収納内容ダイアログの最大表示数を超えました。"));

    // Closing frees the slot; reading a contents file closes the rest first, even when the
    // file dialog is then cancelled.
    dialogs[3]->GetDlgItemAs<QPushButton>(platform::ui::IDCANCEL)->click();
    // Qt carries out a deferred deletion only when its event is delivered, and no event loop is
    // running here. Without this line the closed dialog would not yet be deleted when slot 3 is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogs[3], nullptr);
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), nullptr), 1);
    ContentsCommands::Map(*document, hooks);
    // A default answer stands for a cancelled file dialog. The handler is shared by the whole
    // program, so the previous one is put back right after the command.
    const FileDialogHandler previous = FileDialogs::SetHandler([](const FileDialogRequest&) { return FileDialogAnswer{}; });
    document->OnCmdMsg(DocCmd::StorageContentsRead, nullptr);
    FileDialogs::SetHandler(previous);
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), nullptr), CContentsSetManager::kDialogSlots);
    EXPECT_EQ(sets().Sets().GetSize(), 3) << "the cancelled import changed no set";
}

TEST_F(StorageContentsDialogTest, WithoutDefinitionsTheWindowShowsBeforeItsMessage)
{
    // Takes away the definitions that SetUp made, before the command opens its dialog.
    ContentsFields::FreeAll();
    auto& dialogs = sets().ContentsDialogs();
    QStringList told;
    bool shownWhenTold = false;
    // Replaces the fixture's recording handler for a while, because the state of the window has to
    // be read at the moment the message comes; afterwards it would be too late to tell which was
    // first.
    const platform::ui::MessageBoxHandler previous =
        platform::ui::setMessageBoxHandler([&](const platform::ui::MessageBoxRequest& request) {
            told << request.text;
            shownWhenTold = dialogs[0] && dialogs[0]->isVisible();
            return int(platform::ui::IDOK);
        });
    list().DeselectAll(nullptr);
    parts[0]->Select();
    ContentsCommands::OpenStorageContents(*document, {});
    // Delivers pending events while the test's handler is still installed, so that a message put
    // off until the window has shown is caught too. Restore the previous handler only after this.
    QCoreApplication::processEvents();
    platform::ui::setMessageBoxHandler(previous);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("<収納内容フィールドの定義がありません。>"))) << told[0].toStdString();
    EXPECT_TRUE(shownWhenTold) << "the message came before the window showed";
}

TEST(StorageContentsPlacement, DialogPositions)
{
    // A dialog of 200 x 200 in a main window of 1000 x 700. First case: 400 + 101/2 - 200/2 = 350,
    // each half cut on its own. Second: 600 + 200 passes 700, so the top is 600 + 50 - 200 = 450.
    // Third: 850 + 200 passes 1000, so the left is 1000 - 200 - 8 = 792.
    const QRect main(0, 0, 1000, 700);
    const struct
    {
        QRect part;
        QPoint expected;
    } cases[] = {
        {{400, 100, 101, 50}, {350, 100}},  // centred under the part's top (halves rounded towards zero)
        {{400, 600, 100, 50}, {350, 450}},  // would pass the bottom: ends at the part's bottom
        {{900, 100, 100, 50}, {792, 100}},  // would pass the right edge: 8 inside it
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentsCommands::PlaceContentsDialog(c.part, QSize(200, 200), main), c.expected);
    EXPECT_EQ(ContentsCommands::PlaceContentsDialog({900, 0, 50, 10}, QSize(1200, 100), main), QPoint(8, 0))
        << "wider than the main window: 8 inside its left edge";
}

TEST(StorageContentsCells, ShorteningToTheCell)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("0123456789").repeated(3);
    // The widths come from the font's own metrics and not from fixed pixel numbers, so the
    // expectations hold for whatever font Qt picks. At exactly this width ten digits and the dots
    // fit; one pixel short of an eleventh digit the result is the same.
    const int tenAndDots = metrics.horizontalAdvance(QStringLiteral("0123456789..."));
    EXPECT_EQ(CContentsListCtrl::ShortenText(text, metrics, tenAndDots), "0123456789...");
    EXPECT_EQ(CContentsListCtrl::ShortenText(text, metrics, tenAndDots + metrics.horizontalAdvance(u'0') - 1),
              "0123456789...");
    EXPECT_EQ(CContentsListCtrl::ShortenText(text, metrics, 2), "...") << "narrower than the dots";
    EXPECT_EQ(CContentsListCtrl::ShortenText("abc", metrics, 500), "abc");
    // Eight characters of two UTF-16 units each. One pixel less than the full width forces a cut,
    // and what is left before the three dots must have an even number of units, or half a
    // character would remain.
    const QString pair = QString::fromUtf16(u"𠀋𠀋𠀋𠀋𠀋𠀋𠀋𠀋");
    const QString cut = CContentsListCtrl::ShortenText(pair, metrics, metrics.horizontalAdvance(pair) - 1);
    EXPECT_TRUE(cut.endsWith("...") && (cut.size() - 3) % 2 == 0) << "no surrogate pair is split";
}

TEST(StorageContentsLinks, OnlyAddressesAndDocumentsOpen)
{
    QTemporaryDir folder;
    const QString document = QDir(folder.path()).filePath("a.pdf");
    const QString program = QDir(folder.path()).filePath("run.sh");
    for (const QString& name : {document, program}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The owner may execute this file, unlike a.pdf; apart from that both exist and hold the same
    // single byte.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Plain names are looked up in the folder passed to OpenLink, so "a.pdf" opens just as its
    // full path does. A file that does not exist, the folder itself, a web address without a host
    // and a blank value open nothing.
    const struct
    {
        QString value;
        bool opens;
    } cases[] = {
        {"https://example.com/a?b=1", true}, {"http://example.com", true},   {"mailto:a@example.com", true},
        {"javascript:alert(1)", false},      {"file:///bin/sh", false},      {"http://", false},
        {"a.pdf", true},                     {document, true},              {"run.sh", false},
        {"missing.pdf", false},              {folder.path(), false},         {"  ", false},
    };
    std::vector<QUrl> opened;
    // Records the address and reports success without opening anything. Together with the starter
    // below, which fails the test when called, it keeps the links from reaching the desktop.
    ShellLauncher::SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    ShellLauncher::SetProgramStarter([](const QString&, const QStringList&) {
        ADD_FAILURE() << "no program is started";
        return false;
    });
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(ContentsLinks::OpenLink(c.value, folder.path()), c.opens) << c.value.toStdString();
        // The return value alone is not enough: an accepted link must reach the opener exactly
        // once, and a refused one not at all.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.value.toStdString();
    }
    // The opener holds a reference to the local vector, so it must be gone before this function
    // returns. The loop uses only EXPECT, which does not leave early and skip this line.
    ShellLauncher::Reset();
}

} // namespace
