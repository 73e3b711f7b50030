#pragma once

#include "platform/registry/RegistryKey.h"

#include <optional>

// The application key and the scope rule of the settings: the key is read under
// the user's hive, and only when the user has no such key at all is the same key
// of the machine (the installation's defaults) read, for every section.
namespace platform::registry {

inline constexpr char16_t kDefaultApplicationKey[] = u"Software\\Korvath\\Tessaro";

// The path of the application key; a plug-in may supply another at start-up.
QString applicationKeyPath();
void setApplicationKeyPath(const QString &path);
void resetApplicationKeyPath();

// The application key to read settings from: the user's when it exists, else the
// machine's, else nothing (every value then takes its default).
std::optional<Key> openApplicationKeyForRead();
// A section of that key, or nothing when the key or the section is missing.
std::optional<Key> openApplicationSection(QStringView section);
// A section of the user's application key for writing, made when missing.
std::optional<Key> createUserSection(QStringView section);
// A key that only the machine holds, such as the common data folder's section.
std::optional<Key> openMachineSection(QStringView section);

} // namespace platform::registry
