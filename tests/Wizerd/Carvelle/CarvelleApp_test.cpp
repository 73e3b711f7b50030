/*
 * Checks how the wizard turns its command line and the registry settings into an owner window, a
 * registry key and a data folder. Each test of the fixture gives a fresh CCarvelleApp its
 * arguments through ParseCommandLine; the later calls, SplitRegistryKey and GetCommonDataDir, take
 * no arguments and work from what the app then holds, so the order matters. The fixture moves the
 * settings into a temporary folder and collects the texts of message boxes, so a test can compare
 * both the folder found and what the user is told. A last test, without the fixture, looks into
 * the resource script.
 */
#include "Wizerd/Carvelle/CarvelleApp.h"
#include "Wizerd/Carvelle/CarvelleResources.h"
#include "Wizerd/Carvelle/FolderTools.h"
#include "CarvelleFixture.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceSource.h"

#include <gtest/gtest.h>

using namespace carvelle;
using platform::registry::Hive;
using platform::registry::Key;

namespace {

class CarvelleAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept before it is overwritten, as the variable belongs to the whole process and TearDown
        // has to put it back for the tests that follow.
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        platform::registry::setMachineDataFolder(m_dir.filePath(QStringLiteral("install")));
        // QTemporaryDir makes only the top folder, so the machine folder named above has to be
        // created before a test writes a store or profile into it.
        QDir().mkpath(m_dir.filePath(QStringLiteral("install")));
        // The handler holds a pointer to this fixture, so TearDown must put the previous one back
        // before the fixture goes. Answering at once with IDOK also keeps a test from waiting at a
        // dialog.
        m_previous = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest &r) {
            m_messages << r.text;
            return int(platform::ui::IDOK);
        });
    }
    void TearDown() override
    {
        platform::ui::setMessageBoxHandler(m_previous);
        platform::registry::setMachineDataFolder({});
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
    }
    QString dataFolderFor(const QString &key)
    {
        // A new app for each lookup, so a setting changed between two calls is seen and nothing is
        // carried over from the first.
        CCarvelleApp app;
        app.ParseCommandLine({QStringLiteral("-R:") + key, QStringLiteral("-H:77")});
        app.SplitRegistryKey();
        return app.GetCommonDataDir();
    }

    // What an installation without any setting takes: the data folder beside the program's.
    static QString installedDataFolder()
    {
        // cleanPath resolves the ".." in the text alone: "/x/bin/" with "../data" becomes
        // "/x/data". The result is empty where no such folder exists, so the expectations hold
        // with or without a data folder beside the test program.
        const QString folder = QDir::cleanPath(GetProgramFolder() + QStringLiteral("../data"));
        return QFileInfo(folder).isDir() ? folder : QString();
    }

    QTemporaryDir m_dir;
    QByteArray m_savedConfig;
    platform::ui::MessageBoxHandler m_previous;
    QStringList m_messages;
};

TEST_F(CarvelleAppTest, CommandLineFlags)
{
    struct Case {
        QStringList arguments;
        qint64 owner;
        QString key;
    };
    // Either '-' or '/' starts a flag and the letter's case does not matter. The number begins at
    // the third character and ends at the first one that is no digit, so "-Hx12ab" gives 12 and
    // "-H:" gives 0. Unknown flags and plain words leave both values as they were.
    const Case cases[] = {
        {{QStringLiteral("-H:1234")}, 1234, {}},
        {{QStringLiteral("/h:1234")}, 1234, {}},
        {{QStringLiteral("-H:")}, 0, {}},
        {{QStringLiteral("-Hx12ab")}, 12, {}}, // the character after the letter is skipped
        {{QStringLiteral("-H:-5")}, -5, {}},
        {{QStringLiteral("-r:Software\\Korvath\\Tessaro")}, 0, QStringLiteral("Software\\Korvath\\Tessaro")},
        // A plug-in's own argument goes first; the flags after it still count.
        {{QStringLiteral("/home/user/plan.kvp"), QStringLiteral("-R:K\\T"), QStringLiteral("-H:9")}, 9, QStringLiteral("K\\T")},
        {{QStringLiteral("-X:1"), QStringLiteral("plain")}, 0, {}},
        {{}, 0, {}},
    };
    for (const Case &c : cases) {
        CCarvelleApp app;
        app.ParseCommandLine(c.arguments);
        EXPECT_EQ(app.ownerWindow(), c.owner) << qPrintable(c.arguments.join(u' '));
        EXPECT_EQ(app.registryKey(), c.key) << qPrintable(c.arguments.join(u' '));
    }
}

TEST_F(CarvelleAppTest, RegistryKeySplitting)
{
    struct Case {
        QString key;
        // No value means that the key is too short to name a company, which is kept apart from an
        // empty name.
        std::optional<QString> company;
        QString profile;
    };
    // The profile is the last part of the key. The part before it is the company only if at least
    // one more part stands in front: "Korvath\Tessaro" has two parts and so yields a profile but
    // no company.
    const Case cases[] = {
        {QStringLiteral("Software\\Korvath\\Tessaro"), QStringLiteral("Korvath"), QStringLiteral("Tessaro")},
        {QStringLiteral("Software\\A\\Korvath\\Tessaro"), QStringLiteral("Korvath"), QStringLiteral("Tessaro")},
        {QStringLiteral("Korvath\\Tessaro"), std::nullopt, QStringLiteral("Tessaro")},
        {QStringLiteral("Tessaro"), std::nullopt, QStringLiteral("Tessaro")},
        {QString(), std::nullopt, QString()},
    };
    for (const Case &c : cases) {
        CCarvelleApp app;
        app.ParseCommandLine({QStringLiteral("-R:") + c.key});
        app.SplitRegistryKey();
        EXPECT_EQ(app.companyKey(), c.company) << qPrintable(c.key);
        EXPECT_EQ(app.profileName(), c.profile) << qPrintable(c.key);
    }
}

