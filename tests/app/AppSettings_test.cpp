// The application settings over the user's and the machine's registry stores.

#include "app/settings/AppSettings.h"

#include "elements/ResourceDialogTest.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::registry;

namespace {

// The string table gives the defaults of some texts.
class AppSettingsTest : public elementtest::ResourceDialogTest
{
protected:
    // Redirects both stores into the temporary folder before a test opens a key. The key path is
    // reset last, so that nothing an earlier test left in it carries over.
    void SetUp() override
    {
        ResourceDialogTest::SetUp();
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        setMachineDataFolder(m_dir.filePath(QStringLiteral("machine")));
        resetApplicationKeyPath();
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_saved);
        setMachineDataFolder({});
        resetApplicationKeyPath();
        ResourceDialogTest::TearDown();
    }
    // Opens the section below the application's key, creating it if needed. Values already there
    // survive, which the tests rely on when they read back through it what SaveSettings wrote.
    static Key Section(Hive hive, const QString& section)
    {
        auto key = Key::create(hive, applicationKeyPath() + QLatin1Char('\\') + section);
        EXPECT_TRUE(key);
        return *key;
    }

    QTemporaryDir m_dir;
    QByteArray m_saved;
};

// Two loads around one save: the first finds values only in the machine's key, SaveSettings then
// gives the user a key, and the second load must take that one.
TEST_F(AppSettingsTest, MachineKeyOnlyUntilTheUserHasOne)
{
    Section(Hive::LocalMachine, "Parameter").setDword(u"HandleSize", 7);
    Section(Hive::LocalMachine, "Directories").setString(u"CommonDataDir", u"/opt/data");
    Section(Hive::LocalMachine, "Others").setDword(u"PartsDatabase", 1);
    AppSettings first;
    first.LoadSettings("/opt/tessaro");
    EXPECT_EQ(first.handleSize, 7);
    EXPECT_EQ(first.commonDataDir, "/opt/data");
    EXPECT_EQ(first.backPicture3D, "/opt/data/Back/DefaultBack.bmp");
    EXPECT_EQ(first.maximized, 1) << "the first start is maximised";
    EXPECT_EQ(first.mainX, AppSettings::kUnset);
    EXPECT_EQ(first.defaultFloorColorPath, "01基本\\30ﾃﾞﾌｫﾙﾄ床.cwc");
    EXPECT_EQ(first.partsDatabase, 1) << "an installation switches the parts database on";

    // 4 differs from the machine's 7 and from the default 3, so finding it again proves that the
    // saved value was read.
    first.handleSize = 4;
    first.maximized = 0;
    first.show3D = 1;
    first.clickAngle = 22.5;
    first.ambientBoost = 0.25f;
    first.dbConnectKind = 1;
    first.dbWhereClause = QStringLiteral("WHERE id='%s'");
    first.SaveSettings();

    // The machine's other sections are no longer read once the user has a key.
    Section(Hive::LocalMachine, "Table").setDword(u"FontHeight", 99);
    // Written after the save, so that the save cannot replace it with the first object's folder.
    Section(Hive::CurrentUser, "Directories").setString(u"CommonDataDir", u"/home/me/data");
    AppSettings second;
    second.LoadSettings("/opt/tessaro");
    EXPECT_EQ(second.handleSize, 4);
    EXPECT_EQ(second.tableFontHeight, 40);
    EXPECT_EQ(second.maximized, 0) << "firstboot was written as 0";
    EXPECT_EQ(second.show3D, 0) << "the 3D window does not reopen by itself";
    EXPECT_DOUBLE_EQ(second.clickAngle, 22.5);
    EXPECT_FLOAT_EQ(second.ambientBoost, 0.25f);
    EXPECT_EQ(second.dbConnectKind, 1);
    EXPECT_EQ(second.dbWhereClause, QStringLiteral("WHERE id='%s'"));
    EXPECT_EQ(second.commonDataDir, "/home/me/data") << "the user's choice of data folder wins";
    EXPECT_EQ(Section(Hive::CurrentUser, "Parameter").readDword(u"DefaultHandleSize"), std::nullopt)
        << "factory twins are never written";
}

