#pragma once

#include "platform/registry/RegistryValue.h"

#include <QString>
#include <QStringView>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// The text form of a registry store, after the registry editor's export files:
//   [Software\Korvath\Tessaro\MainFrm]
//   "firstboot"=dword:00000000
//   "Margin"=hex:00,00,00,00,00,00,24,40
//   "Name"="text with \\ and \" escaped, \n and \r too"
//   @="the key's default value"
//   "Other"=hex(7):61,00,00,00,00,00
namespace platform::registry {

struct KeyData {
    QString path; // as first spelt
    std::vector<std::pair<QString, Value>> values; // in the order they were first set
};

// Keys by their case-folded path, so that names compare without regard to case. A key's parents
// exist through it without entries of their own (a key made or read with its parents is one
// entry, one header in the text), which keeps reading and writing linear in the text.
using KeyTree = std::map<QString, KeyData>;

// The limits of key paths, as the system's registry has them: deeper or longer ones are refused.
constexpr qsizetype kMaxKeyDepth = 512;
constexpr qsizetype kMaxKeyNameLength = 255;

// The key path with its parts cut at backslashes, empty parts dropped.
QString normalizePath(QStringView path);
QString foldPath(QStringView path);
// Whether a normalized path names a key: not empty, within the depth and name length limits.
bool isValidKeyPath(QStringView normal);

// Lines that do not parse are skipped, and so are the values under a key path beyond the limits.
KeyTree parseRegistryText(QStringView text);
QString formatRegistryText(const KeyTree &tree);

// Value names compare without regard to case; a new name goes last, an existing
// value keeps its place and spelling.
const Value *findValue(const KeyData &key, QStringView name);
void setKeyValue(KeyData &key, const QString &name, Value value);

// Adds the key (its parents exist through it).
KeyData &ensureKey(KeyTree &tree, const QString &path);
// The path of a key as first spelt when it exists, with an entry or as the parent of one.
std::optional<QString> existingKeyPath(const KeyTree &tree, const QString &folded);
// The names of a key's direct subkeys, by their folded names.
std::map<QString, QString> subKeys(const KeyTree &tree, const QString &folded);

} // namespace platform::registry
