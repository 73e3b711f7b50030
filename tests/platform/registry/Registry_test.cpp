/*
 * Checks the registry store from its keys down to its text files: what is written through a Key
 * lands in the file of its hive and is found again in any case. Sections lie under one application
 * key, and reading takes the user's key, turning to the machine's when the user has none. The
 * store's places and the application key path are shared by the whole process, so the fixture
 * points them at a fresh folder before each test and puts them back afterwards.
 */
#include "platform/registry/ApplicationKey.h"
#include "support/UsersFileWriting.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::registry;

namespace {

// A file that cannot be opened reads as empty here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    // All parts but the last are the folder, which may not exist yet when a test writes a store
    // before any key was made.
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every test gets its own user configuration folder and machine data folder.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The variable belongs to the whole process, so its value is kept for TearDown.
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        setMachineDataFolder(m_dir.filePath(QStringLiteral("machine")));
        resetApplicationKeyPath();
    }
    void TearDown() override
    {
        // A variable that was not set comes back empty, which the XDG rules treat alike.
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        setMachineDataFolder({});
        resetApplicationKeyPath();
    }
    QString userFile() const { return m_dir.filePath(QStringLiteral("config/tessaro/registry.ini")); }
    QString machineFile() const { return m_dir.filePath(QStringLiteral("machine/registry.ini")); }

    QTemporaryDir m_dir;
    QByteArray m_savedConfig;
};

} // namespace

TEST_F(RegistryTest, TypedValuesRoundTripThroughTheUserFile)
{
    EXPECT_EQ(storeFilePath(Hive::CurrentUser), userFile());
    const auto frame = createUserSection(u"MainFrm");
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->setDword(u"firstboot", 0));
    // The highest bit is set, so a value squeezed through a signed number would show.
    ASSERT_TRUE(frame->setDword(u"x", 0x80000000u));
    const auto print = createUserSection(u"Print");
    ASSERT_TRUE(print->setDouble(u"MarginLeft", 10.0));
    // Quotes and a backslash are part of the store's own syntax, so they must be escaped in the
    // file and come back bare.
    ASSERT_TRUE(print->setString(u"Font", u"ＭＳ ゴシック \"q\" \\"));
    ASSERT_TRUE(print->setBinary(u"Blob", QByteArray("\x01\xFF", 2)));
    ASSERT_TRUE(print->setString(u"", u"default"));

    // The exact bytes are compared, as the file must stay readable to later runs. 10.0 is the
    // double 0x4024000000000000, written lowest byte first, hence 24,40 at the end. Text is UTF-8,
    // and the value with the empty name is written as "@".
    EXPECT_EQ(readAll(userFile()), QByteArray(
        "; Tessaro registry store\n"
        "\n[Software\\Korvath\\Tessaro\\MainFrm]\n"
        "\"firstboot\"=dword:00000000\n"
        "\"x\"=dword:80000000\n"
        "\n[Software\\Korvath\\Tessaro\\Print]\n"
        "\"MarginLeft\"=hex:00,00,00,00,00,00,24,40\n"
        "\"Font\"=\"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF \\\"q\\\" \\\\\"\n"
        "\"Blob\"=hex:01,ff\n"
        "@=\"default\"\n"));
    // The lock beside the store is gone once the writes are done.
    EXPECT_FALSE(QFile::exists(userFile() + QStringLiteral(".lock")));

    // Names of keys and values in any case.
    const auto read = openApplicationSection(u"PRINT");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->path(), u"Software\\Korvath\\Tessaro\\Print"_qs);
    EXPECT_EQ(read->readDouble(u"marginleft"), 10.0);
    EXPECT_EQ(read->readString(u"FONT"), u"ＭＳ ゴシック \"q\" \\"_qs);
    EXPECT_EQ(read->readString(u""), u"default"_qs);
    EXPECT_EQ(read->value(u"blob")->data, QByteArray("\x01\xFF", 2));
    EXPECT_EQ(openApplicationSection(u"mainfrm")->readDword(u"X"), 0x80000000u);
    // Names come in the order they were first set, not sorted, each in the spelling it was set
    // with.
    EXPECT_EQ(read->valueNames(), QStringList({u"MarginLeft"_qs, u"Font"_qs, u"Blob"_qs, QString()}));

    // Rewriting keeps the value's place and first spelling.
    ASSERT_TRUE(read->setDouble(u"MARGINLEFT", 12.5));
    EXPECT_EQ(read->valueNames().front(), u"MarginLeft"_qs);
    EXPECT_EQ(read->readDouble(u"MarginLeft"), 12.5);
}

