/*
 * Runs the content update inside the test process against a temporary installation and compares
 * the data folder before and after. Each test registers the editions it needs, writes some data,
 * puts CBADD.LZH and CBDELETE.LST into the package folder and calls RunContentUpdate, then checks
 * the exit code, the one closing message and the files on disk. The rule behind most cases is all
 * or nothing: a refused package changes no data and keeps its two files, while an applied one
 * removes them. The fixture replaces the global resource source and message box handler, so
 * messages are collected instead of shown.
 */
#include "updater/ContentUpdater.h"

#include "UpdaterFixture.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceSource.h"
#include "updater/UpdaterResources.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace updatertest;
using updater::RunContentUpdate;

namespace {

// The second byte, 0x5C, is also the ASCII backslash. Code that splits paths at backslashes before
// decoding would cut this character in two, which makes it a good probe for names in the code
// page.
const QByteArray kTable = QByteArray("\x95\x5C", 2); // 表 in CP932

// Collects the text of each message box in m_messages, in order, and holds the replaced global
// settings until the test is over.
class ContentUpdaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousSource = platform::ui::setResourceSource(&updater::UpdaterResources());
        // Answers OK at once, so no box can block the test, and checks the caption of every
        // message on the way.
        m_previousHandler = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest &r) {
            m_messages << r.text;
            EXPECT_EQ(r.caption, QStringLiteral("コーベルコンテンツアップデート"));
            return int(platform::ui::IDOK);
        });
    }
    // The handler captures this fixture, so it must be taken out before the fixture is destroyed.
    void TearDown() override
    {
        platform::ui::setMessageBoxHandler(m_previousHandler);
        platform::ui::setResourceSource(m_previousSource);
    }

    int run() { return RunContentUpdate({m_install.package(), true, true, {}}); }
    // True only while both files are there; losing either one counts as the package having been
    // used up.
    bool packageFilesRemain() const
    {
        return QFile::exists(m_install.package() + QStringLiteral("/CBADD.LZH"))
               && QFile::exists(m_install.package() + QStringLiteral("/CBDELETE.LST"));
    }

    Installation m_install;
    QStringList m_messages;
    platform::ui::ResourceSource *m_previousSource = nullptr;
    platform::ui::MessageBoxHandler m_previousHandler;
};

TEST_F(ContentUpdaterTest, AddsOverwritesAndDeletesFilesAndFolders)
{
    m_install.registerPro3();
    const QString data = m_install.pro3();
    writeFile(data + "/Partition/desk.m3d", "old desk");
    writeFile(data + "/Partition/gone.m3d", "gone");
    writeFile(data + "/Partition/lonely/only.m3d", "only");
    writeFile(data + "/Partition/old/a/b.m3d", "b");
    writeFile(data + "/Partition/old/c.m3d", "c");
    writeFile(data + "/Partition/kept/other.m3d", "other");
    writeFile(data + "/Partition/kept/x.m3d", "x");
    // Starts out empty. The list names a file in it that does not exist, and the folder is still
    // expected to be gone afterwards.
    QDir().mkpath(data + "/Partition/emptied");

    lhatest::Writer add;
    add.folder("Partition/new").file("Partition/desk.m3d", "new desk").file("Partition/new/chair.m3d", "chair");
    // Four entries match something: gone.m3d, lonely/only.m3d, the folder old with all its
    // contents, and kept/x.m3d. The other two name files that are not there; they are neither an
    // error nor counted.
    m_install.putPackage(add, {"Partition\\gone.m3d", "Partition\\lonely\\only.m3d", "Partition\\old",
                               "Partition\\kept\\x.m3d", "Partition\\emptied\\never.m3d", "Partition\\missing.m3d"});
    EXPECT_EQ(run(), updater::ExitApplied);
    // The closing message says what was applied: two files written, four entries deleted.
    ASSERT_EQ(m_messages.size(), 1);
    // The two files are desk.m3d, overwritten, and chair.m3d, added; the folder member
    // Partition/new is not counted.
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("追加・更新したファイル: 2 個"))) << m_messages[0].toStdString();
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("削除した項目: 4 個"))) << m_messages[0].toStdString();

    // Folders left empty by a deletion disappear, as lonely does, while kept stays because
    // other.m3d is still in it.
    const std::map<QString, QByteArray> expected = {
        {"Partition", "<dir>"},
        {"Partition/desk.m3d", "new desk"},
        {"Partition/new", "<dir>"},
        {"Partition/new/chair.m3d", "chair"},
        {"Partition/kept", "<dir>"},
        {"Partition/kept/other.m3d", "other"},
    };
    EXPECT_EQ(snapshot(data), expected);
    EXPECT_FALSE(QFile::exists(m_install.package() + "/CBADD.LZH"));
    EXPECT_FALSE(QFile::exists(m_install.package() + "/CBDELETE.LST"));
}

