#pragma once

#include "platform/registry/RegistryValue.h"

#include <QString>
#include <QStringView>

#include <map>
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

// Keys by their case-folded path, so that names compare without regard to case.
using KeyTree = std::map<QString, KeyData>;

// The key path with its parts cut at backslashes, empty parts dropped.
QString normalizePath(QStringView path);
QString foldPath(QStringView path);

// Lines that do not parse are skipped; the parents of every key are made to exist.
KeyTree parseRegistryText(QStringView text);
QString formatRegistryText(const KeyTree &tree);

// Value names compare without regard to case; a new name goes last, an existing
// value keeps its place and spelling.
const Value *findValue(const KeyData &key, QStringView name);
void setKeyValue(KeyData &key, const QString &name, Value value);

// Adds the key and its missing parents.
KeyData &ensureKey(KeyTree &tree, const QString &path);

} // namespace platform::registry
