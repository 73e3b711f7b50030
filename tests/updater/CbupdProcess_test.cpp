// CBUPD run as the receiving user runs it: a real process in an installation of its own (its
// machine registry beside the executable), on packages checked by lhasa's lha.

#include "UpdaterFixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

using namespace updatertest;

namespace {

// What one run left behind. The code is -1 when the process timed out or did not end normally,
// which keeps such a run apart from the codes the tests expect.
struct Outcome {
    int exitCode = -1;
    QString errors;
};

// Gives each test its own installation with a private copy of the executable, so runs share
// neither registry nor data with each other or with the machine.
class CbupdProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_install.registerPro3();
        m_cbupd = m_install.path("install/CBUPD");
        // The program looks for its registry beside itself, so it is copied into the installation
        // instead of being run from the build folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARO_BIN_DIR "/CBUPD"), m_cbupd));
        QDir().mkpath(m_install.path("tmp"));
        QDir().mkpath(m_install.path("runtime"));
        // Qt complains on the error stream about a runtime folder that others can access, and the
        // tests read that stream, so only the owner gets rights.
        QFile::setPermissions(m_install.path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Starts the copied program with folder as its current directory, waits for it to end and
    // returns its exit code with all it wrote to the error stream. The flag --unattended is put
    // before the arguments on every run.
    Outcome run(const QStringList &arguments, const QString &folder)
    {
        QProcess cbupd;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The copy no longer lies next to the shared libraries it was built with, so the loader is
        // pointed at the build folder.
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(TESSARO_BIN_DIR));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Sends temporary files to a folder of the test's own, where a snapshot can show whether
        // anything was left over.
        env.insert(QStringLiteral("TMPDIR"), m_install.path("tmp"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_install.path("runtime"));
        cbupd.setProcessEnvironment(env);
        cbupd.setWorkingDirectory(folder);
        cbupd.start(m_cbupd, QStringList{QStringLiteral("--unattended")} + arguments);
        // A run that hangs for 60 seconds is killed and waited for, so that no process outlives
        // the test, and the default outcome with -1 is returned.
        if (!cbupd.waitForFinished(60000)) {
            cbupd.kill();
            cbupd.waitForFinished();
            return {};
        }
        return {cbupd.exitStatus() == QProcess::NormalExit ? cbupd.exitCode() : -1,
                QString::fromUtf8(cbupd.readAllStandardError())};
    }

    // CBDSTRIB.LZH holding the content archive and the deletion list, checked by lha.
    QString package(const lhatest::Writer &content, const std::vector<QByteArray> &deletions)
    {
        const QString path = m_install.path("CBDSTRIB.LZH");
        lhatest::Writer outer;
        outer.file("CBADD.LZH", content.bytes()).file("CBDELETE.LST", deletionList(deletions));
        EXPECT_TRUE(outer.save(path));
        // Testing the outer archive checks CBADD.LZH only as one block of bytes, so the inner
        // archive is also saved on its own to have its members checked.
        EXPECT_TRUE(content.save(m_install.path("check.lzh")));
        for (const QString &archive : {path, m_install.path("check.lzh")}) {
            QProcess lha;
            // The command t makes lha verify the members without unpacking them.
            lha.start(QStringLiteral("lha"), {QStringLiteral("t"), archive});
            EXPECT_TRUE(lha.waitForFinished(30000));
            EXPECT_EQ(lha.exitCode(), 0) << archive.toStdString();
        }
        return path;
    }

    Installation m_install;
    QString m_cbupd;
};

TEST_F(CbupdProcessTest, APackageUpdatesTheDataFolderAndStays)
{
    const QString data = m_install.pro3();
    writeFile(data + "/Partition/old.m3d", "old");
    writeFile(data + "/Partition/desk.m3d", "old desk");
    // Archive members are written with slashes and deletion entries with backslashes; both are
    // relative to the data folder.
    const QString pkg = package(lhatest::Writer().file("Partition/desk.m3d", "new desk").file("Partition/new/chair.m3d", "chair"),
                                {"Partition\\old.m3d"});
    const QByteArray packageBytes = readFile(pkg);
    const Outcome outcome = run({pkg}, m_install.package());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("適用しました"))) << outcome.errors.toStdString();
    const std::map<QString, QByteArray> expected = {
        {"Partition", "<dir>"},
        {"Partition/desk.m3d", "new desk"},
        {"Partition/new", "<dir>"},
        {"Partition/new/chair.m3d", "chair"},
    };
    // The snapshot covers the whole tree, so the missing old.m3d proves the deletion and any stray
    // file would fail the comparison.
    EXPECT_EQ(snapshot(data), expected);
    EXPECT_EQ(readFile(pkg), packageBytes); // the package itself is never removed
    EXPECT_TRUE(snapshot(m_install.path("tmp")).empty()); // what it unpacked is gone
}

