// The parts registration list and the revision-difference package over a small data folder: the
// list's form, the comparison cases as a table, a hostile list refused line by line, and the
// package read by lhasa's lha (tested, extracted, paths and bytes compared).
#include "document/LibraryResourcesScope.h"
#include "exchange/partsdata/PartAttrCsv.h"
#include "exchange/partsdata/PartsRegistration.h"
#include "exchange/partsdata/PartsRegistrationCommands.h"
#include "uikit/CTSFileDialog.h"
#include "updater/ContentExtraction.h"
#include "updater/ContentUpdater.h"
#include "updater/DeletionList.h"
#include "updater/UpdateReport.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

// Writes one file with a chosen modification time, creating its parent folders first. ASSERT_TRUE
// leaves only this helper: the failure is recorded, but the calling test goes on.
void put(const QString& path, const QByteArray& bytes, const QDateTime& time)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The bytes must reach the file before its time is set; a buffered write made later, on
    // closing, would move the modification time to now.
    file.flush();
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Builds a list entry from a path and milliseconds since 1970. The 64-bit Windows file time is
// split into its low and high 32 bits: 1000 ms gives 116444736010000000, so low is 0xD5D71680 and
// high 0x019DB1DE.
PartsRegistrationRecord record(const char* path, qint64 msecs)
{
    const std::uint64_t time = WindowsFileTime(msecs);
    return {QString::fromUtf8(path), std::uint32_t(time), std::uint32_t(time >> 32)};
}

// Runs lha in the given folder, to which the archive names and extracted files are relative, and
// returns stdout followed by stderr. The exit code goes through code, which must not be null.
QString run(const QString& folder, const QStringList& arguments, int* code)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/usr/bin/lha"), arguments);
    EXPECT_TRUE(testwait::Ends(process));
    *code = process.exitCode();
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

TEST(PartsRegistration, TimesAndTheListsForm)
{
    // The number of 100 ns steps from 1601-01-01, where Windows file times begin, to 1970-01-01.
    EXPECT_EQ(WindowsFileTime(0), 116444736000000000ull);
    const QDateTime recorded(QDate(2009, 1, 1), QTime(9, 5, 7));
    PartsRegistration records{record("parts\\A\\x.m3d", 1000)};
    const QString text = RegistrationListText(records, recorded);
    // After the first two fields come the record count (1) and the recording time in the style of
    // struct tm: 109 is 2009 - 1900, 0 is January, then day 1 and 9:05:07.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\"CBPSS\",\"1000\",\"1\",\"109\",\"0\",\"1\",\"9\",\"5\",\"7\"\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"parts\\A\\x.m3d\",\"%1\",\"%2\"\n").arg(records[0].low).arg(records[0].high)));
    EXPECT_FALSE(text.contains(u'\r'));
}

TEST(PartsRegistration, ComparisonCases)
{
    struct Case { const char* what; PartsRegistrationRecord was, is; std::uint32_t mark; };
    // Paths are matched without regard to case, and 5100 and 5900 ms, both in second 5, count as
    // the same time. A renamed part finds no partner by path, so both sides stay unmatched
    // although their times agree.
    const Case cases[] = {
        {"unchanged", record("p\\a.m3d", 5000), record("p\\a.m3d", 5000), PartsRegistrationRecord::Unchanged},
        {"written again", record("p\\a.m3d", 5000), record("p\\a.m3d", 9000), PartsRegistrationRecord::Newer},
        {"an older copy", record("p\\a.m3d", 9000), record("p\\a.m3d", 5000), PartsRegistrationRecord::Older},
        {"case only", record("p\\A.M3D", 5000), record("P\\a.m3d", 5000), PartsRegistrationRecord::Unchanged},
        {"within one second", record("p\\a.m3d", 5100), record("p\\a.m3d", 5900), PartsRegistrationRecord::Unchanged},
        {"renamed", record("p\\a.m3d", 5000), record("p\\b.m3d", 5000), PartsRegistrationRecord::Unmatched},
    };
    for (const Case& c : cases) {
        PartsRegistration recorded{c.was}, current{c.is};
        // The marks are written into the records of both lists; the return value carries only the
        // totals.
        const RegistrationComparison counts = CompareRegistrations(recorded, current);
        EXPECT_EQ(recorded[0].mark, c.mark) << c.what;
        EXPECT_EQ(current[0].mark, c.mark) << c.what;
        // Unmatched is the zero mark and isn't among the three totals, so the renamed part must
        // add up to 0 and the other cases to 1.
        EXPECT_EQ(counts.unchanged + counts.newer + counts.older, c.mark ? 1 : 0) << c.what;
    }
}

