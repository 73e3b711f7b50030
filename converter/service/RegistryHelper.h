// Single registry values with defaults: a reader falls back to its default and a writer does
// nothing when the key did not open, so that callers need not test each step.
#pragma once

#include "platform/registry/RegistryKey.h"

#include <QString>

#include <optional>

class RegistryHelper {
public:
    using Key = std::optional<platform::registry::Key>;

    // The unnamed value of the subkey: 0 and the text, or an error code (text untouched)
    // when the key does not open.
    int ReadDefaultValue(platform::registry::Hive hive, const QString& subKeyPath, QString& text) const;
    quint32 ReadDword(const Key& key, const QString& name, quint32 defaultValue, bool keyIsOpen) const;
    // The stored text when it fits into `bufferSize` bytes (the CP932 text and its end),
    // otherwise the default, never a cut text.
    QString ReadString(const Key& key, const QString& name, const QString& defaultText, int bufferSize,
                       bool keyIsOpen) const;
    // 0, or the failure; nothing when the key did not open.
    int WriteDword(const Key& key, const QString& name, quint32 value, bool keyIsOpen) const;
    int WriteString(const Key& key, const QString& name, const QString& text, bool keyIsOpen) const;
};