TEST_F(RegistryTest, MachineScopeOnlyWhenTheUserKeyIsMissing)
{
    const auto machine = Key::create(Hive::LocalMachine, u"Software\\Korvath\\Tessaro\\Paper");
    ASSERT_TRUE(machine);
    ASSERT_TRUE(machine->setDword(u"Type", 9));
    ASSERT_TRUE(Key::create(Hive::LocalMachine, u"Software\\Korvath\\Tessaro\\Directories")
                    ->setString(u"CommonDataDir", u"/opt/tessaro/data"));

    // Creating the machine's key must not make one for the user, or the fallback on the next line
    // would not be reached.
    EXPECT_FALSE(Key::open(Hive::CurrentUser, applicationKeyPath()));
    EXPECT_EQ(openApplicationSection(u"Paper")->readDword(u"Type"), 9u);

    // Once the user has the key, the machine's sections are not looked at, even
    // those the user lacks.
    ASSERT_TRUE(createUserSection(u"MainFrm"));
    // The choice falls on the application key as a whole and not section by section: MainFrm alone
    // is enough to hide the machine's Paper.
    EXPECT_FALSE(openApplicationSection(u"Paper"));
    EXPECT_EQ(openApplicationKeyForRead()->hive(), Hive::CurrentUser);
    // What only the machine holds is still read from it directly.
    EXPECT_EQ(openMachineSection(u"Directories")->readString(u"CommonDataDir"), u"/opt/tessaro/data"_qs);

    // Neither key: nothing to read.
    setApplicationKeyPath(u"Software\\Korvath\\Corbel PRO 3"_qs);
    // The new path names a key that neither hive has, though both still hold the old one.
    EXPECT_FALSE(openApplicationKeyForRead());
    ASSERT_TRUE(createUserSection(u"Others"));
    EXPECT_TRUE(Key::open(Hive::CurrentUser, u"software\\korvath\\corbel pro 3\\others"));
}

// A reader goes by the number of bytes and not by the stored type. What does not fit counts as
// missing, so the caller gets nothing rather than a cut value.
TEST_F(RegistryTest, SizesDecideWhatIsRead)
{
    const auto key = createUserSection(u"Parameter");
    ASSERT_TRUE(key);
    // Lowest byte first: 2A 01 widens to 2A 01 00 00, which is 0x012A or 298.
    key->setBinary(u"short", QByteArray("\x2A\x01", 2));
    // One byte more than a dword holds, so it is refused and not cut to four.
    key->setBinary(u"five", QByteArray(5, '\1'));
    key->setDword(u"dword", 7);
    // With its terminator, 260 characters take 261 * 2 = 522 bytes, over the limit of 520; the 259
    // below take just 520.
    key->setString(u"long", QString(260, u'x'));
    key->setString(u"fits", QString(259, u'x'));

    EXPECT_EQ(key->readDword(u"short"), 0x012Au); // widened with zeros
    EXPECT_FALSE(key->readDword(u"five"));
    EXPECT_FALSE(key->readDword(u"missing"));
    EXPECT_FALSE(key->readDouble(u"dword"));      // not 8 bytes: missing
    // The bytes 07 00 00 00 read as UTF-16 are the character 7 and then a terminator, which ends
    // the text.
    EXPECT_EQ(key->readString(u"dword"), QString(QChar(7))); // the type is not checked
    EXPECT_FALSE(key->readString(u"long"));
    EXPECT_EQ(key->readString(u"fits")->size(), 259);
    // The caller's own limit works the same way: 259 characters do not fit into 63, so the value
    // is missing.
    EXPECT_FALSE(key->readString(u"fits", 63));

    // A text stored without its terminator fills the 520 bytes with 260
    // characters: longer than the 259 a reader takes, so missing as well.
    const auto unterminated = [](qsizetype length) {
        // Value::string ends its data with a terminator of two bytes, and chopping them off leaves
        // the bare characters.
        return Value{ValueType::String, Value::string(QString(length, u'y')).data.chopped(2)};
    };
    key->setValue(u"bare260", unterminated(260));
    key->setValue(u"bare259", unterminated(259));
    EXPECT_FALSE(key->readString(u"bare260"));
    EXPECT_EQ(key->readString(u"bare259"), QString(259, u'y'));
}

