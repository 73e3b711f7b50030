// Single registry values and the default value of a key.

#include "core/util/RegistryHelpers.h"

#include "platform/registry/ApplicationKey.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::registry::Hive;
using platform::registry::Key;
using platform::registry::Value;

namespace {

// Checks the helpers for single registry values against a real key kept in a temporary folder. The
// fixture redirects the configuration and machine data folders before it creates the key, and puts
// both settings back afterwards. Each test then writes through the key or a helper and reads back
// through the other side.
class RegistryHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        // Must come before the key is created, or the key would land in the user's own
        // configuration.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        platform::registry::setMachineDataFolder(m_dir.filePath(QStringLiteral("machine")));
        key = Key::create(Hive::CurrentUser, u"Software\\Test");
        // A fatal failure here skips the test body, which uses the key without checking it.
        ASSERT_TRUE(key);
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        platform::registry::setMachineDataFolder({});
    }

    QTemporaryDir m_dir;
    QByteArray m_savedConfig;
    std::optional<Key> key;
};

TEST_F(RegistryHelpers, ReadsAnyValueOfUpToFourBytesAndElseTheDefault)
{
    key->setDword(u"Logging", 1);
    key->setValue(u"Short", Value::binary(QByteArray("\x07", 1)));
    key->setValue(u"Text", Value::string(u"a")); // "a" and its terminator: 4 bytes
    key->setDouble(u"Wide", 1.0);
    // Names match regardless of case. Shorter values are widened, so the single byte 7 reads as 7,
    // and the text's bytes 61 00 00 00 read as 0x61. The double takes eight bytes and gives the
    // default 9.
    EXPECT_EQ(ReadRegistryValue(key, u"logging", 9), 1u);
    EXPECT_EQ(ReadRegistryValue(key, u"Short", 9), 7u);
    EXPECT_EQ(ReadRegistryValue(key, u"Text", 9), 0x61u);
    EXPECT_EQ(ReadRegistryValue(key, u"Wide", 9), 9u);
    EXPECT_EQ(ReadRegistryValue(key, u"Missing", 9), 9u);
    EXPECT_EQ(ReadRegistryValue(std::nullopt, u"Logging", 9), 9u);
}

TEST_F(RegistryHelpers, WritesThroughACreatedKey)
{
    std::optional<Key> sub;
    // Success hands back the 5 passed in; the lines below dereference the key and so depend on it.
    ASSERT_EQ(RegCreateKeyForWrite(sub, *key, u"Environment", 5), 5);
    // The second argument is the condition: with 0 nothing is written.
    RegSetDwordIf(3, 0, u"Skipped", *sub);
    RegSetDwordIf(3, 1, u"Debug", *sub);
    EXPECT_TRUE(RegSetString(*sub, u"Name", u"机"));

    const auto again = Key::open(Hive::CurrentUser, u"Software\\Test\\Environment");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->value(u"Skipped"));
    EXPECT_EQ(again->value(u"Debug"), Value::dword(3));
    EXPECT_EQ(again->value(u"Name"), Value::string(u"机"));
}

TEST_F(RegistryHelpers, AFailedDefaultValueReadIsReported)
{
    QString text = QStringLiteral("stale");
    EXPECT_FALSE(ReadKeyDefaultValue(text, *key));
    EXPECT_TRUE(text.isEmpty());

    // The longest text accepted is 259 characters, 260 with its terminator. One more fails and
    // leaves the text empty, not truncated.
    key->setString(u"", QString(260, u'x'));
    EXPECT_FALSE(ReadKeyDefaultValue(text, *key));
    EXPECT_TRUE(text.isEmpty());

    key->setString(u"", QString(259, u'x'));
    EXPECT_TRUE(ReadKeyDefaultValue(text, *key));
    EXPECT_EQ(text, QString(259, u'x'));
}

} // namespace