// The same package layout serves both editions: in this one the leading Partition of archive
// members and list entries is mapped to Parts, so Partition/desk/added.m3d lands in
// Parts/desk/added.m3d.
TEST_F(ContentUpdaterTest, TheOlderEditionGetsPartitionInItsPartsFolder)
{
    m_install.registerPro2();
    const QString base = m_install.pro2();
    writeFile(base + "/Parts/chair/old.m3d", "old");
    writeFile(base + "/Parts/desk/replaced.m3d", "before");
    writeFile(base + "/Parts/shelf/only.m3d", "shelf");
    lhatest::Writer add;
    add.file("Partition/desk/replaced.m3d", "after").file("Partition/desk/added.m3d", "added");
    // The list's first folder in lower case still means Partition, which is Parts here.
    m_install.putPackage(add, {"partition\\chair\\old.m3d", "PARTITION\\shelf\\only.m3d"});
    EXPECT_EQ(run(), updater::ExitApplied);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("コンテンツのアップデートを適用しました。")));
    // The folders chair and shelf held one file each, so they go along with those files, and no
    // folder called Partition may appear.
    const std::map<QString, QByteArray> expected = {
        {"Parts", "<dir>"},
        {"Parts/desk", "<dir>"},
        {"Parts/desk/replaced.m3d", "after"},
        {"Parts/desk/added.m3d", "added"},
    };
    EXPECT_EQ(snapshot(base), expected);
}

// An update that adds and deletes nothing is still a valid one: it ends as applied and uses up its
// files, unlike a folder where the package files are absent.
TEST_F(ContentUpdaterTest, AHeaderOnlyListDeletesNothingAndRemovesThePackageFiles)
{
    m_install.registerPro3();
    writeFile(m_install.pro3() + "/Partition/a.m3d", "a");
    m_install.putPackage(lhatest::Writer(), {});
    const auto before = snapshot(m_install.pro3());
    EXPECT_EQ(run(), updater::ExitApplied);
    EXPECT_EQ(snapshot(m_install.pro3()), before);
    EXPECT_FALSE(QFile::exists(m_install.package() + "/CBDELETE.LST"));
    EXPECT_FALSE(QFile::exists(m_install.package() + "/CBADD.LZH"));
}

TEST_F(ContentUpdaterTest, NamesInTheCodePageBecomeTheirCharacters)
{
    m_install.registerPro3();
    writeFile(m_install.pro3() + QStringLiteral("/Partition/古い/表.m3d"), "old");
    lhatest::Writer add;
    // The folder and the file both carry the character with the backslash byte, so the member name
    // is tested at a path step and before the extension.
    add.file("Partition/" + kTable + "/" + kTable + ".m3d", "new");
    // The explicit length 15 is 10 bytes for the first folder with its backslash, 4 for the two
    // characters and 1 for the closing backslash.
    m_install.putPackage(add, {QByteArray("Partition\\\x8C\xC3\x82\xA2\\", 15) + kTable + ".m3d"}); // 古い\表.m3d
    EXPECT_EQ(run(), updater::ExitApplied) << m_messages.join('\n').toStdString();
    // The folder 古い is missing here because its only file was deleted, which shows that the list
    // entry was decoded to the same name as on disk.
    const std::map<QString, QByteArray> expected = {
        {QStringLiteral("Partition"), "<dir>"},
        {QStringLiteral("Partition/表"), "<dir>"},
        {QStringLiteral("Partition/表/表.m3d"), "new"},
    };
    EXPECT_EQ(snapshot(m_install.pro3()), expected);
}

