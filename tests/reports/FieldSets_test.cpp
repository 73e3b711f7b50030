/*
 * Checks the field-set dialog and the INI file behind it by pressing the dialog's real buttons and
 * then reading back its lists, its results and the file. A fresh temporary folder per test means
 * no file exists until a test writes one or OK does. Message boxes go to a handler that records
 * their texts in `messages`, so refusals and questions are checked without a user. The name dialog
 * opens on top of the field-set dialog and is answered by ClickNaming, whose answer has to be in
 * place before the click. Damaged input is tested without the dialog, by writing the file and
 * calling ReadFieldSets.
 */
#include "elements/ResourceDialogTest.h"
#include "platform/ini/ProfileFile.h"
#include "reports/TableTestSupport.h"
#include "reports/fieldsets/FieldSets.h"
#include "reports/fieldsets/skFieldSetDialog.h"
#include "reports/fieldsets/skFieldSetNameDialog.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString FieldText(const char* utf8) { return QString::fromUtf8(utf8); }

class FieldSetsTest : public elementtest::ResourceDialogTest
{
protected:
    // Questions are answered Yes.
    void SetUp() override
    {
        ResourceDialogTest::SetUp();
        if (!source)
            return;
        // The low four bits of the type hold the button set; the mask drops the icon and
        // default-button flags, which would otherwise make the comparison with MB_YESNO fail. Any
        // other button set is answered OK.
        platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            messages << request.text;
            return int((request.type & 0xF) == platform::ui::MB_YESNO ? platform::ui::IDYES : platform::ui::IDOK);
        });
    }
    QString FilePath() const { return fieldsets::FieldSetFilePath(m_folder.path()); }
    // The bytes are written unconverted, and opening with WriteOnly truncates, so each call
    // replaces the former contents. A failed ASSERT_TRUE leaves this helper only; the calling test
    // goes on.
    void WriteFile(const QByteArray& text)
    {
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Keeps the row order, so a comparison with the result checks the order of the entries as well
    // as their texts.
    static QStringList Texts(const QListWidget* list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    // Removed with its contents when the fixture is destroyed. GoogleTest builds a new fixture for
    // each test, so no set registered in one test is seen by the next.
    QTemporaryDir m_folder;
};

// Clicks the button of the field-set dialog that opens the name dialog, and answers that with
// `name` (OK; Cancel where the name is refused and the dialog stays).
::testing::AssertionResult ClickNaming(skFieldSetDialog& sets, unsigned button, const QString& name)
{
    // Set up before the click below, because that click does not return until the name dialog has
    // been closed.
    testwait::ModalDialogAnswer answer([name](QWidget* widget) {
        auto* dialog = qobject_cast<CDialog*>(widget);
        // ASSERT_TRUE returns from the lambda on a mismatch, so a null from qobject_cast is not
        // used by the lines that follow.
        ASSERT_TRUE(dialog && dialog->GetTemplateId() == skFieldSetNameDialog::IDD) << "not the name dialog";
        dialog->GetDlgItemAs<QLineEdit>(skFieldSetNameDialog::IDC_NAME)->setText(name);
        dialog->GetDlgItemAs<QAbstractButton>(1)->click();
        // Still visible after OK means that the name was refused. Cancel then ends the dialog;
        // without it the click that opened it would not return.
        if (dialog->isVisible())
            dialog->GetDlgItemAs<QAbstractButton>(2)->click();
    });
    sets.GetDlgItemAs<QAbstractButton>(button)->click();
    return answer.Answered();
}

} // namespace

