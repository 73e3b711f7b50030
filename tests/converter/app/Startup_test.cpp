// Start-up: the command line, ps.ini beside the program, the product index and the order of
// the first dialogs with the scene's removal at exit.
#include "converter/app/ProductSetting.h"
#include "converter/app/QuilletCommandLine.h"
#include "converter/app/QuilletStartup.h"
#include "converter/service/FloorPlanServer.h"
#include "converter/service/HelpPages.h"
#include "converter/service/QuilletApp.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Parses into a fresh info, so whatever the arguments do not mention keeps its default.
skCommandLineInfo parsed(const QStringList& arguments)
{
    skCommandLineInfo info;
    CQuilletApp::ParseCommandLine(info, arguments);
    return info;
}

// A keyword may start with a slash, a dash or nothing, in any case of letters. The argument after
// a value keyword is taken as it stands, even if it looks like a switch.
TEST(QuilletCommandLine, KeywordsInEveryFormAndValuesVerbatim)
{
    for (const char* keyword : {"/reg", "-REG", "REG", "/Reg"}) {
        const auto info = parsed({QString::fromLatin1(keyword), QStringLiteral("Software\\Korvath\\Tessaro")});
        EXPECT_EQ(info.registryKey, QStringLiteral("Software\\Korvath\\Tessaro")) << keyword;
    }
    // The text with the dash follows /APP and is therefore its value. localout and /DELETE take no
    // value, so the /TYPE behind /DELETE is again read as a keyword and gets the 2.
    const auto info = parsed({QStringLiteral("/APP"), QStringLiteral("-dash value"), QStringLiteral("/author"),
                              QStringLiteral("作者"), QStringLiteral("-TITLE"), QStringLiteral("題"),
                              QStringLiteral("/DIR"), QStringLiteral("12.5"), QStringLiteral("localout"),
                              QStringLiteral("/DELETE"), QStringLiteral("/TYPE"), QStringLiteral("2")});
    EXPECT_EQ(info.applicationName, QStringLiteral("-dash value"));
    EXPECT_EQ(info.author, QStringLiteral("作者"));
    EXPECT_EQ(info.title, QStringLiteral("題"));
    EXPECT_DOUBLE_EQ(info.northDirection, 12.5);
    EXPECT_EQ(info.LocalOut, 1);
    EXPECT_TRUE(info.deleteScene);
    EXPECT_EQ(info.applicationType, 2);
}

// With nothing behind it, /TYPE must leave the earlier value alone and not set it to zero, or an
// unfinished command line would undo the setting from ps.ini.
TEST(QuilletCommandLine, ValueKeywordLastIsSkipped)
{
    skCommandLineInfo info;
    info.applicationType = 2;  // from ps.ini
    CQuilletApp::ParseCommandLine(info, {QStringLiteral("scene.m3d"), QStringLiteral("/TYPE")});
    EXPECT_EQ(info.applicationType, 2);
    EXPECT_EQ(info.m_strFileName, QStringLiteral("scene.m3d"));
    // The file name is stored, but the command stays at FileNew because the scene is not the last
    // argument.
    EXPECT_EQ(info.m_nShellCommand, skCommandLineInfo::FileNew);
}

TEST(QuilletCommandLine, PositionalArguments)
{
    struct Case {
        QStringList arguments;
        QString file;
        int owner;
        QString preview;
    };
    // The first free argument is the file, the next numeric one the owner window, and the one
    // after that the preview argument. A word before the number is skipped, and so is /12, which
    // is no keyword. A leading slash does not stop /tmp/a.m3d from being the file.
    const Case cases[] = {
        {{"a.m3d", "word", "1234"}, "a.m3d", 1234, ""},
        {{"a.m3d", "77", "preview-arg"}, "a.m3d", 77, "preview-arg"},
        {{"a.m3d", "77", "/DELETE", "/REG", "key"}, "a.m3d", 77, ""},
        {{"a.m3d"}, "a.m3d", 0, ""},
        {{"/tmp/a.m3d", "/12", "5"}, "/tmp/a.m3d", 5, ""},
    };
    for (const Case& c : cases) {
        const auto info = parsed(c.arguments);
        EXPECT_EQ(info.m_strFileName, c.file) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.ownerWindow, c.owner) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.previewArgument, c.preview) << c.arguments.join(' ').toStdString();
    }
    // The last argument naming a file opens it.
    EXPECT_EQ(parsed({"a.m3d"}).m_nShellCommand, skCommandLineInfo::FileOpen);
}