// One package that must be refused, with a label for the failure trace and a piece of text that
// the message has to contain.
struct Hostile {
    const char *what;
    lhatest::Writer archive;
    std::vector<QByteArray> deletions;
    QString named; // in the closing message
};

// Nothing below the data folder or outside it changes, and the message names what was refused.
TEST_F(ContentUpdaterTest, HostilePackagesAreRefusedWithNothingChanged)
{
    m_install.registerPro3();
    const QString data = m_install.pro3();
    writeFile(data + "/Partition/a.m3d", "a");
    // Archive names and list entries are raw bytes, so the absolute path is encoded the way file
    // names are on this system.
    const QByteArray outside = QFile::encodeName(m_install.outside());
    // Most rows pair the bad item with a harmless member or a valid deletion of a.m3d, so a
    // partial update would show in the snapshot. For absolute paths only the ending keep.txt is
    // looked for in the message.
    const std::vector<Hostile> cases = {
        {"parent step", lhatest::Writer().file("Partition/ok.m3d", "ok").file("../x", "x"), {"Partition\\a.m3d"}, "../x"},
        {"nested parent steps", lhatest::Writer().file("Partition/../../outside/keep.txt", "bad"), {}, "Partition/../../outside/keep.txt"},
        {"absolute path", lhatest::Writer().file(outside + "/keep.txt", "bad"), {"Partition\\a.m3d"}, "keep.txt"},
        {"symbolic link", lhatest::Writer().link("Partition/link", outside), {}, "Partition/link"},
        {"device", lhatest::Writer().special("Partition/tty", 020644), {}, "Partition/tty"},
        // A bad list entry refuses the archive and the list's other entries, before and after it.
        {"list entry above the folder", lhatest::Writer().file("Partition/ok.m3d", "ok"),
         {"Partition\\a.m3d", "..\\victim.txt", "Partition\\a.m3d"}, "..\\victim.txt"},
        {"list entry with an absolute path", lhatest::Writer().file("Partition/ok.m3d", "ok"),
         {outside + "/keep.txt", "Partition\\a.m3d"}, "keep.txt"},
        {"list entry stepping out", lhatest::Writer().file("Partition/ok.m3d", "ok"),
         {"Partition\\a.m3d", "parts\\..\\..\\victim.txt"}, "parts\\..\\..\\victim.txt"},
        // Members that meet something of the other kind, on disk or in the archive.
        {"file over a folder", lhatest::Writer().file("Partition/ok.m3d", "ok").file("Partition", "x"),
         {"Partition\\a.m3d"}, "Partition"},
        {"file inside a file", lhatest::Writer().file("Partition/ok.m3d", "ok").file("Partition/a.m3d/in.m3d", "x"),
         {}, "Partition/a.m3d/in.m3d"},
        {"file and folder of one name", lhatest::Writer().file("Partition/n", "x").file("Partition/n/m.m3d", "y"),
         {}, "Partition/n/m.m3d"},
    };
    for (const Hostile &c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up over the rounds, so they are cleared for the count of exactly one to
        // hold in each.
        m_messages.clear();
        m_install.putPackage(c.archive, c.deletions);
        // Taken anew in each round, just before the run, so a difference can only come from this
        // package.
        const auto before = snapshot(data);
        EXPECT_EQ(run(), updater::ExitFailed);
        EXPECT_EQ(snapshot(data), before);
        // Several rows aim at this file outside the data folder, by a relative path or an absolute
        // one, so its content is checked in each round.
        EXPECT_EQ(readFile(m_install.outside() + "/keep.txt"), QByteArray("keep"));
        EXPECT_FALSE(QFile::exists(m_install.path("x")));
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(m_messages[0].contains(c.named)) << m_messages[0].toStdString();
        // A refused package stays where it was, unlike one that was applied.
        EXPECT_TRUE(packageFilesRemain());
    }
}