TEST_F(FieldSetsTest, FirstRunOffersThePresetsAndOkWritesThemWithTheLastUsedSet)
{
    // Table kind 0, whose sets are stored under [Table0]. The file does not exist yet, so the sets
    // listed below come from the program itself.
    skFieldSetDialog dialog(0, FilePath());
    ASSERT_TRUE(dialog.Create());
    auto* sets = dialog.GetDlgItemAs<QListWidget>(skFieldSetDialog::IDC_SETS);
    EXPECT_EQ(Texts(sets), (QStringList{FieldText("ヴォルネ用フィールドセット"), FieldText("標準のフロア別パーツ集計表")}));
    // Button 1 is OK. It stays disabled as long as no set has been picked and the list of chosen
    // fields is empty.
    EXPECT_FALSE(dialog.GetDlgItem(1)->isEnabled());

    // Selecting a set is enough to load it: its eight fields move to the chosen list, and only the
    // empty column remains on offer.
    sets->setCurrentRow(1);
    EXPECT_EQ(Texts(dialog.GetDlgItemAs<QListWidget>(skFieldSetDialog::IDC_CHOSEN)),
              (QStringList{FieldText("床名称１"), FieldText("床名称２"), FieldText("メーカー"), FieldText("品名"), FieldText("品番"), FieldText("単価"), FieldText("数量"), FieldText("金額")}));
    EXPECT_EQ(Texts(dialog.GetDlgItemAs<QListWidget>(skFieldSetDialog::IDC_FIELDS)), QStringList{FieldText("（空）")});
    // The fixed sets can be neither renamed nor deleted.
    EXPECT_FALSE(dialog.GetDlgItem(skFieldSetDialog::IDC_RENAME)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(skFieldSetDialog::IDC_DELETE)->isEnabled());
    dialog.GetDlgItemAs<QAbstractButton>(1)->click();
    // Fields are numbered by their place in the kind's full list, so the eight names above give 0
    // to 7. The empty column follows as 8.
    EXPECT_EQ(dialog.m_fields, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(dialog.m_total);

    const platform::ini::ProfileFile file(FilePath());
    // Three sets are stored: the two presets and the set saved as last used.
    EXPECT_EQ(file.readString(u"Table0", u"Number"), QStringLiteral("3"));
    // The names of the table kinds are written too, including that of kind 1, although this dialog
    // worked on kind 0.
    EXPECT_EQ(file.readString(u"TableKind", u"Name1"), FieldText("ゾーン別パーツ集計表"));
    const FieldSetMap read = fieldsets::ReadFieldSets(FilePath(), 0);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read.find(FieldText("前回使用したフィールドセット"))->second.fields, dialog.m_fields);
    EXPECT_EQ(read.find(FieldText("ヴォルネ用フィールドセット"))->second.fields.size(), 31u);

    // Python's INI reader takes the file as well (in the ANSI code page).
    QProcess python;
    // ConfigParser is strict by default, so a repeated section or key would raise an error and
    // give a non-zero exit code. A file it cannot open is skipped by read() and then fails at the
    // lookup, with the same effect.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\nc=configparser.ConfigParser()\n"
                                 "c.read(sys.argv[1],encoding='cp932')\nprint(c['Table0FieldSet1']['ID7'])"),
                  FilePath()});
    ASSERT_TRUE(testwait::Ends(python));
    // QProcess gives a meaningful exit code only after a normal exit, hence the check of the
    // status first.
    EXPECT_EQ(python.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("7"));
}