TEST(QuilletProduct, IndexFromTheClassText)
{
    // A name may stand anywhere in the class text, but its case must match, so tessaro gives -1.
    // Hearthwise alone does not settle the edition and gives -1 too. Galleyworks comes before
    // Tessaro in byte order and wins although it stands later in the text.
    const std::pair<const char*, int> cases[] = {
        {"Tessaro", 2},
        {"Korvath Tessaro 3 office", 2},
        {"Hearthwise PRO 7", 0},
        {"Hearthwise Style", 1},
        {"Galleyworks", 3},
        {"Roomcraft", 4},
        {"Hearthwise", -1},
        {"", -1},
        {"tessaro", -1},
        // Both names occur: the first in byte order wins.
        {"Tessaro Galleyworks", 3},
    };
    for (const auto& [text, index] : cases)
        EXPECT_EQ(FindProductIndex(QString::fromLatin1(text)), index) << text;
}

TEST(QuilletProduct, ReadsTheAppInfoSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ps.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The backslashes of the key must come back as single characters and not be taken as escapes,
    // and the carriage returns must not stick to the values.
    file.write("[AppInfo]\r\nName=Tessaro\r\nClass=Korvath Tessaro\r\nRegKeyIn=Software\\Korvath\\Tessaro\r\n"
               "Title=T\r\nAppType=2\r\nIconFile=q.ico\r\n");
    file.close();
    ProductSetting setting;
    setting.Load(path);
    EXPECT_EQ(setting.Name, QStringLiteral("Tessaro"));
    EXPECT_EQ(setting.RegKeyIn, QStringLiteral("Software\\Korvath\\Tessaro"));
    EXPECT_EQ(setting.AppType, QStringLiteral("2"));
    EXPECT_EQ(setting.IconFile, QStringLiteral("q.ico"));
    EXPECT_EQ(setting.Author, QString());

    ProductSetting missing;
    // Loading a file that does not exist leaves the texts empty and the type at "0", so a caller
    // has a number to convert even then.
    missing.Load(dir.filePath("none.ini"));
    EXPECT_EQ(missing.Class, QString());
    EXPECT_EQ(missing.AppType, QStringLiteral("0"));
}

// Start-up with the program's folder holding ps.ini, and the dialogs recorded.
class QuilletStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTheApp();
        // Start-up looks for ps.ini in the program's own folder, which for these tests is that of
        // the test binary and not the temporary one.
        m_psIni = QDir(GetModuleDirectory()).filePath("ps.ini");
        ASSERT_FALSE(QFile::exists(m_psIni)) << "a ps.ini lies beside the tests";
        // Settings written by start-up go to the temporary folder and do not touch the user's own;
        // the old value is kept for TearDown.
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        m_scene = m_dir.filePath("scene.m3d");
        writeScene();
        // The dialogs become callbacks that note their name in the log and return a result chosen
        // by the test, so InitInstance runs to its end without a window, and the log shows the
        // order of the calls.
        StartupDialogs dialogs;
        dialogs.explanation = [this](QWidget*, bool& noShow) {
            m_log << "explanation";
            noShow = m_noShowAgain;
            return m_explanationResult;
        };
        dialogs.start = [this](QWidget*, unsigned templateId, const QString& scene) {
            m_log << QStringLiteral("start %1 %2").arg(templateId).arg(QFileInfo(scene).fileName());
            return m_startResult;
        };
        dialogs.main = [this](QWidget*, unsigned templateId, const QString& scene) {
            m_log << QStringLiteral("main %1 %2").arg(templateId).arg(QFileInfo(scene).fileName());
        };
        dialogs.loadFloorPlans = [this](const QString&) { m_log << "plans"; };
        SetStartupDialogs(dialogs);
    }
    void TearDown() override
    {
        // The callbacks hold a pointer to this fixture, so they are replaced before it is
        // destroyed; a later InitInstance would otherwise call into a dead object.
        SetStartupDialogs({});
        QFile::remove(m_psIni);
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        // The caption belongs to the process, and InitInstance has set it from the title.
        platform::ui::setMessageBoxCaption(QString());
        ResetTheApp();
    }
    // The file has to exist so that start-up accepts it; the recorded dialogs never look at its
    // content. Tests call this again once a run has removed the scene.
    void writeScene()
    {
        QFile scene(m_scene);
        ASSERT_TRUE(scene.open(QIODevice::WriteOnly));
        scene.write("m3d");
    }
    void writePsIni(const QByteArray& body)
    {
        QFile file(m_psIni);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[AppInfo]\r\n" + body);
    }

    QTemporaryDir m_dir;
    QString m_psIni, m_scene;
    QByteArray m_savedConfig;
    QStringList m_log;
    // By default the explanation is accepted and the start dialog cancelled, so the main dialog is
    // reached only where a test sets OK for the start dialog or where the start dialog is left
    // out.
    int m_explanationResult = platform::ui::IDOK;
    bool m_noShowAgain = false;
    int m_startResult = platform::ui::IDCANCEL;
};

