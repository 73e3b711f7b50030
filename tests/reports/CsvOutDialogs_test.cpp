// The table's CSV save worked through its dialogs as the user works them: 詳細設定 in the save
// dialog chooses how the file begins, and the file written with each choice reads back so.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"

#include "app/settings/AppSettings.h"
#include "platform/ui/MessageBox.h"
#include "reports/TableTestSupport.h"
#include "reports/window/CCsvOutDetailDialog.h"
#include "reports/window/TableCsvSave.h"
#include "uikit/CTSFileDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

namespace {

// Replaces the file dialog and the message box with handlers, so a save runs through without a
// user. During SaveTableCsv the file handler builds the dialog's extra panel, lets the test's work
// function operate it and then answers with the chosen path. Message texts are collected for the
// test to compare.
class CsvOutDialogsTest : public doctest::DocumentTest
{
protected:
    void SetUp() override
    {
        if (!resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
        previousDialogs = FileDialogs::SetHandler([this](const FileDialogRequest& request) {
            QWidget host;
            platform::ui::DialogLayout panel;
            if (FileDialogs::BuildPanel(request.panel, host, panel) && work)
                work(panel);
            FileDialogAnswer answer;
            // An empty path stands for a user who cancelled the save dialog.
            answer.ok = !chosen.isEmpty();
            answer.path = chosen;
            return answer;
        });
        previousBox = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            // Recorded and answered with OK at once, so no box blocks the test.
            messages << request.text;
            return int(platform::ui::IDOK);
        });
    }
    void TearDown() override
    {
        // Tear-down also runs after a skipped set-up; the handler is then still empty and there is
        // nothing to put back.
        if (!previousDialogs)
            return;
        FileDialogs::SetHandler(previousDialogs);
        platform::ui::setMessageBoxHandler(previousBox);
    }

    // The detail dialog opened from the panel's button: `act` works it while it is open.
    void WorkDetails(const platform::ui::DialogLayout& panel, std::function<void(CCsvOutDetailDialog&)> act)
    {
        // Queued before the click, because click() does not return until the modal detail dialog
        // closes. The timer fires inside that dialog's own event loop, when it is the active modal
        // widget.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<CCsvOutDetailDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        auto* button = panel.control<QAbstractButton>(1352);
        ASSERT_NE(button, nullptr) << "the save dialog has no 詳細設定";
        button->click();
    }
    // Picks a header choice, enters the path only for the file choice, and presses OK, which is
    // button 1.
    static void Choose(CCsvOutDetailDialog& dialog, unsigned radio, const QString& path = {})
    {
        dialog.GetDlgItemAs<QAbstractButton>(radio)->click();
        if (radio == CCsvOutDetailDialog::IDC_FILE)
            dialog.GetDlgItemAs<QLineEdit>(CCsvOutDetailDialog::IDC_PATH)->setText(path);
        dialog.GetDlgItemAs<QAbstractButton>(1)->click();
    }
    QByteArray Saved()
    {
        QFile file(chosen);
        // The marker keeps a file that was never written apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    doctest::LibraryResourcesScope resources;
    FileDialogHandler previousDialogs;
    platform::ui::MessageBoxHandler previousBox;
    std::function<void(const platform::ui::DialogLayout&)> work;
    QString chosen;
    QStringList messages;
    AppSettings settings;
};

TEST_F(CsvOutDialogsTest, EachHeaderChoiceOfTheDetailsShapesTheSavedFile)
{
    QFile header(path("head.txt"));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write("No,Name\r\n");
    header.close();
    const auto table = tabletest::MakeTable({{QStringLiteral("H")}, {QStringLiteral("A")}}, 1, 0);
    chosen = path("out.csv");
    // The same table is saved three ways: without its header row H, with it, and with the header
    // file's bytes in its place. The table's cells are quoted, while the header file is copied as
    // it stands.
    const struct
    {
        unsigned radio;
        int mode;
        QByteArray bytes;
    } cases[] = {
        {CCsvOutDetailDialog::IDC_NONE, 0, "\"A\"\r\n"},
        {CCsvOutDetailDialog::IDC_STANDARD, 1, "\"H\"\r\n\"A\"\r\n"},
        {CCsvOutDetailDialog::IDC_FILE, 2, "No,Name\r\n\"A\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        work = [&](const platform::ui::DialogLayout& panel) {
            WorkDetails(panel, [&](CCsvOutDetailDialog& dialog) { Choose(dialog, c.radio, header.fileName()); });
        };
        ASSERT_TRUE(SaveTableCsv(*table, nullptr, settings));
        // The choice must also reach the document's defaults, not just the file.
        EXPECT_EQ(document->State().defaults.m_nCSVHeader, c.mode);
        EXPECT_EQ(Saved(), c.bytes);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(CsvOutDialogsTest, AHeaderFileThatCannotBeReadKeepsTheDetailsOpen)
{
    const auto table = tabletest::MakeTable({{QStringLiteral("H")}, {QStringLiteral("A")}}, 1, 0);
    const QString missing = path("none.txt");
    bool stayedOpen = false;
    work = [&](const platform::ui::DialogLayout& panel) {
        WorkDetails(panel, [&](CCsvOutDetailDialog& dialog) {
            // Pressed twice, first with no path and then with one that does not exist. The second
            // attempt is possible only because the first left the dialog open.
            Choose(dialog, CCsvOutDetailDialog::IDC_FILE, QString());
            Choose(dialog, CCsvOutDetailDialog::IDC_FILE, missing);
            // Noted here because the cancel below closes the dialog before SaveTableCsv returns.
            stayedOpen = dialog.isVisible();
            dialog.GetDlgItemAs<QAbstractButton>(2)->click(); // キャンセル
        });
    };
    EXPECT_FALSE(SaveTableCsv(*table, nullptr, settings)) << "no file was chosen";
    EXPECT_TRUE(stayedOpen);
    // Must stop the test on failure, since both messages are indexed below.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QStringLiteral("ヘッダファイルを指定してください。"));
    EXPECT_TRUE(messages[1].contains(missing)) << messages[1].toStdString();
    EXPECT_EQ(document->State().defaults.m_nCSVHeader, 1) << "cancel changes nothing";
}

} // namespace
