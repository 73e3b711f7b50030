// The pictures run of the real tessaro executable, as tools/run starts it without a display: it
// ends by itself, with status 0 and no message on the sample layout, and with status 1 and the
// message on standard error on a layout it refuses, instead of waiting for a person at a box.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kRunLimitMs = 180000;

struct PicturesRun
{
    bool finished = false;
    int status = -1;
    QString errors;
};

PicturesRun RunPictures(const QTemporaryDir& home, const QString& layout, const QString& platform)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QLatin1String(name), home.filePath(QLatin1String(name)));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (platform == QLatin1String("xcb") && !QStringLiteral(TESSARO_GL_PRELOAD).isEmpty())
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TESSARO_GL_PRELOAD));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TESSARO_EXECUTABLE), {QStringLiteral("--pictures"), home.filePath("pictures"), layout});
    PicturesRun run;
    run.finished = program.waitForFinished(kRunLimitMs);
    if (!run.finished) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}

TEST(UnattendedPictures, ARefusedLayoutEndsTheRunWithItsMessageOnStandardError)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString layout = home.filePath(QStringLiteral("壊れた.q3d"));
    QFile file(layout);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no layout");
    file.close();
    const PicturesRun run = RunPictures(home, layout, QStringLiteral("offscreen"));
    ASSERT_TRUE(run.finished) << "the run waited for a person";
    EXPECT_EQ(run.status, 1);
    // The refusal's own words (this garbage reads as a file of a newer version) on standard error.
    EXPECT_TRUE(run.errors.startsWith(QStringLiteral("tessaro: ")) || run.errors.contains(QStringLiteral("\ntessaro: ")))
        << run.errors.toStdString();
}

TEST(UnattendedPictures, TheSampleLayoutGivesItsPicturesWithoutAMessage)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "the 3D picture needs a display";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A copy: a layout open elsewhere (another test beside this one) would open read-only, with its message.
    const QString sample = home.filePath(QStringLiteral("サンプル.q3d"));
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(TESSARO_BIN_DIR)).filePath(QStringLiteral("data/sample/サンプル.q3d")), sample));
    const PicturesRun run = RunPictures(home, sample, QStringLiteral("xcb"));
    ASSERT_TRUE(run.finished) << "the run waited for a person";
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("tessaro:"))) << run.errors.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("pictures/main-window.png"))));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("pictures/3d-window.png"))));
}

} // namespace