TEST(PartsRegistration, AHostileListIsRefusedLineByLine)
{
    // The header announces 2,000,000,000 records, but seven lines follow. Only the first is
    // acceptable; the others climb out with "..", start at the root, name a drive, lie outside the
    // allowed parts folder, hold a time that isn't a number or have too few fields.
    const QString text = QStringLiteral(
        "\"CBPSS\",\"1000\",\"2000000000\",\"109\",\"0\",\"1\",\"9\",\"5\",\"7\"\n"
        "\"parts\\A\\ok.m3d\",\"1\",\"2\"\n"
        "\"parts\\..\\..\\etc\\passwd\",\"1\",\"2\"\n"
        "\"/etc/passwd\",\"1\",\"2\"\n"
        "\"C:\\Windows\\x.m3d\",\"1\",\"2\"\n"
        "\"other\\x.m3d\",\"1\",\"2\"\n"
        "\"parts\\A\\late.m3d\",\"x\",\"2\"\n"
        "\"short\"\n");
    QStringList notes;
    const PartsRegistration records = ReadRegistrationList(text, {QStringLiteral("parts")}, notes);
    ASSERT_EQ(records.size(), 1u) << "records grow as lines are read, whatever the header says";
    EXPECT_EQ(records[0].path, QStringLiteral("parts\\A\\ok.m3d"));
    EXPECT_EQ(notes.size(), 5) << notes.join(u'\n').toStdString();
    EXPECT_TRUE(ReadRegistrationList(QStringLiteral("\"CBPSS\",\"1000\",\"0\"\n\"parts\\a.m3d\",\"1\",\"2\"\n"),
                                     {QStringLiteral("parts")}, notes)
                    .empty());
}

TEST(PartsRegistration, AStepThatFailsIsReported)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const std::vector<PartsLayerTree> trees{{5, QStringLiteral("備品"), data + QStringLiteral("/parts")}};
    put(data + QStringLiteral("/parts/A/x.m3d"), "x", QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    // A plain file occupies the path of the package folder, so the folder can't be created and the
    // call must return an error.
    put(dir.filePath(QStringLiteral("blocked")), "a file where the package folder should be", QDateTime::currentDateTime());
    const DiffPackageResult blocked =
        MakeRevisionDiffPackage({}, trees, data, dir.filePath(QStringLiteral("blocked")), QDateTime::currentDateTime());
    EXPECT_FALSE(blocked.error.isEmpty());
    // A removed file whose name the ANSI code page cannot hold is refused by name, not dropped.
    const DiffPackageResult unnamed = MakeRevisionDiffPackage({record("parts\\A\\😀.m3d", 0)}, trees, data,
                                                              dir.filePath(QStringLiteral("out")), QDateTime::currentDateTime());
    EXPECT_TRUE(unnamed.error.contains(QStringLiteral("😀"))) << unnamed.error.toStdString();
    // A refused name must leave no archive behind, or a package lacking that deletion could pass
    // for a complete one.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out/CBDSTRIB.LZH"))));
}

