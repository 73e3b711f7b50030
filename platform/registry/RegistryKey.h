#pragma once

#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegistryValue.h"

#include <QByteArrayView>
#include <QStringList>

#include <optional>

namespace platform::registry {

// An open registry key: a hive and a path such as "Software\Korvath\Tessaro\MainFrm".
// Key and value names compare without regard to case; the empty value name is
// the key's default value. Reads and writes go to the store at once.
class Key
{
public:
    // The key when it exists, else nothing.
    static std::optional<Key> open(Hive hive, QStringView path);
    // The key, made with its missing parents when needed; nothing when the store
    // cannot be written.
    static std::optional<Key> create(Hive hive, QStringView path);

    std::optional<Key> openSubKey(QStringView name) const;
    std::optional<Key> createSubKey(QStringView name) const;

    Hive hive() const { return m_hive; }
    const QString &path() const { return m_path; }

    std::optional<Value> value(QStringView name) const;

    // Typed reads. Missing values give nothing, and so do values too large for
    // what is asked: more than 4 bytes for a DWORD (a shorter one is widened with
    // zeros), other than 8 bytes for a double, more than maxLength characters and
    // the terminator for a text, or more than maxLength characters when it was
    // stored without one. As with the system's settings, the stored type is not
    // checked; a text ends at its first zero.
    std::optional<quint32> readDword(QStringView name) const;
    std::optional<double> readDouble(QStringView name) const;
    std::optional<QString> readString(QStringView name, qsizetype maxLength = 259) const;

    bool setValue(QStringView name, const Value &value) const;
    bool setDword(QStringView name, quint32 value) const;
    bool setDouble(QStringView name, double value) const;
    bool setString(QStringView name, QStringView text) const;
    bool setBinary(QStringView name, QByteArrayView bytes) const;
    bool deleteValue(QStringView name) const;
    // Deletes every value of the key, keeping the key and its subkeys.
    bool deleteAllValues() const;
    // Deletes the subkey with everything under it.
    bool deleteSubKeyTree(QStringView name) const;

    // Value names as first spelt, in the order they were first written; subkey
    // names in alphabetical order, as the system enumerates them.
    QStringList valueNames() const;
    QStringList subKeyNames() const;

private:
    Key(Hive hive, QString path) : m_hive(hive), m_path(std::move(path)) {}
    QString childPath(QStringView name) const;

    Hive m_hive;
    QString m_path;
};

} // namespace platform::registry