TEST_F(ContentUpdaterTest, ListEntriesThatLeaveTheDataFolderAreRefusedAndNamed)
{
    m_install.registerPro3();
    const QString data = m_install.pro3();
    // No entry names this file directly; it would be lost if the entry "." were taken as the data
    // folder itself.
    writeFile(data + "/Partition/a.m3d", "a");
    writeFile(data + "/Partition/b.m3d", "b");
    const QByteArray outside = QFile::encodeName(m_install.outside());
    // Four entries leave the data folder or mean the folder itself: a parent step, steps hidden
    // behind a valid first folder, an absolute path and a lone dot. The last entry is valid and
    // must be held back because of the others.
    m_install.putPackage(lhatest::Writer(), {"..\\outside", "Partition\\..\\..\\outside\\keep.txt", outside, ".",
                                              "Partition\\b.m3d"});
    EXPECT_EQ(run(), updater::ExitFailed);
    EXPECT_EQ(readFile(m_install.outside() + "/keep.txt"), QByteArray("keep"));
    EXPECT_EQ(readFile(data + "/Partition/a.m3d"), QByteArray("a"));
    EXPECT_EQ(readFile(data + "/Partition/b.m3d"), QByteArray("b")); // nothing of a refused list is applied
    ASSERT_EQ(m_messages.size(), 1);
    for (const char *named : {"..\\outside", "Partition\\..\\..\\outside\\keep.txt"})
        EXPECT_TRUE(m_messages[0].contains(QString::fromUtf8(named))) << named;
    EXPECT_TRUE(packageFilesRemain());
}

// A link in the data folder is deleted itself; what it points at is never touched.
TEST_F(ContentUpdaterTest, DeletionNeverFollowsSymbolicLinks)
{
    m_install.registerPro3();
    const QString data = m_install.pro3();
    writeFile(data + "/Partition/folder/inner.m3d", "inner");
    QDir().mkpath(m_install.outside() + "/deep");
    writeFile(m_install.outside() + "/deep/file.txt", "deep");
    // This link lies inside a folder that gets deleted as a whole, so removing the folder's
    // contents step by step meets it on the way.
    ASSERT_EQ(::symlink(QFile::encodeName(m_install.outside()).constData(),
                        QFile::encodeName(data + "/Partition/folder/link").constData()), 0);
    // This one lies directly in Partition and serves as a path step in a list entry, a different
    // route to the same outside folder.
    ASSERT_EQ(::symlink(QFile::encodeName(m_install.outside()).constData(),
                        QFile::encodeName(data + "/Partition/toplink").constData()), 0);
    m_install.putPackage(lhatest::Writer(), {"Partition\\folder", "Partition\\toplink\\deep\\file.txt"});
    EXPECT_EQ(run(), updater::ExitFailed); // the entry through the link refuses the list
    EXPECT_EQ(readFile(m_install.outside() + "/deep/file.txt"), QByteArray("deep"));
    // The entry for folder was valid, yet it is not applied, since one bad entry refuses the
    // entire list.
    EXPECT_TRUE(QFileInfo::exists(data + "/Partition/folder/inner.m3d"));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("Partition\\toplink\\deep\\file.txt")));

    // Now the folder is the only entry, so the update goes through and has to remove the link
    // inside without descending into its target.
    m_install.putPackage(lhatest::Writer(), {"Partition\\folder"});
    EXPECT_EQ(run(), updater::ExitApplied);
    // Both outside files, the one at the top and the one a level deeper, must survive the removal
    // of the folder that held the link.
    EXPECT_EQ(readFile(m_install.outside() + "/deep/file.txt"), QByteArray("deep"));
    EXPECT_EQ(readFile(m_install.outside() + "/keep.txt"), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo::exists(data + "/Partition/folder"));
}