TEST_F(RegistryTest, DeletingValuesAndKeys)
{
    const auto prompt = createUserSection(u"Prompt");
    prompt->setDword(u"a", 1);
    prompt->setDword(u"b", 1);
    // Sub is named on the way to Deeper alone, so it has no entry of its own in the store.
    createUserSection(u"Prompt\\Sub\\Deeper");
    // Shares its first letters with Prompt, so a deletion that matched by text and not by whole
    // names would take it along.
    createUserSection(u"Prompt2");
    // A key made with its parents: the parents open, and stay when it goes.
    const auto sub = Key::open(Hive::CurrentUser, prompt->path() + u"\\sub"_qs);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->path(), prompt->path() + u"\\Sub"_qs);
    EXPECT_EQ(sub->subKeyNames(), QStringList({u"Deeper"_qs}));
    EXPECT_TRUE(sub->deleteSubKeyTree(u"deeper"));
    // Sub existed through Deeper alone, so deleting Deeper must leave an entry for it behind.
    EXPECT_TRUE(Key::open(Hive::CurrentUser, sub->path()));
    EXPECT_TRUE(sub->subKeyNames().isEmpty());
    // One character over the limit for a name, so the key is refused.
    EXPECT_FALSE(Key::create(Hive::CurrentUser, prompt->path() + u'\\' + QString(kMaxKeyNameLength + 1, u'x')));
    EXPECT_TRUE(prompt->deleteValue(u"A"));
    // The value went with the call above, and deleting what is not there reports false.
    EXPECT_FALSE(prompt->deleteValue(u"A"));
    EXPECT_TRUE(prompt->deleteAllValues());
    EXPECT_TRUE(prompt->valueNames().isEmpty());
    // A key without values is still a key.
    EXPECT_TRUE(Key::open(Hive::CurrentUser, prompt->path()));

    const auto app = Key::open(Hive::CurrentUser, applicationKeyPath());
    EXPECT_EQ(app->subKeyNames(), QStringList({u"Prompt"_qs, u"Prompt2"_qs}));
    EXPECT_TRUE(app->deleteSubKeyTree(u"prompt"));
    // Deleting a key takes the keys below it too.
    EXPECT_FALSE(Key::open(Hive::CurrentUser, prompt->path() + u"\\Sub"_qs));
    EXPECT_EQ(app->subKeyNames(), QStringList({u"Prompt2"_qs}));
    // An empty name would stand for the application key itself, so it is refused instead of
    // clearing everything under it.
    EXPECT_FALSE(app->deleteSubKeyTree(u""));
}

