// Single registry values read and written for the settings, and the default
// value of a key.
#pragma once

#include "platform/registry/RegistryKey.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The value as 32 bits, whatever its stored type; the default when the key did
// not open (no key) or the value cannot be read into 4 bytes.
std::uint32_t ReadRegistryValue(const std::optional<platform::registry::Key>& key, QStringView name,
                                std::uint32_t defaultValue);

// Creates or opens the sub-key for setting values into key: success when it
// did, else 0 (and key is empty).
int RegCreateKeyForWrite(std::optional<platform::registry::Key>& key, const platform::registry::Key& parent,
                         QStringView subKey, int success);

// Writes the value as a DWORD only when flag is non-zero.
void RegSetDwordIf(std::uint32_t value, int flag, QStringView name, const platform::registry::Key& key);

// Writes the text as a string value; false when the store could not be written.
bool RegSetString(const platform::registry::Key& key, QStringView name, QStringView text);

// The key's unnamed (default) value, up to 259 characters. False, with text
// emptied, when there is none or it is longer: a caller must not go on with it.
bool ReadKeyDefaultValue(QString& text, const platform::registry::Key& key);