// A damaged or cut archive leaves every file as it was, and nothing is deleted.
TEST_F(ContentUpdaterTest, ADamagedArchiveAppliesNothing)
{
    m_install.registerPro3();
    const QString data = m_install.pro3();
    writeFile(data + "/Partition/a.m3d", "old a");
    writeFile(data + "/Partition/b.m3d", "b");
    lhatest::Writer add;
    // The long run of one letter gives a stretch of data that is easy to find again in the
    // finished archive and large enough to cut into.
    add.file("Partition/a.m3d", "new a").file("Partition/fresh/c.m3d", QByteArray(3000, 'c'));
    const QByteArray whole = add.bytes();
    QByteArray crcBroken = whole;
    // Changes one byte in the middle of the run, leaving the headers and the size as they were, so
    // only the checksum can tell. The search relies on the writer storing the data uncompressed.
    crcBroken[whole.indexOf(QByteArray(3000, 'c')) + 1500] = 'x';
    // The three kinds of damage are a wrong byte, an archive cut within the long member's data and
    // one short of just its last byte. Even that last cut must be refused.
    for (const QByteArray &damaged : {crcBroken, whole.left(whole.size() - 1000), whole.left(whole.size() - 1)}) {
        m_messages.clear();
        m_install.putPackage(add, {"Partition\\b.m3d"});
        // Overwrites only the archive with the damaged bytes. The list stays valid, so b.m3d
        // surviving shows that deletions wait until the archive has been checked.
        writeFile(m_install.package() + "/CBADD.LZH", damaged);
        const auto before = snapshot(data);
        EXPECT_EQ(run(), updater::ExitFailed);
        EXPECT_EQ(snapshot(data), before);
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(m_messages[0].contains(QStringLiteral("壊れて"))) << m_messages[0].toStdString();
        // The user's message is in Japanese; the English word must not leak into it.
        EXPECT_FALSE(m_messages[0].contains(QStringLiteral("damaged"))) << m_messages[0].toStdString();
        EXPECT_TRUE(packageFilesRemain());
    }
}

// No edition is registered here, which is all that makes the run end as not installed. The package
// itself is in order and stays for a later try.
TEST_F(ContentUpdaterTest, WithoutAnEditionItSaysSoAndTouchesNothing)
{
    m_install.putPackage(lhatest::Writer().file("Partition/a.m3d", "a"), {});
    EXPECT_EQ(run(), updater::ExitNotInstalled);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("コーベルがインストールされていないため、")));
    EXPECT_TRUE(packageFilesRemain());
}

// A folder without CBADD.LZH and CBDELETE.LST is no update: it is said, with the folder, before
// the edition is asked for, and the edition's data stay as they are.
TEST_F(ContentUpdaterTest, WithoutThePackageFilesItSaysSoBeforeAskingAndChangesNothing)
{
    // Both editions are registered, so a run that got as far as choosing one would have to open
    // the dialog. A single edition would not show whether the order is right.
    m_install.registerPro2();
    m_install.registerPro3();
    writeFile(m_install.pro3() + "/Partition/a.m3d", "a");
    const auto before = snapshot(m_install.pro3());
    bool asked = false;
    // Looks for a modal window every 10 ms and closes it, so a dialog that does appear is recorded
    // in asked and fails the test instead of blocking it.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            asked = true;
            dialog->close();
        }
    });
    guard.start(10);
    EXPECT_EQ(run(), updater::ExitNoPackage);
    EXPECT_FALSE(asked);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("コンテンツパッケージ"))) << m_messages[0].toStdString();
    EXPECT_TRUE(m_messages[0].contains(m_install.package())) << m_messages[0].toStdString();
    EXPECT_FALSE(m_messages[0].contains(QStringLiteral("適用しました"))) << m_messages[0].toStdString();
    EXPECT_EQ(snapshot(m_install.pro3()), before);
    // The second edition's folder is checked too, as a wrong choice could have written there.
    EXPECT_TRUE(snapshot(m_install.pro2()).empty());
}