TEST_F(FieldSetsTest, FieldsMoveBetweenTheListsInIndexOrderAndTheEmptyColumnStaysAvailable)
{
    skFieldSetDialog dialog(0, FilePath());
    ASSERT_TRUE(dialog.Create());
    auto* fields = dialog.GetDlgItemAs<QListWidget>(skFieldSetDialog::IDC_FIELDS);
    auto* chosen = dialog.GetDlgItemAs<QListWidget>(skFieldSetDialog::IDC_CHOSEN);
    auto click = [&](unsigned id) { dialog.GetDlgItemAs<QAbstractButton>(id)->click(); };
    // Rows shift up as fields leave. Of nine rows, 品名 is row 3; メーカー before it is still row 2;
    // with both gone the empty column has moved from row 8 to row 6, and it stays there however
    // often it is added.
    for (const int row : {3, 2, 6, 6}) { // 品名, メーカー, then （空） twice
        fields->setCurrentRow(row);
        click(skFieldSetDialog::IDC_ADD);
    }
    // The chosen list keeps the order of adding, while the other list keeps the order of the field
    // numbers.
    EXPECT_EQ(Texts(chosen), (QStringList{FieldText("品名"), FieldText("メーカー"), FieldText("（空）"), FieldText("（空）")}));
    EXPECT_EQ(Texts(fields).last(), FieldText("（空）"));

    chosen->setCurrentRow(0);
    EXPECT_FALSE(dialog.GetDlgItem(skFieldSetDialog::IDC_UP)->isEnabled());
    click(skFieldSetDialog::IDC_DOWN);
    EXPECT_EQ(Texts(chosen).mid(0, 2), (QStringList{FieldText("メーカー"), FieldText("品名")}));
    // The selection travels with the moved field, so the Remove below takes 品名 and not the field
    // that changed places with it.
    EXPECT_EQ(chosen->currentRow(), 1);
    click(skFieldSetDialog::IDC_REMOVE); // 品名 back between 床名称２ and 品番
    EXPECT_EQ(Texts(fields), (QStringList{FieldText("床名称１"), FieldText("床名称２"), FieldText("品名"), FieldText("品番"), FieldText("単価"), FieldText("数量"),
                                          FieldText("金額"), FieldText("（空）")}));
    // Row 1 is selected again, but it now holds the first empty column, which moved up when 品名
    // left.
    EXPECT_EQ(chosen->currentRow(), 1);

    dialog.CheckDlgButton(skFieldSetDialog::IDC_TOTAL, 0);
    click(1);
    // メーカー is field 2, and each of the two empty columns is stored as an 8 of its own.
    EXPECT_EQ(dialog.m_fields, (std::vector<int>{2, 8, 8}));
    EXPECT_FALSE(dialog.m_total);
}

TEST_F(FieldSetsTest, RegisteringRenamingAndDeletingUserSets)
{
    skFieldSetDialog dialog(1, FilePath());
    ASSERT_TRUE(dialog.Create());
    auto* sets = dialog.GetDlgItemAs<QListWidget>(skFieldSetDialog::IDC_SETS);
    auto* fields = dialog.GetDlgItemAs<QListWidget>(skFieldSetDialog::IDC_FIELDS);
    auto click = [&](unsigned id) { dialog.GetDlgItemAs<QAbstractButton>(id)->click(); };
    // The sets registered first hold one field each. A second field is added before 私の is
    // registered again, so a size of 2 later shows that the set was really replaced.
    fields->setCurrentRow(0);
    click(skFieldSetDialog::IDC_ADD);

    EXPECT_TRUE(ClickNaming(dialog, skFieldSetDialog::IDC_REGISTER, FieldText("標準のゾーン別パーツ集計表"))); // a fixed name is refused
    EXPECT_EQ(messages, QStringList{FieldText("この名前で登録することはできません")});
    EXPECT_EQ(sets->count(), 2);

    EXPECT_TRUE(ClickNaming(dialog, skFieldSetDialog::IDC_REGISTER, FieldText("私の")));
    EXPECT_TRUE(ClickNaming(dialog, skFieldSetDialog::IDC_REGISTER, FieldText("別の")));
    // Two fixed sets and two user sets; the refused name added nothing.
    ASSERT_EQ(sets->count(), 4);

    // Registering again under a user set's name replaces it after the question.
    fields->setCurrentRow(0);
    click(skFieldSetDialog::IDC_ADD);
    EXPECT_TRUE(ClickNaming(dialog, skFieldSetDialog::IDC_REGISTER, FieldText("私の")));
    EXPECT_EQ(messages.last(), FieldText("すでに登録されている名前です。\r\n上書きしますか"));
    EXPECT_EQ(sets->findItems(FieldText("私の"), Qt::MatchExactly).size(), 1);
    EXPECT_EQ(dialog.Sets().find(FieldText("私の"))->second.fields.size(), 2u);

    // Renaming onto another set's name is refused; onto a new name moves the set.
    sets->setCurrentItem(sets->findItems(FieldText("私の"), Qt::MatchExactly).front());
    ASSERT_TRUE(dialog.GetDlgItem(skFieldSetDialog::IDC_RENAME)->isEnabled());
    // Emptied so that the comparison below sees the refusal alone and not the earlier messages.
    messages.clear();
    EXPECT_TRUE(ClickNaming(dialog, skFieldSetDialog::IDC_RENAME, FieldText("別の")));
    EXPECT_EQ(messages, QStringList{FieldText("この名前で登録することはできません")});
    EXPECT_TRUE(dialog.HasSet(FieldText("私の")));
    EXPECT_TRUE(ClickNaming(dialog, skFieldSetDialog::IDC_RENAME, FieldText("新しい")));
    EXPECT_FALSE(dialog.HasSet(FieldText("私の")));
    EXPECT_EQ(dialog.Sets().find(FieldText("新しい"))->second.fields.size(), 2u);
    // The renamed set stays selected, which is why the Delete below needs no new selection.
    EXPECT_EQ(sets->currentItem()->text(), FieldText("新しい"));

    click(skFieldSetDialog::IDC_DELETE);
    EXPECT_FALSE(dialog.HasSet(FieldText("新しい")));
    EXPECT_EQ(sets->count(), 3);
}

