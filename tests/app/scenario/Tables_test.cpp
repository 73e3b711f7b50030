// The tables through the running program: a desk placed from the parts palette, the parts
// tally opened from the Tools menu's command, and the table saved through the
// window's CSV command; Python's csv module reads the file back.
#include "ScenarioProgram.h"

#include "reports/table/skTable.h"
#include "reports/window/skTableChild.h"
#include "reports/window/skTableFrame.h"
#include "uikit/CTSFileDialog.h"
#include "support/WindowWait.h"
#include "support/Waits.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sent twice in the first test: the first command opens the tally window, the second closes it
// again.
constexpr unsigned ID_PARTS_TALLY = 32949;

// Finds a table window by type, exact title and visibility. A window that is hidden but not yet
// deleted counts as closed, so the closing checks need not wait for its deletion.
skTableFrame* TableWindow(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<skTableFrame*>(widget); frame && frame->isVisible() && frame->windowTitle() == title)
            return frame;
    return nullptr;
}

// Decodes the file as cp932 and prints its rows as JSON, so the tests compare cells and not
// quoting or line ends. ensure_ascii=False keeps Japanese text readable in that output. A file
// Python cannot open or decode leaves the output empty, and the comparisons then fail.
QString ReadCsv(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv,sys,json\n"
                                 "rows=list(csv.reader(open(sys.argv[1],encoding='cp932',newline='')))\n"
                                 "sys.stdout.buffer.write(json.dumps(rows,ensure_ascii=False).encode())"),
                  path});
    EXPECT_TRUE(testwait::Ends(python));
    return QString::fromUtf8(python.readAllStandardOutput());
}

} // namespace

TEST(Tables, ThePartsTallyOpensFromTheMenuAndSavesAsCsv)
{
    // Declared before the program, so that the folders outlive it when both are destroyed.
    scenario::Profile profile;
    scenario::Program program(profile, {}, true);
    ASSERT_TRUE(program.Started());
    // The name "." matches a file path with a dot in it, which takes the first such thumbnail of
    // the folder.
    ASSERT_TRUE(program.PickThumbnail(PaletteId::Part, QStringLiteral(u"デスク"), QStringLiteral(".")));
    const skPoint at{2000, 2000};
    program.MoveTo(at);
    program.Click(at);
    program.Key(Qt::Key_Escape);

    program.Command(ID_PARTS_TALLY);
    skTableFrame* window = TableWindow(QStringLiteral("パーツ集計表"));
    ASSERT_TRUE(window) << "the parts tally did not open";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWindowWaitMs));
    skTable* table = window->GetView()->GetTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Rows(), 3) << "heading, the desk's line, total";

    const QString path = profile.Path(QStringLiteral("tally.csv"));
    // Answers the save dialog with the path. The lambda refers to local variables, so the previous
    // handler is put back right after the save.
    const FileDialogHandler previous = FileDialogs::SetHandler([&](const FileDialogRequest& request) {
        EXPECT_TRUE(request.save);
        return FileDialogAnswer{true, path, false};
    });
    window->OnSaveCsv();
    FileDialogs::SetHandler(previous);
    const QString rows = ReadCsv(path);
    // The closing ", [" demands a second row after the headings.
    EXPECT_TRUE(rows.startsWith(QStringLiteral("[[\"メーカー\", \"品名\", \"品番\", \"単価\", \"数量\", \"金額\"], ["))) << rows.toStdString();
    // The csv module reads cells as text, so the quotes make this match a whole cell: "1" passes,
    // "10" does not.
    EXPECT_TRUE(rows.contains(QStringLiteral("\"1\""))) << rows.toStdString();

    program.Command(ID_PARTS_TALLY);
    EXPECT_FALSE(TableWindow(QStringLiteral("パーツ集計表"))) << "the command closes its open window";
}

TEST(Tables, TheTableWindowCommandOpensAnEmptyTableWindowAndClosesIt)
{
    constexpr unsigned ID_TABLE_WINDOW = 32974;
    scenario::Profile profile;
    scenario::Program program(profile, {}, true);
    ASSERT_TRUE(program.Started());
    program.Command(ID_TABLE_WINDOW);
    skTableFrame* window = TableWindow(QStringLiteral("表ウィンドウ"));
    ASSERT_TRUE(window) << "the table window did not open";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWindowWaitMs));
    // Holds both for a window without a view and for a view without a table.
    EXPECT_FALSE(window->GetView() && window->GetView()->GetTable());
    program.Command(ID_TABLE_WINDOW);
    EXPECT_FALSE(TableWindow(QStringLiteral("表ウィンドウ"))) << "the command closes its open window";
}
