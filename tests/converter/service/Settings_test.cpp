// The service's settings in a private registry, the registry value helpers, and the
// remembered password in the keyring or, without one, in a file only the user can read.
#include "converter/service/CredentialStore.h"
#include "converter/service/Credentials.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/RegistryHelper.h"
#include "converter/service/ServiceSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using platform::registry::Hive;
using platform::registry::Key;

namespace {

// A private registry and configuration folder for one test.
class PrivateConfig {
public:
    PrivateConfig()
    {
        // The variable belongs to the whole process, so the old value is kept for the destructor
        // to put back.
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        ResetTheApp();
        // Assigned after the reset, so that the reset cannot undo it.
        theApp().registryKey = QStringLiteral("Software\\Korvath\\Hearthwise PRO 7");
    }
    // This body runs before the members are destroyed, so the variable no longer points at the
    // temporary folder when m_dir removes it.
    ~PrivateConfig()
    {
        qputenv("XDG_CONFIG_HOME", m_saved);
        ResetTheApp();
    }

private:
    // It is built before the constructor body, which already asks it for a path.
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

}  // namespace

TEST(Settings, NicknameFallsBackToTheApplicationsKeyOnlyWithoutTheConvertersKey)
{
    PrivateConfig config;
    Key::create(Hive::CurrentUser, theApp().registryKey + "\\DAE")->setString(u"NICKNAME", u"daeの名前");
    EXPECT_EQ(theApp().ReadNickname(), QStringLiteral("daeの名前"));
    // Writing an unrelated value is enough to create the converter's key. From then on the
    // application's DAE key is no longer consulted, even though the nickname is still missing.
    Key::create(Hive::CurrentUser, kConverterKey)->setDword(u"UseArea", 2);
    EXPECT_EQ(theApp().ReadNickname(), QString());  // the key exists without the value
    theApp().WriteNickname(QStringLiteral("nick"));
    EXPECT_EQ(theApp().ReadNickname(), QStringLiteral("nick"));
    EXPECT_EQ(theApp().ReadUseArea(), 2);
    // Nothing has been written for this setting yet, so 1 is its default.
    EXPECT_EQ(theApp().ReadShowExplanation(), 1);
    theApp().WriteShowExplanation(0);
    EXPECT_EQ(theApp().ReadShowExplanation(), 0);
    theApp().WriteAccessCode(QStringLiteral("AC1"));
    EXPECT_EQ(theApp().ReadAccessCode(), QStringLiteral("AC1"));
}

TEST(Settings, RegistryHelperReadsDefaultsAndNeverACutText)
{
    PrivateConfig config;
    RegistryHelper helper;
    const RegistryHelper::Key key = Key::create(Hive::CurrentUser, kConverterKey);
    // A key that was never opened, used below to see what a write through it reports.
    const RegistryHelper::Key none;
    EXPECT_EQ(helper.WriteString(key, QStringLiteral("Long"), QString(300, QLatin1Char('x')), true), 0);
    // The limit leaves room for a terminator: 300 characters do not fit in 260, and the whole
    // default is returned instead of a shortened text. They do fit in 301, as the next line shows.
    EXPECT_EQ(helper.ReadString(key, QStringLiteral("Long"), QStringLiteral("default"), 260, true), "default");
    EXPECT_EQ(helper.ReadString(key, QStringLiteral("Long"), QStringLiteral("default"), 301, true).size(), 300);
    EXPECT_EQ(helper.WriteString(key, QStringLiteral("Empty"), QString(), true), 0);
    // A stored empty text counts as a value and does not bring in the default.
    EXPECT_EQ(helper.ReadString(key, QStringLiteral("Empty"), QStringLiteral("d"), 260, true), QString());
    EXPECT_EQ(helper.ReadDword(key, QStringLiteral("Missing"), 7, true), 7u);
    // The value exists but is text, so a number read falls back to the default as for a missing
    // one.
    EXPECT_EQ(helper.ReadDword(key, QStringLiteral("Long"), 7, false), 7u);
    // A write without a key also returns 0, so 0 alone does not prove that something was stored.
    EXPECT_EQ(helper.WriteDword(none, QStringLiteral("X"), 1, false), 0);
    QString text = QStringLiteral("kept");
    EXPECT_NE(helper.ReadDefaultValue(Hive::CurrentUser, QStringLiteral("Software\\Nowhere"), text), 0);
    EXPECT_EQ(text, "kept");
}

TEST(Settings, WithoutAKeyringTheRememberedPasswordGoesToAPrivateFile)
{
    PrivateConfig config;
    // PrivateConfig does not restore this switch, so the test turns it back on at its end.
    credentials::SetKeyringAllowed(false);
    // True tells the caller that the password went to the file. With a keyring, or with nothing to
    // remember, the result is false.
    EXPECT_TRUE(theApp().WriteLoginSettings(1, QStringLiteral("taro@example.jp"), QStringLiteral("abcd1234")));
    const QFileInfo file(credentials::FallbackFile());
    ASSERT_TRUE(file.exists());
    // The owner's bits are left aside; no read or write bit may be set for the group or for
    // others.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                    QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // The question mark would show a missing value. The registry entry is there but empty, so the
    // password is not kept in the registry.
    EXPECT_EQ(Key::open(Hive::CurrentUser, kConverterKey)->readString(u"Password").value_or("?"), QString());
    int remember = 0;
    QString mail, password;
    theApp().ReadLoginSettings(remember, mail, password);
    EXPECT_EQ(remember, 1);
    EXPECT_EQ(mail, "taro@example.jp");
    EXPECT_EQ(password, "abcd1234");

    // Not remembered: the stored password goes, and the caller's stays.
    EXPECT_FALSE(theApp().WriteLoginSettings(0, QStringLiteral("taro@example.jp"), QString()));
    QString callers = QStringLiteral("typed");
    // The variable is filled beforehand to show that a read with remember at 0 leaves a typed
    // password alone.
    theApp().ReadLoginSettings(remember, mail, callers);
    EXPECT_EQ(remember, 0);
    EXPECT_EQ(callers, "typed");
    EXPECT_FALSE(credentials::LoadPassword(QStringLiteral("taro@example.jp")));
    credentials::SetKeyringAllowed(true);
}

TEST(Keyring, TheRememberedPasswordLivesInTheKeyringAndAnOldScrambledOneMovesThere)
{
    // The keyring is reached over the session bus, so without one the test is skipped rather than
    // failed.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "runs on the private session bus of with_keyring.sh";
    PrivateConfig config;
    // A password kept in the private file while no keyring was there leaves it once the keyring holds it.
    credentials::SetKeyringAllowed(false);
    ASSERT_TRUE(credentials::StorePassword(QStringLiteral("taro@example.jp"), QStringLiteral("old")));
    ASSERT_TRUE(QFile::exists(credentials::FallbackFile()));
    credentials::SetKeyringAllowed(true);
    // False here means that the keyring took the password. The file's copy for this address is
    // dropped in the same call.
    EXPECT_FALSE(theApp().WriteLoginSettings(1, QStringLiteral("taro@example.jp"), QStringLiteral("abcd1234")));
    EXPECT_FALSE(QFile::exists(credentials::FallbackFile()));
    EXPECT_EQ(credentials::LoadPassword(QStringLiteral("taro@example.jp")).value_or("none"), "abcd1234");

    // An older version's scrambled value: read once into the keyring, then cleared.
    const QByteArray clear = "oldpass9";
    QByteArray scrambled;
    ASSERT_EQ(ScrambleCredential(&scrambled, 256, &clear, nullptr), 0);
    const auto key = Key::create(Hive::CurrentUser, kConverterKey);
    key->setString(u"MailAddress", u"hanako@example.jp");
    // The scrambled bytes are stored as text one character per byte, the way an older version left
    // them.
    key->setString(u"Password", QString::fromLatin1(scrambled));
    int remember = 0;
    QString mail, password;
    // The remember flag is still 1 from the write above, which is why the password is returned.
    // This read unscrambles the registry value, stores it in the keyring under the new address and
    // empties the registry entry.
    theApp().ReadLoginSettings(remember, mail, password);
    EXPECT_EQ(password, "oldpass9");
    EXPECT_EQ(key->readString(u"Password").value_or("?"), QString());
    EXPECT_EQ(credentials::LoadPassword(QStringLiteral("hanako@example.jp")).value_or("none"), "oldpass9");

    theApp().WriteLoginSettings(0, QStringLiteral("hanako@example.jp"), QString());
    EXPECT_FALSE(credentials::LoadPassword(QStringLiteral("hanako@example.jp")));
}

TEST(Keyring, PasswordsKeptInTheFileMoveToTheKeyringWhenItFirstAnswers)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "runs on the private session bus of with_keyring.sh";
    PrivateConfig config;
    // Two addresses remembered while no keyring answered.
    credentials::SetKeyringAllowed(false);
    EXPECT_TRUE(theApp().WriteLoginSettings(1, QStringLiteral("jiro@example.jp"), QStringLiteral("filepass1")));
    // This address is not the one in the login settings, so a move limited to the current login
    // would leave it behind.
    ASSERT_TRUE(credentials::StorePassword(QStringLiteral("saburo@example.jp"), QStringLiteral("filepass2")));
    ASSERT_TRUE(QFile::exists(credentials::FallbackFile()));

    // The keyring's first answer takes both, and the clear-text file goes; nothing is stored again.
    credentials::SetKeyringAllowed(true);
    int remember = 0;
    QString mail, password;
    // Reading the login of one address is what sets off the move for both. The file may go because
    // no password is left in it.
    theApp().ReadLoginSettings(remember, mail, password);
    EXPECT_EQ(password, "filepass1");
    EXPECT_FALSE(QFile::exists(credentials::FallbackFile()));
    EXPECT_EQ(credentials::LoadPassword(QStringLiteral("saburo@example.jp")).value_or("none"), "filepass2");
    EXPECT_EQ(credentials::LoadPassword(QStringLiteral("jiro@example.jp")).value_or("none"), "filepass1");
}