TEST_F(AppSettingsTest, TheDataFolderDefaultsToTheCatalogueInTheProgramFolder)
{
    // An empty value and the program folder itself, with or without a final slash, lead to the
    // data folder below it; another folder is taken as stored.
    struct Case
    {
        const char* stored;
        const char* expected;
    } cases[] = {{"", "/opt/tessaro/data"},
                 {"/opt/tessaro", "/opt/tessaro/data"},  // what earlier start menus stored
                 {"/opt/tessaro/", "/opt/tessaro/data"},
                 {"/srv/catalogue", "/srv/catalogue"}};
    for (const Case& c : cases) {
        Section(Hive::CurrentUser, "Directories").setString(u"CommonDataDir", QString::fromUtf8(c.stored));
        AppSettings s;
        s.LoadSettings("/opt/tessaro");
        EXPECT_EQ(s.commonDataDir, c.expected) << c.stored;
        EXPECT_EQ(s.backPicture3D, QString::fromUtf8(c.expected) + "/Back/DefaultBack.bmp");
    }
}

TEST_F(AppSettingsTest, ValuesOfTheWrongSizeAndEmptyTexts)
{
    Key dir = Section(Hive::CurrentUser, "Dir");
    dir.setString(u"Data", u"");
    dir.setString(u"DXF", u"/drawings");
    // Eight bytes where a number of four is expected: the value is passed over, not cut to fit,
    // and handleSize takes its default 3.
    Section(Hive::CurrentUser, "Parameter").setBinary(u"HandleSize", QByteArray(8, '\1'));
    Section(Hive::CurrentUser, "Others").setString(u"LastSavedImageType", u"");
    Section(Hive::CurrentUser, "Others").setString(u"DefaultPartsFontname", QString(300, 'x'));
    AppSettings s;
    // Set before loading to show that an empty folder text leaves the member as it was, whereas an
    // empty LastSavedImageType gives way to the default "bmp".
    s.dirData = "/previous";
    s.LoadSettings("/opt/tessaro");
    EXPECT_EQ(s.dirData, "/previous");
    EXPECT_EQ(s.dirDXF, "/drawings");
    EXPECT_EQ(s.handleSize, 3);
    EXPECT_EQ(s.lastSavedImageType, "bmp");
    EXPECT_EQ(s.defaultPartsFontname, "ＭＳ ゴシック") << "a text over 259 characters counts as missing";
}

TEST_F(AppSettingsTest, MainFramePlacementLimits)
{
    // A negative position goes to 0 and one beyond the limit to the limit, so 5000 becomes 1800.
    // kUnset must pass unchanged, or a frame with no stored position would seem to have one.
    struct Case
    {
        int x, expected;
    } cases[] = {{-5, 0}, {500, 500}, {5000, 1800}, {AppSettings::kUnset, AppSettings::kUnset}};
    for (const Case& c : cases) {
        AppSettings s;
        s.mainX = c.x;
        s.ClampMainFrame({1800, 1000});
        EXPECT_EQ(s.mainX, c.expected) << c.x;
    }
}

