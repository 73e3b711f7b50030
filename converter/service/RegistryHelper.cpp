/*
 * Wraps single registry reads and writes so that an unopened key ends in a default or a skipped
 * write. Callers open the key themselves and pass it with a flag; both must be good before the
 * registry is touched.
 */
#include "converter/service/RegistryHelper.h"

#include "platform/text/CodePage.h"

namespace {
constexpr int kFileNotFound = 2;
constexpr int kWriteFault = 29;
}  // namespace

int RegistryHelper::ReadDefaultValue(platform::registry::Hive hive, const QString& subKeyPath, QString& text) const
{
    const auto key = platform::registry::Key::open(hive, subKeyPath);
    if (!key)
        return kFileNotFound;
    // A missing value gives empty text and still 0; the error code stands for an unopened key
    // alone.
    text = key->readString(QString(), 259).value_or(QString());
    return 0;
}

quint32 RegistryHelper::ReadDword(const Key& key, const QString& name, quint32 defaultValue, bool keyIsOpen) const
{
    if (!keyIsOpen || !key)
        return defaultValue;
    return key->readDword(name).value_or(defaultValue);
}

QString RegistryHelper::ReadString(const Key& key, const QString& name, const QString& defaultText, int bufferSize,
                                   bool keyIsOpen) const
{
    if (!keyIsOpen || !key)
        return defaultText;
    const std::optional<QString> text = key->readString(name, 1 << 20);
    // Size is measured in encoded bytes plus the end byte: with 260, 129 double-byte characters
    // (258 + 1) fit and 130 (260 + 1) give the default.
    if (!text || platform::text::toAnsi(*text).size() + 1 > bufferSize)
        return defaultText;
    return *text;
}

int RegistryHelper::WriteDword(const Key& key, const QString& name, quint32 value, bool keyIsOpen) const
{
    // A skipped write also returns 0, so 0 does not prove that the value was stored.
    if (!keyIsOpen || !key)
        return 0;
    return key->setDword(name, value) ? 0 : kWriteFault;
}

int RegistryHelper::WriteString(const Key& key, const QString& name, const QString& text, bool keyIsOpen) const
{
    if (!keyIsOpen || !key)
        return 0;
    return key->setString(name, text) ? 0 : kWriteFault;
}