TEST_F(RegistryTest, ChangesByAnotherProcessAreSeen)
{
    // This process has used the store before the file changes, so the read below must notice the
    // change and not answer from what it knew.
    ASSERT_TRUE(createUserSection(u"Others")->setDword(u"n", 1));
    // Another program rewrites the store (a different size, so the change shows).
    ASSERT_TRUE(writeAll(userFile(), "[Software\\Korvath\\Tessaro\\Others]\n\"n\"=dword:00000002\n\"m\"=dword:3\n"));
    const auto others = openApplicationSection(u"Others");
    ASSERT_TRUE(others);
    EXPECT_EQ(others->readDword(u"n"), 2u);
    // A dword may have fewer than eight digits in the file.
    EXPECT_EQ(others->readDword(u"m"), 3u);
}

// Bad lines in a store are dropped one at a time, and the good ones around them still count. A
// store that cannot be read at all must not be taken for an empty one, since the next write would
// then replace the user's settings.
TEST_F(RegistryTest, HostileStoreFiles)
{
    // Nine digits are too many for a dword, and 100 in hex is too big for a byte. The empty header
    // ends the section, so "orphan" belongs to no key, and the repeated header goes on with the
    // key it names.
    ASSERT_TRUE(writeAll(userFile(),
        "garbage before any key\n"
        "[Software\\Korvath\\Tessaro\\Color]\n"
        "\"ok\"=dword:0000000a\n"
        "\"toolong\"=dword:123456789\n"
        "\"badhex\"=hex:zz,01\n"
        "\"bigbyte\"=hex:100\n"
        "\"unterminated=\"x\n"
        "\"badescape\"=\"\\q\"\n"
        "\"type\"=hex(:01\n"
        "no equals here\n"
        "[]\n"
        "\"orphan\"=dword:1\n"
        "[Software\\Korvath\\Tessaro\\Color]\n"
        "\"again\"=\"x\"\n"));
    const auto color = openApplicationSection(u"Color");
    ASSERT_TRUE(color);
    // Just the two sound values are left, one from each of the headers with the same name.
    EXPECT_EQ(color->valueNames(), QStringList({u"ok"_qs, u"again"_qs}));
    EXPECT_EQ(color->readDword(u"ok"), 10u);

    // A store too large to read: every key is missing and nothing is overwritten.
    {
        QFile f(userFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing the contents, one byte over the limit.
        ASSERT_TRUE(f.resize(RegistryStore::kMaxFileSize + 1));
    }
    EXPECT_FALSE(openApplicationSection(u"Color"));
    // Creating has to read the store first, so it fails here too; the size below shows that the
    // file was left alone.
    EXPECT_FALSE(createUserSection(u"Color"));
    EXPECT_EQ(QFileInfo(userFile()).size(), RegistryStore::kMaxFileSize + 1);
}

TEST_F(RegistryTest, UnwritableMachineStore)
{
    // The data folder is a file: the store cannot be made there.
    ASSERT_TRUE(writeAll(m_dir.filePath(QStringLiteral("blocked")), "x"));
    // The store would need a folder of this name, and a plain file stands in its place. Unlike
    // missing permissions, this also stops a test run by root.
    setMachineDataFolder(m_dir.filePath(QStringLiteral("blocked")));
    EXPECT_FALSE(Key::create(Hive::LocalMachine, u"Software\\Korvath\\Tessaro"));
    // The failed create must leave no key behind in memory either.
    EXPECT_FALSE(Key::open(Hive::LocalMachine, u"Software\\Korvath\\Tessaro"));
}

TEST_F(RegistryTest, TheSettingsFileIsReplacedAsEveryUsersFileIs)
{
    // The shared check gets the store's place within the configuration folder and a function that
    // saves it once. It passes in a folder of its own, so the function points the store there
    // before it writes.
    userfile::ExpectWrittenAsAUsersFile(QStringLiteral("tessaro/registry.ini"), [](const QString&, const QString& config) {
        // Replaces the folder set by SetUp; TearDown still puts the first value back.
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        const auto frame = createUserSection(u"MainFrm");
        return frame && frame->setDword(u"x", 7);
    });
}