TEST_F(AppSettingsTest, Histories)
{
    AppSettings s;
    // The newest text comes first and a repeated one moves: c, b, a are held as a, b, c, and
    // adding b again gives b, a, c.
    s.AddStringHistory("c");
    s.AddStringHistory("b");
    s.AddStringHistory("a");
    s.AddStringHistory("b");
    EXPECT_EQ(s.GetStringHistory(0), "b");
    EXPECT_EQ(s.GetStringHistory(1), "a");
    EXPECT_EQ(s.GetStringHistory(2), "c");
    // An index past the end gives the newest entry.
    EXPECT_EQ(s.GetStringHistory(25), "b");
    for (int i = 0; i < 20; ++i)
        s.AddStringHistory(QString::number(i));
    // The loop leaves "19" at index 0 and "0" at index 19; one more text moves each a place on, so
    // index 19 then shows "1".
    s.AddStringHistory("new");
    EXPECT_EQ(s.GetStringHistory(0), "new");
    EXPECT_EQ(s.GetStringHistory(19), "1") << "entry 19 is lost";

    // Each entry ends in a tab, so the last tab must not produce a third, empty entry.
    Section(Hive::CurrentUser, "Others").setString(u"ContentsSearchKeywordHistory", u"x\ty\t");
    AppSettings loaded;
    loaded.LoadSettings("/opt/tessaro");
    EXPECT_EQ(loaded.contentsSearchKeywordHistory, (QStringList{"x", "y"}));
    loaded.SaveSettings();
    EXPECT_EQ(Section(Hive::CurrentUser, "Others").readString(u"ContentsSearchKeywordHistory"), "x\ty\t");
}

TEST_F(AppSettingsTest, GraphicsInitFlags)
{
    // Rows are best read in pairs. Against the first, antialias 2 adds 0x30200, and shadow level 0
    // drops 0x2000 and leaves library 2 instead of raising it to 3. Library 1 stays 1 even with
    // shadows and shading set.
    struct Case
    {
        int library, shadowLv, antialias, shading, reuse, forceRgb, context;
        int expectedLibrary;
        std::uint32_t expectedFlags;
    } cases[] = {
        {2, 2, 0, 0, 0, 0, 0, 3, 0x2020},
        {2, 2, 2, 0, 0, 0, 0, 3, 0x32220},
        {2, 0, 0, 0, 0, 0, 0, 2, 0x20},
        {0, 0, 0, 1, 0, 0, 0, 3, 0x200020},
        {1, 3, 5, 1, 1, 1, 3, 1, 0x8E},
        {1, 0, 0, 0, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        AppSettings s;
        s.graphicLibrary = c.library;
        s.shadowMapResolutionLv = c.shadowLv;
        s.perspectiveViewAntialiasLv = c.antialias;
        s.shadingMethod = c.shading;
        s.reusePixelFormat = c.reuse;
        s.forceRGBColor = c.forceRgb;
        const auto flags = AppSettings::DeriveGraphicsInitFlags(s, c.context);
        EXPECT_EQ(flags.library, c.expectedLibrary) << c.library << "/" << c.shadowLv;
        EXPECT_EQ(flags.flags, c.expectedFlags) << c.library << "/" << c.shadowLv;
    }

    // Environment is read from the user's key every time.
    Section(Hive::CurrentUser, "Environment").setDword(u"GraphicLibrary", 1);
    AppSettings s;
    // LoadSettings is not called: the same object must give the new name as soon as the key
    // changes.
    EXPECT_EQ(s.GetGraphicLibraryName(), "OpenGL");
    Section(Hive::CurrentUser, "Environment").setDword(u"GraphicLibrary", 2);
    EXPECT_EQ(s.GetGraphicLibraryName(), "DirectX");
}

TEST(Fit3DWindow, IntoTheWorkArea)
{
    // A window reaching past the right edge moves left, 1920 - 600 = 1320; one wider than the area
    // is cut to 1920 and starts at 0. With x at kUnset even a width of 5000 stays.
    struct Case
    {
        int x, cx, expectedX, expectedCx;
    } cases[] = {{1500, 600, 1320, 600}, {100, 2500, 0, 1920}, {-50, 800, 0, 800}, {AppSettings::kUnset, 5000,
                                                                                   AppSettings::kUnset, 5000}};
    for (const Case& c : cases) {
        int x = c.x, y = 10, cx = c.cx, cy = 100;
        Fit3DWindowToWorkArea(x, y, cx, cy, QSize(1920, 1040));
        EXPECT_EQ(x, c.expectedX) << c.x << "," << c.cx;
        EXPECT_EQ(cx, c.expectedCx) << c.x << "," << c.cx;
        EXPECT_EQ(y, 10);
    }
}

} // namespace