TEST(PartsRegistration, ThePackageCarriesWhatChangedAndListsWhatWentAndLhaReadsIt)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QDateTime then(QDate(2020, 5, 1), QTime(10, 0, 0));
    const std::vector<PartsLayerTree> trees{{5, QStringLiteral("備品"), data + QStringLiteral("/parts")},
                                            {4, QStringLiteral("建具"), data + QStringLiteral("/fit")}};
    put(data + QStringLiteral("/parts/Desk/Flat/Std/Desk.m3d"), "desk", then);
    put(data + QStringLiteral("/parts/Desk/TABNAME.TXT"), "デスク", then);
    put(data + QStringLiteral("/parts/Chair/机.m3d"), "old chair", then);
    put(data + QStringLiteral("/parts/Gone/Old.m3d"), "gone", then);
    put(data + QStringLiteral("/fit/Door/D1.m3d"), "door", then);
    put(data + QStringLiteral("/parts/Locked/Locked.m3d"), "locked", then);

    const PartsRegistration recorded = CollectPartsRegistration(trees, data);
    ASSERT_EQ(recorded.size(), 6u) << "doors and text files are recorded too";
    QStringList notes;
    // The list makes the whole round trip: text, UTF-16LE bytes, decoded text, records. The tree
    // folders are passed in because entries outside them are refused.
    const PartsRegistration read =
        ReadRegistrationList(PartAttrCsv::DecodeCsvFile(PartAttrCsv::EncodeCsvFile(
                                 RegistrationListText(recorded, then), platform::text::TextEncoding::Utf16LE)),
                             RegistrationTreeFolders(trees, data), notes);
    ASSERT_EQ(read.size(), recorded.size()) << notes.join(u'\n').toStdString();

    // Since the recording: the chair written again, a new table, the old part removed, the desk
    // renamed, and a part that can no longer be read, which is still there.
    put(data + QStringLiteral("/parts/Chair/机.m3d"), "new chair", then.addSecs(60));
    // The table counts as added because its path isn't in the recorded list; its time is the same
    // as that of the untouched files.
    put(data + QStringLiteral("/parts/Table/Round.m3d"), "table", then);
    QFile::remove(data + QStringLiteral("/parts/Gone/Old.m3d"));
    // A rename keeps the modification time, yet it counts as one deletion (Desk.m3d) and one
    // addition (Desk2.m3d).
    QFile::rename(data + QStringLiteral("/parts/Desk/Flat/Std/Desk.m3d"), data + QStringLiteral("/parts/Desk/Flat/Std/Desk2.m3d"));
    // The file loses its read permission but keeps its path and time, so it must count as neither
    // added nor deleted.
    QFile(data + QStringLiteral("/parts/Locked/Locked.m3d")).setPermissions(QFileDevice::WriteOwner);

    const QString package = dir.filePath(QStringLiteral("DISTRIB"));
    int code = 0;
    const DiffPackageResult result = MakeRevisionDiffPackage(read, trees, data, package, then.addSecs(120));
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // Added are the chair, the table and Desk2.m3d; deleted are Old.m3d and Desk.m3d. The lha
    // listing is part of the failure message, so it runs only when the count is wrong.
    EXPECT_EQ(result.added, 3) << run(package, {QStringLiteral("l"), QStringLiteral("CBDSTRIB.LZH")}, &code).toStdString();
    EXPECT_EQ(result.deleted, 2);
    // CBADD.LZH and CBDELETE.LST may exist only inside the package, not loose beside it. This has
    // to be checked before the extraction below puts them there.
    EXPECT_EQ(QDir(package).entryList(QDir::Files), QStringList{QStringLiteral("CBDSTRIB.LZH")});

    EXPECT_TRUE(run(package, {QStringLiteral("t"), QStringLiteral("CBDSTRIB.LZH")}, &code).size() > 0);
    ASSERT_EQ(code, 0);
    run(package, {QStringLiteral("xq"), QStringLiteral("CBDSTRIB.LZH")}, &code);
    ASSERT_EQ(code, 0);
    QFile list(QDir(package).filePath(QStringLiteral("CBDELETE.LST")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // The third header field is the number of paths, 2. The paths are then compared as a list, so
    // their order counts too.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"CBDISTRIB\",\"1000\",\"2\",")));
    EXPECT_EQ(lines.mid(1), (QStringList{"\"parts\\Desk\\Flat\\Std\\Desk.m3d\"", "\"parts\\Gone\\Old.m3d\""}));

    const QString added = dir.filePath(QStringLiteral("added"));
    QDir().mkpath(added);
    QFile::copy(QDir(package).filePath(QStringLiteral("CBADD.LZH")), QDir(added).filePath(QStringLiteral("CBADD.LZH")));
    const QString listing = run(added, {QStringLiteral("t"), QStringLiteral("CBADD.LZH")}, &code);
    ASSERT_EQ(code, 0) << listing.toStdString();
    // lha writes the names as the archive keeps them; CP932 names are compared as bytes.
    QProcess extract;
    extract.setWorkingDirectory(added);
    extract.start(QStringLiteral("/usr/bin/lha"), {QStringLiteral("xq"), QStringLiteral("CBADD.LZH")});
    ASSERT_TRUE(extract.waitForFinished(30000));
    // The names are CP932 bytes, which a QString path would not keep: the file is opened by its bytes.
    const auto extracted = [&](const QByteArray& relative) {
        std::FILE* file = std::fopen((QFile::encodeName(added) + '/' + relative).constData(), "rb");
        if (!file)
            return QByteArray("(missing)");
        char buffer[64];
        const std::size_t read = std::fread(buffer, 1, sizeof buffer, file);
        std::fclose(file);
        return QByteArray(buffer, qsizetype(read));
    };
    // The bytes 8A F7 are 机 in CP932. The full stop after them ends the hex escape, which would
    // otherwise take in any hex digits that follow.
    EXPECT_EQ(extracted("parts/Chair/\x8a\xf7.m3d"), QByteArray("new chair"));
    EXPECT_EQ(extracted("parts/Table/Round.m3d"), QByteArray("table"));
    EXPECT_EQ(extracted("parts/Desk/Flat/Std/Desk2.m3d"), QByteArray("desk"));
    QFile(data + QStringLiteral("/parts/Locked/Locked.m3d")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The receiving installation's content updater: a copy of the data as recorded, brought to
    // the sender's state.
    const QString receiving = dir.filePath(QStringLiteral("receiving"));
    // Only the files that the package replaces or deletes are set up, in their recorded state;
    // Desk2.m3d has to arrive with the package.
    put(receiving + QStringLiteral("/parts/Desk/Flat/Std/Desk.m3d"), "desk", then);
    put(receiving + QStringLiteral("/parts/Gone/Old.m3d"), "gone", then);
    put(receiving + QStringLiteral("/parts/Chair/机.m3d"), "old chair", then);
    const QString unpacked = dir.filePath(QStringLiteral("unpacked"));
    QDir().mkpath(unpacked);
    ASSERT_TRUE(updater::UnpackPackage(result.package, unpacked));
    updater::UpdateReport report;
    // Content and deletion list are both obtained before ExtractContent and ApplyDeletionList act
    // on them, and each is tested before it is dereferenced. One report runs through all four
    // steps, so IsClean covers them together.
    const auto content = updater::CheckContent(QDir(unpacked).filePath(QStringLiteral("CBADD.LZH")), receiving, report);
    ASSERT_TRUE(content);
    const auto deletions = updater::ReadDeletionList(QDir(unpacked).filePath(QStringLiteral("CBDELETE.LST")),
                                                     receiving, updater::Edition::Pro3, report);
    ASSERT_TRUE(deletions);
    ASSERT_TRUE(updater::ExtractContent(*content, receiving, report));
    updater::ApplyDeletionList(*deletions, receiving, report);
    EXPECT_TRUE(report.IsClean()) << report.Text().toStdString();
    // Unlike in extracted, names can go through QString here: the updater has turned the archive's
    // CP932 names into the file system's own form.
    const auto contentOf = [&](const QString& relative) {
        QFile file(QDir(receiving).filePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    EXPECT_EQ(contentOf(QStringLiteral("parts/Chair/机.m3d")), QByteArray("new chair"));
    EXPECT_EQ(contentOf(QStringLiteral("parts/Desk/Flat/Std/Desk2.m3d")), QByteArray("desk"));
    EXPECT_FALSE(QFile::exists(QDir(receiving).filePath(QStringLiteral("parts/Gone/Old.m3d"))));
    // The rename takes both halves of the package: Desk2.m3d comes from the archive, while the old
    // name goes by the deletion list.
    EXPECT_FALSE(QFile::exists(QDir(receiving).filePath(QStringLiteral("parts/Desk/Flat/Std/Desk.m3d"))));
}

// The open dialog of the revision difference says under its file list which recorded list to choose.
TEST(PartsRegistration, TheDifferenceDialogSaysWhichListToChoose)
{
    doctest::LibraryResourcesScope resources;
    if (!resources.Load())
        GTEST_SKIP() << "libRes.so is not built in this tree";
    QString shown;
    unsigned panel = 0;
    // The handler answers in place of the file dialog and captures locals by reference, so the
    // previous handler must be put back before they go out of scope.
    const FileDialogHandler previous = FileDialogs::SetHandler([&](const FileDialogRequest& request) {
        panel = request.panel.templateNumber;
        // host is destroyed when the handler returns, so the label texts are copied out while it
        // is alive.
        QWidget host;
        platform::ui::DialogLayout layout;
        if (FileDialogs::BuildPanel(request.panel, host, layout))
            for (const platform::ui::BuiltControl& control : layout.controls)
                if (auto* label = qobject_cast<QLabel*>(control.widget))
                    shown += label->text();
        return FileDialogAnswer{}; // cancel
    });
    PartsRegistrationCommands::MakeRevisionDifference();
    FileDialogs::SetHandler(previous);
    // panel stays 0 if no dialog is requested, so this also proves that the handler was called.
    EXPECT_EQ(panel, 1611u);
    // shown joins the label texts in the order of the controls, so the mark must open the first
    // label that has text.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("※")));
    EXPECT_TRUE(shown.contains(QStringLiteral("[現在のパーツ登録状況を記録]"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("差分を生成します。")));
}

} // namespace