TEST_F(QuilletStartupTest, CommandLineWinsOverPsIni)
{
    writePsIni("AppType=2\r\nClass=Korvath Tessaro\r\nTitle=製品\r\nRegKeyIn=Software\\Korvath\\Tessaro\r\n");
    m_startResult = platform::ui::IDOK;
    // Type and title stand in both places and the command line's values win. The class and the
    // registry key stand in ps.ini alone and are kept: index 2 comes from the name Tessaro in the
    // class text.
    theApp().InitInstance({m_scene, "/TYPE", "1", "/TITLE", "コマンド"});
    EXPECT_EQ(theApp().applicationType, 1);
    EXPECT_EQ(theApp().productIndex, 2);
    EXPECT_EQ(theApp().title, QStringLiteral("コマンド"));
    EXPECT_EQ(theApp().registryKey, QStringLiteral("Software\\Korvath\\Tessaro"));
    EXPECT_EQ(platform::ui::messageBoxCaption(), QStringLiteral("コマンド"));
    EXPECT_EQ(m_log, (QStringList{"start 132 scene.m3d", "main 132 scene.m3d"}));
}

TEST_F(QuilletStartupTest, WithDeleteTheSceneGoesHoweverTheProgramEnds)
{
    // Without the keyword the scene stays, whichever dialog ends the program.
    theApp().InitInstance({m_scene, "0"});
    EXPECT_EQ(m_log, QStringList{"start 132 scene.m3d"});
    EXPECT_TRUE(QFile::exists(m_scene));
    EXPECT_EQ(theApp().productIndex, -1);  // no ps.ini: no floor plans either

    // The start dialog closed, and the main dialog after it.
    for (const int startResult : {platform::ui::IDCANCEL, platform::ui::IDOK}) {
        // The round before has deleted the scene, so each round needs a new one; otherwise the
        // final check would hold without any deletion.
        writeScene();
        m_log.clear();
        m_startResult = startResult;
        theApp().InitInstance({m_scene, "0", "/DELETE"});
        // OK leads on to the main dialog and gives two entries, cancel ends after the first. The
        // scene has to be gone either way.
        EXPECT_EQ(m_log.size(), startResult == platform::ui::IDOK ? 2 : 1);
        EXPECT_FALSE(QFile::exists(m_scene)) << "start dialog's result " << startResult;
    }
}

TEST_F(QuilletStartupTest, MissingSceneTakesTheFormWithAFileField)
{
    m_startResult = platform::ui::IDOK;
    // The path names no file, so both dialogs get template 131 and not 132. The name is still
    // handed on to them.
    theApp().InitInstance({m_dir.filePath("gone.m3d")});
    EXPECT_EQ(m_log, (QStringList{"start 131 gone.m3d", "main 131 gone.m3d"}));
}

TEST_F(QuilletStartupTest, FloorPlansOnlyForTheFirstEdition)
{
    // This class text gives product index 0, the one for which floor plans are loaded, and that
    // happens before the start dialog opens.
    writePsIni("Class=Hearthwise PRO 7\r\n");
    theApp().InitInstance({m_scene});
    EXPECT_EQ(m_log, (QStringList{"plans", "start 132 scene.m3d"}));
}

// Application type 2 shows the explanation in place of the start dialog, and OK goes straight on
// to the main dialog. The wish not to see it again is stored as 0, so the second run opens the
// main dialog at once.
TEST_F(QuilletStartupTest, QuickShareShowsTheExplanationOnce)
{
    writePsIni("AppType=2\r\nRegKeyIn=Software\\Korvath\\Tessaro\r\n");
    m_noShowAgain = true;
    theApp().InitInstance({m_scene});
    EXPECT_EQ(m_log, (QStringList{"explanation", "main 132 scene.m3d"}));
    EXPECT_EQ(theApp().ReadShowExplanation(), 0);

    m_log.clear();
    theApp().InitInstance({m_scene});
    EXPECT_EQ(m_log, QStringList{"main 132 scene.m3d"});

    // Closed other than with OK: the program ends at once, the handed-over scene with it.
    theApp().WriteShowExplanation(1);
    m_log.clear();
    m_explanationResult = platform::ui::IDCANCEL;
    theApp().InitInstance({m_scene, "/DELETE"});
    EXPECT_EQ(m_log, QStringList{"explanation"});
    EXPECT_FALSE(QFile::exists(m_scene));
    // The box for not showing it again is still ticked in this run, but the value stays 1: the
    // choice is stored only when the explanation is closed with OK.
    EXPECT_EQ(theApp().ReadShowExplanation(), 1);
}

}  // namespace