// With both editions the dialog asks; PRO3 is chosen at first, and Cancel changes nothing.
TEST_F(ContentUpdaterTest, TheEditionDialogChoosesWhereTheContentGoes)
{
    m_install.registerPro2();
    m_install.registerPro3();
    // One way of answering the dialog. An empty landsIn marks the round that cancels and so
    // expects no file anywhere.
    struct Answer {
        const char *button; // clicked before OK, or null
        int closeWith;
        QString landsIn;
    };
    // The same member, Partition/a.m3d, ends up in Partition for PRO3 but in Parts for PRO2. The
    // first row clicks no edition, which tests the preselected one.
    const std::vector<Answer> answers = {
        {nullptr, platform::ui::IDOK, m_install.pro3() + "/Partition/a.m3d"},
        {"コーベル PRO2", platform::ui::IDOK, m_install.pro2() + "/Parts/a.m3d"},
        {nullptr, platform::ui::IDCANCEL, QString()},
    };
    for (const Answer &a : answers) {
        SCOPED_TRACE(a.landsIn.toStdString());
        // Clears what the previous round wrote, so a file found afterwards comes from this round.
        // The registration stays, so both editions are still offered.
        QDir(m_install.pro2()).removeRecursively();
        QDir(m_install.pro3()).removeRecursively();
        m_install.putPackage(lhatest::Writer().file("Partition/a.m3d", "a"), {});
        // Armed before the update starts, because the call below does not return until the dialog
        // has been closed.
        const testwait::ModalDialogAnswer answer([&](QWidget *dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("コーベル　ディストリビューションウィザード"));
            // Finds a button by its exact text and gives null when there is none; radio buttons
            // and push buttons are both covered by QAbstractButton.
            const auto button = [&](const QString &text) -> QAbstractButton * {
                for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
                    if (b->text() == text)
                        return b;
                return nullptr;
            };
            ASSERT_NE(button(QStringLiteral("コーベル PRO3")), nullptr);
            // Checked in every round, so a choice of PRO2 in the second round must not be
            // remembered as the new default in the third.
            EXPECT_TRUE(button(QStringLiteral("コーベル PRO3"))->isChecked());
            // Clicks near the left edge, where the round mark is. The default point is the
            // widget's centre, which can miss a radio button that is wider than its text.
            if (a.button)
                QTest::mouseClick(button(QString::fromUtf8(a.button)), Qt::LeftButton, {}, QPoint(4, 6));
            QAbstractButton *close = button(a.closeWith == platform::ui::IDOK ? QStringLiteral("OK") : QStringLiteral("キャンセル"));
            ASSERT_NE(close, nullptr);
            QTest::mouseClick(close, Qt::LeftButton);
        });
        const int exit = RunContentUpdate({m_install.package(), true, true, {}});
        // Proves that the dialog did appear; without this, a run that silently took PRO3 would
        // pass the first round.
        EXPECT_TRUE(answer.Answered());
        if (a.landsIn.isEmpty()) {
            EXPECT_EQ(exit, updater::ExitCancelled);
            // After Cancel the package files must remain, so the user can start the update again.
            EXPECT_TRUE(packageFilesRemain());
            EXPECT_TRUE(snapshot(m_install.pro3()).empty());
            EXPECT_TRUE(snapshot(m_install.pro2()).empty());
        } else {
            EXPECT_EQ(exit, updater::ExitApplied);
            EXPECT_EQ(readFile(a.landsIn), QByteArray("a"));
        }
    }
}

} // namespace
