/*
 * Wraps single registry reads and writes so that a missing key or value reaches the caller as a
 * default, a zero or an empty text.
 */
#include "core/util/RegistryHelpers.h"

using platform::registry::Key;

std::uint32_t ReadRegistryValue(const std::optional<Key>& key, QStringView name, std::uint32_t defaultValue)
{
    if (!key)
        return defaultValue;
    return key->readDword(name).value_or(defaultValue);
}

int RegCreateKeyForWrite(std::optional<Key>& key, const Key& parent, QStringView subKey, int success)
{
    // The assignment replaces a key the caller held before, even when the creation fails.
    key = parent.createSubKey(subKey);
    return key ? success : 0;
}

void RegSetDwordIf(std::uint32_t value, int flag, QStringView name, const Key& key)
{
    if (flag != 0)
        key.setDword(name, value);
}

bool RegSetString(const Key& key, QStringView name, QStringView text)
{
    return key.setString(name, text);
}

bool ReadKeyDefaultValue(QString& text, const Key& key)
{
    const std::optional<QString> value = key.readString(u"", 259);
    text = value.value_or(QString());
    return value.has_value();
}
