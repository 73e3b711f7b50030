// The generator refuses faulty scripts with the file, the line and the fault, and fails the build.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs the resource generator as a separate Python process on small scripts in a temporary
// directory, then checks its exit code, its error text and the C++ source it writes. Most tests go
// through generate(), which collects the three in a GenResult. Two start the process themselves
// because they need other arguments: one leaves the locale out, the other names the function to
// generate. The path of the generator, RESGEN, has to be defined by the build.
struct GenResult {
    // The default is neither 0 nor 1, the two codes the tests expect.
    int exitCode = -1;
    QString errors;
    // Stays empty when the generator wrote no file.
    QByteArray output;
};

// Writes `script` (and a one-line locale file) and runs the generator on them.
GenResult generate(const QTemporaryDir& dir, const QByteArray& script)
{
    // The file is closed when the lambda returns, so its bytes are on disk before the generator
    // starts to read.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("script.txt", script);
    write("locale.txt", "locale 1041\n");
    QProcess p;
    p.start("/usr/bin/python3", {RESGEN, "--output", dir.filePath("out.cpp"), dir.filePath("locale.txt"),
                                 dir.filePath("script.txt")});
    // ASSERT_TRUE returns without a value and would not compile here, because this function
    // returns a GenResult.
    EXPECT_TRUE(p.waitForFinished(30000));
    GenResult r{p.exitCode(), QString::fromUtf8(p.readAllStandardError()), {}};
    QFile out(dir.filePath("out.cpp"));
    // A missing file is no failure at this point, since refused scripts are expected to leave
    // none.
    if (out.open(QIODevice::ReadOnly))
        r.output = out.readAll();
    return r;
}

// One faulty script with the place and the fault the generator must report. The name only labels
// failures, the line counts from 1, and the message is a fragment searched for in the error
// output.
struct BadScript {
    const char* name;
    const char* script;
    int line;
    const char* message;
};

const BadScript badScripts[] = {
    {"duplicate string", "1 \"a\"\n2 \"b\"\n1 \"c\"\n", 3, "string 1 is already defined at"},
    {"bad escape", "1 \"a\\qb\"\n", 1, "unknown escape"},
    {"unterminated text", "1 \"abc\n", 1, "unterminated text"},
    {"number out of range", "70000 \"a\"\n", 1, "out of range"},
    {"unknown statement", "bitmaps 5 \"x.bmp\"\n", 1, "unknown statement"},
    {"duplicate menu", "menu 5\n  item 1 \"a\"\nmenu 5\n  item 2 \"b\"\n", 3, "menu 5 is already defined"},
    {"item under an item", "menu 5\n  item 1 \"a\"\n    item 2 \"b\"\n", 3, "indented deeper"},
    {"popup two levels down", "menu 5\n  popup \"p\"\n      item 2 \"b\"\n", 3, "indented deeper"},
    {"odd indent", "menu 5\n  popup \"p\"\n   item 2 \"b\"\n", 3, "two spaces a level"},
    {"empty popup", "menu 5\n  popup \"p\"\n  item 2 \"b\"\n", 2, "popup has no entries"},
    {"empty popup at the end", "menu 5\n  item 2 \"b\"\n  popup \"p\"\n", 3, "popup has no entries"},
    {"empty menu", "menu 5\n", 1, "has no entries"},
    {"unknown menu flag", "menu 5\n  item 1 \"a\" ticked\n", 2, "unknown menu flag"},
    {"item without command", "menu 5\n  item \"a\"\n", 2, "expected command number"},
    {"accelerator unknown key", "accelerators 5\n  Ctrl+Foo 100\n", 2, "malformed key 'Ctrl+Foo'"},
    {"accelerator unknown modifier", "accelerators 5\n  Meta+A 100\n", 2, "malformed key"},
    {"accelerator modifier twice", "accelerators 5\n  Ctrl+Ctrl+A 100\n", 2, "malformed key"},
    {"accelerator bound twice", "accelerators 5\n  Ctrl+A 100\n  Ctrl+A 101\n", 3, "already bound at line 2"},
    {"accelerator without command", "accelerators 5\n  Ctrl+A\n", 2, "expected command number"},
    {"dialog zero width", "dialog 100 \"x\" size 0 10\n", 1, "width 0 is out of range"},
    {"dialog without size", "dialog 100 \"x\"\n", 1, "expected size"},
    {"duplicate dialog", "dialog 100 size 5 5\ndialog 100 size 6 6\n", 2, "dialog 100 is already defined"},
    {"unknown control kind", "dialog 100 size 50 50\n  Slidr 1000 at 1 1 10 10\n", 2, "unknown control kind 'Slidr'"},
    {"custom without class", "dialog 100 size 50 50\n  Custom 1000 at 1 1 10 10\n", 2, "names its class"},
    {"negative control size", "dialog 100 size 50 50\n  Edit 1000 at 1 1 -5 10\n", 2, "out of range"},
    {"duplicate control", "dialog 100 size 50 50\n  Edit 1000 at 1 1 5 5\n  Edit 1000 at 1 9 5 5\n", 3,
     "control 1000 is already in dialog 100"},
    {"unknown style", "dialog 100 size 50 50\n  Edit 1000 at 1 1 5 5 style Bordr\n", 2, "unknown style 'Bordr'"},
    {"bad font size", "dialog 100 size 50 50 font 0 \"Face\"\n", 1, "font size 0 is out of range"},
    {"toolbar bad entry", "toolbar 5 size 16 16\n  buton 3\n", 2, "unknown tool bar entry"},
    {"cursor without hotspot", "cursor 5 \"c.cur\"\n", 1, "needs hotspot"},
    {"missing picture", "bitmap 5 \"nothing.bmp\"\n", 1, "not found"},
    {"malformed version", "fileversion 3.0.2\n", 1, "malformed version"},
    {"tab indent", "menu 5\n\titem 1 \"a\"\n", 2, "spaces, not tabs"},
};

}  // namespace