TEST_F(FieldSetsTest, HostileFileLinesAreDroppedOrBounded)
{
    struct Case
    {
        const char* lines; // [Table0FieldSet0]
        std::vector<int> fields;
        bool total;
    };
    // A flag counts as set only when written TRUE, so the lower-case "true" reads as false. The
    // third section holds three keys (Number, TotalFlag0 and ID0), so its huge count is cut to
    // three fields, and the missing ID1 and ID2 read as 0. A negative count gives a set without
    // fields, which is still listed.
    const Case cases[] = {
        {"Number=3\nTotalFlag0=TRUE\nID0=2\nID1=12\nID2=7\n", {2, 7}, true},     // past the kind's list
        {"Number=2\nTotalFlag0=true\nID0=-1\nID1=x\n", {0}, false},               // negative; not a number reads 0
        {"Number=999999999\nTotalFlag0=FALSE\nID0=8\n", {8, 0, 0}, false},        // a count beyond the keys held
        {"Number=-4\nTotalFlag0=TRUE\n", {}, true},
    };
    for (const Case& c : cases) {
        WriteFile(QByteArray("[Table0]\nNumber=1\nName0=mine\n[Table0FieldSet0]\n") + c.lines);
        const FieldSetMap sets = fieldsets::ReadFieldSets(FilePath(), 0);
        ASSERT_EQ(sets.count(QStringLiteral("mine")), 1u) << c.lines;
        EXPECT_EQ(sets.find(QStringLiteral("mine"))->second.fields, c.fields) << c.lines;
        EXPECT_EQ(sets.find(QStringLiteral("mine"))->second.total, c.total) << c.lines;
        // The second preset joins a file that lacks it; the standard set does not.
        EXPECT_EQ(sets.size(), 2u);
    }
}

TEST_F(FieldSetsTest, AWriteThatFailsIsReported)
{
    // The name has to match the one FieldSetFilePath gives; under another name the folder would
    // not be in the way and the write would succeed.
    QDir(m_folder.path()).mkdir(QStringLiteral("FLDSET.INI")); // a folder where the file should be
    skFieldSetDialog dialog(0, FilePath());
    ASSERT_TRUE(dialog.Create());
    // A set is selected first because OK is disabled without chosen fields.
    dialog.GetDlgItemAs<QListWidget>(skFieldSetDialog::IDC_SETS)->setCurrentRow(0);
    dialog.GetDlgItemAs<QAbstractButton>(1)->click();
    // Asserted rather than expected, since front() below needs an entry.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(FilePath()));
}