// With no package argument the two loose files are the input, and they are used up: the package
// folder ends empty. A package named on the command line is left alone, as the test above checks.
TEST_F(CbupdProcessTest, WithoutAPackageItTakesBothFilesFromTheCurrentFolderAndRemovesThem)
{
    writeFile(m_install.pro3() + "/Partition/old.m3d", "old");
    m_install.putPackage(lhatest::Writer().file("Partition/a.m3d", "a"), {"Partition\\old.m3d"});
    const Outcome outcome = run({}, m_install.package());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
    EXPECT_EQ(readFile(m_install.pro3() + "/Partition/a.m3d"), QByteArray("a"));
    EXPECT_FALSE(QFile::exists(m_install.pro3() + "/Partition/old.m3d"));
    EXPECT_TRUE(snapshot(m_install.package()).empty());
}

TEST_F(CbupdProcessTest, AHostilePackageIsRefusedWithANonZeroExitCode)
{
    writeFile(m_install.pro3() + "/Partition/a.m3d", "a");
    const auto before = snapshot(m_install.pro3());
    // A good member comes before the bad one and the deletion entry is valid too, so an update
    // that applied things as it went would leave traces in the snapshot.
    const QString pkg = package(lhatest::Writer().file("Partition/ok.m3d", "ok").file("../../escaped", "x"),
                                {"Partition\\a.m3d"});
    const Outcome outcome = run({pkg}, m_install.package());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("../../escaped"))) << outcome.errors.toStdString();
    EXPECT_EQ(snapshot(m_install.pro3()), before);
    EXPECT_FALSE(QFile::exists(m_install.path("escaped")));

    // A package path that does not exist is a failure with code 1, not the code 4 for a package
    // without content, and the message still names the path.
    const Outcome unreadable = run({m_install.path("no-such.lzh")}, m_install.package());
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_TRUE(unreadable.errors.contains(QStringLiteral("no-such.lzh")));
}

// Nothing to apply, from the current folder or from a package that holds neither file: a message
// that names where it looked and an exit code of its own, never an update of nothing.
TEST_F(CbupdProcessTest, WithoutThePackageFilesItSaysSoAndExitsWithItsOwnCode)
{
    // Gives the data folder something to lose, so that the comparison with before has meaning.
    writeFile(m_install.pro3() + "/Partition/a.m3d", "a");
    const auto before = snapshot(m_install.pro3());
    // A valid archive whose single member is neither CBADD.LZH nor CBDELETE.LST.
    const QString other = m_install.path("OTHER.LZH");
    ASSERT_TRUE(lhatest::Writer().file("README.TXT", "no content here").save(other));
    struct Case {
        QStringList arguments;
        QString named;
    };
    // Without arguments the message must name the current folder that was searched; with a package
    // it must name that package.
    for (const Case &c : {Case{{}, m_install.package()}, Case{{other}, other}}) {
        SCOPED_TRACE(c.named.toStdString());
        const Outcome outcome = run(c.arguments, m_install.package());
        EXPECT_EQ(outcome.exitCode, 4) << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains(QStringLiteral("コンテンツパッケージ"))) << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains(c.named)) << outcome.errors.toStdString();
        // The success wording must not appear, so a run that did nothing can't be taken for an
        // update.
        EXPECT_FALSE(outcome.errors.contains(QStringLiteral("適用しました"))) << outcome.errors.toStdString();
        EXPECT_EQ(snapshot(m_install.pro3()), before);
    }
}

} // namespace