TEST_F(CarvelleAppTest, DataFolderComesFromTheMachineKeyCutAtItsFirstZero)
{
    const auto directories = Key::create(Hive::LocalMachine, u"Software\\Korvath\\Tessaro\\Directories");
    ASSERT_TRUE(directories);
    // The zero is inside the stored string, with text after it; the lookup must return only
    // "/opt/tessaro/data".
    ASSERT_TRUE(directories->setString(u"CommonDataDir", QStringLiteral("/opt/tessaro/data") + QChar(0) + QStringLiteral("junk")));
    EXPECT_EQ(dataFolderFor(QStringLiteral("Software\\Korvath\\Tessaro")), QStringLiteral("/opt/tessaro/data"));
    EXPECT_TRUE(m_messages.isEmpty());
    // The user's own data folder comes first, as in the main program, which the wizard saves for.
    const auto user = Key::create(Hive::CurrentUser, u"Software\\Korvath\\Tessaro\\Directories");
    ASSERT_TRUE(user);
    ASSERT_TRUE(user->setString(u"CommonDataDir", QStringLiteral("/home/data")));
    // The machine's value is still in place here, so this shows that the user's value wins, not
    // merely that it fills a gap.
    EXPECT_EQ(dataFolderFor(QStringLiteral("Software\\Korvath\\Tessaro")), QStringLiteral("/home/data"));
}

TEST_F(CarvelleAppTest, MissingKeysAreReportedAndNothingIsCreated)
{
    struct Case {
        const char16_t *existing;
        const char *message;
    };
    // Each key lets the lookup get one level further before it fails. With "Software\Korvath"
    // present, for instance, the first two levels open and the missing "Tessaro" gives the hAppKey
    // message.
    const Case cases[] = {
        {u"Other", "SoftKey Open Error[2]"},
        {u"Software\\Other", "hCompanyKey Open Error"},
        {u"Software\\Korvath", "hAppKey Open Error"},
        {u"Software\\Korvath\\Tessaro", "hSectionKey Error"},
    };
    for (const Case &c : cases) {
        const QString machine = platform::registry::storeFilePath(Hive::LocalMachine);
        // Every case starts without a store, so the key created next is the only one in it.
        QFile::remove(machine);
        if (c.existing)
            ASSERT_TRUE(Key::create(Hive::LocalMachine, c.existing));
        m_messages.clear();
        // Only the presence of the store file is compared before and after; that the lookup adds
        // no key to it is checked by the failing open below.
        const QByteArray before = QFile::exists(machine) ? QByteArray("store") : QByteArray();
        EXPECT_EQ(dataFolderFor(QStringLiteral("Software\\Korvath\\Tessaro")), installedDataFolder());
        EXPECT_EQ(m_messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_FALSE(Key::open(Hive::LocalMachine, u"Software\\Korvath\\Tessaro\\Directories"));
        EXPECT_EQ(QFile::exists(machine) ? QByteArray("store") : QByteArray(), before);
    }
}

TEST_F(CarvelleAppTest, WithoutMachineSettingsTheUsersSettingIsTakenSilently)
{
    // With no machine store at all the lookup stays silent, unlike the case of a store that exists
    // but lacks the keys.
    EXPECT_EQ(dataFolderFor(QStringLiteral("Software\\Korvath\\Tessaro")), installedDataFolder());
    EXPECT_TRUE(m_messages.isEmpty());
    const auto user = Key::create(Hive::CurrentUser, u"Software\\Korvath\\Tessaro\\Directories");
    ASSERT_TRUE(user);
    ASSERT_TRUE(user->setString(u"CommonDataDir", QStringLiteral("/home/data")));
    EXPECT_EQ(dataFolderFor(QStringLiteral("Software\\Korvath\\Tessaro")), QStringLiteral("/home/data"));
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(CarvelleAppTest, WithoutACompanyTheProfileFileNamesTheDataFolder)
{
    // A key of two parts names no company, so the profile name "Tessaro" is taken as an ini file
    // in the machine data folder.
    ASSERT_TRUE(carvelletest::writeFile(m_dir.filePath(QStringLiteral("install/Tessaro")),
                                        "[Directories]\r\nCommonDataDir=/srv/data\r\n"));
    EXPECT_EQ(dataFolderFor(QStringLiteral("Korvath\\Tessaro")), QStringLiteral("/srv/data"));
    CCarvelleApp bare;
    bare.ParseCommandLine({});
    bare.SplitRegistryKey();
    // Without any key the result is empty, even where a data folder lies beside the program.
    EXPECT_EQ(bare.GetCommonDataDir(), QString());
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST(CarvelleResourcesTest, TheScriptHoldsThePagesTextsAndPictures)
{
    platform::ui::ResourceSource &resources = CarvelleResources();
    // The main sheet's tests expect these two texts as the window title and as the question asked
    // on Cancel.
    EXPECT_EQ(resources.string(57344), QStringLiteral(u"キャビネット作成ウィザード"));
    EXPECT_EQ(resources.string(131), QStringLiteral(u"キャビネット作成ウィザードを終了してよろしいですか？"));
    for (unsigned dialog : {107u, 108u, 133u, 203u})
        EXPECT_NE(resources.dialog(dialog), nullptr) << dialog;
}

} // namespace