TEST(ResGen, RefusesFaultyScriptsNamingFileAndLine)
{
    for (const BadScript& c : badScripts) {
        // Every case gets a fresh directory, so an out.cpp from one case cannot upset the check
        // for its absence in the next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const GenResult r = generate(dir, c.script);
        // An uncaught Python exception also ends with exit code 1, so only the place and message
        // checks below tell a proper refusal from a crash.
        EXPECT_EQ(r.exitCode, 1) << c.name;
        const QString where = dir.filePath("script.txt") + ":" + QString::number(c.line) + ":";
        EXPECT_TRUE(r.errors.contains(where)) << c.name << ": " << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QString::fromUtf8(c.message))) << c.name << ": " << r.errors.toStdString();
        // A refused script must not leave even a partial source file behind.
        EXPECT_FALSE(QFile::exists(dir.filePath("out.cpp"))) << c.name;
    }
}

TEST(ResGen, RefusesTextThatIsNotUtf8)
{
    QTemporaryDir dir;
    const GenResult r = generate(dir, "1 \"ok\"\n2 \"\x82\xa0\"\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(dir.filePath("script.txt") + ":2: text is not UTF-8")) << r.errors.toStdString();
}

TEST(ResGen, RefusesAScriptWithoutLocale)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("only.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1 \"a\"\n");
    // Closing flushes Qt's write buffer; without it the generator could find the file still empty.
    f.close();
    QProcess p;
    // generate() is of no use here because it always adds a locale file.
    p.start("/usr/bin/python3", {RESGEN, "--output", dir.filePath("out.cpp"), f.fileName()});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("no locale given"));
}

TEST(ResGen, AcceptsEveryStatementAndEscapesTexts)
{
    QTemporaryDir dir;
    // The script names this file without a directory, so it is placed beside the script. Its three
    // bytes are no real cursor, yet the run must succeed with them.
    QFile cur(dir.filePath("c.cur"));
    ASSERT_TRUE(cur.open(QIODevice::WriteOnly));
    cur.write("CUR");
    cur.close();
    const GenResult r = generate(dir,
                           "7 \"a\\\\b\\\"c\\r\\n?" "?=\"  # a comment\n"
                           "menu 5\n  popup \"&File\"\n    item 10 \"&Open\\tCtrl+O\" checked\n    separator\n"
                           "accelerators 5\n  Ctrl+Plus 10\n  Shift+F12 11\n"
                           "dialog 9 \"Cap\" size 10 20 at 1 2 font 8 \"MS Shell Dlg\" child style ~DsControl\n"
                           "  Custom:MyGrid 100 \"t\" at 0 0 5 5 style ~TabStop|0x4 exstyle ExClientEdge\n"
                           "toolbar 3 size 16 15\n  button 10\n  separator\n"
                           "cursor 4 \"c.cur\" hotspot 3 4\n"
                           "fileversion 1.2.3.4\nvalue ProductName \"P\"\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    // Carriage return and line feed come out as the octal escapes \015 and \012, and each question
    // mark as \?, so the generated source cannot form a trigraph either. The comment after the
    // text is dropped.
    EXPECT_TRUE(r.output.contains(R"({7, "a\\b\"c\015\012\?\?="})")) << r.output.toStdString();
    // Either spelling will do, as 0 | MenuChecked and MenuChecked have the same value.
    EXPECT_TRUE(r.output.contains("{1, 0 | MenuChecked, 10,") || r.output.contains("{1, MenuChecked, 10,"));
    EXPECT_TRUE(r.output.contains("{Qt::Key_Plus, Qt::ControlModifier, 10}"));
    EXPECT_TRUE(r.output.contains("{Qt::Key_F12, Qt::ShiftModifier, 11}"));
    // The class is the part after the colon in Custom:MyGrid. In the style, ~TabStop leaves that
    // bit out and 0x4 is passed on as a number beside Child and Visible.
    EXPECT_TRUE(r.output.contains("\"MyGrid\", 100, \"t\", 0, 0, 5, 5, style::Child | style::Visible | 0x4, style::ExClientEdge}"))
        << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("return 1041;"));
}

// A module's own resources: one function returns them, and nothing is exported.
TEST(ResGen, AModulesOwnRecordsAreReturnedByTheNamedFunction)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("own.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Here locale and strings share one file, so a separate locale file is not required.
    f.write("locale 1041\n1 \"a\"\n");
    f.close();
    QProcess p;
    p.start("/usr/bin/python3", {RESGEN, "--output", dir.filePath("out.cpp"), "--function", "OwnData", f.fileName()});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    QFile out(dir.filePath("out.cpp"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray code = out.readAll();
    EXPECT_TRUE(code.contains("const ResData* OwnData()"));
    // These are plain searches through the whole source, so either word would fail the test even
    // inside a generated comment.
    EXPECT_FALSE(code.contains("GetResourceData"));
    EXPECT_FALSE(code.contains("visibility"));
}
