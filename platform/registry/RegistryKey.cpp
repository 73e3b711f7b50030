/*
 * Implements registry keys as a hive and a path, with no tree data held in the key itself. Opening
 * checks the path and takes over its stored spelling; later reads and writes find the store again
 * through RegistryStore::of and look the path up in case-folded form. Typed reads decode the raw
 * bytes from value, and typed writes build a Value for setValue. A change callback returns true to
 * have the store saved and false when there is nothing to save.
 */
#include "platform/registry/RegistryKey.h"

#include <QtEndian>

#include <cstring>

namespace platform::registry {

std::optional<Key> Key::open(Hive hive, QStringView path)
{
    const QString normal = normalizePath(path);
    if (!isValidKeyPath(normal))
        return std::nullopt;
    const QString folded = normal.toCaseFolded();
    // A key also counts as existing when only a key below it is stored. The stored spelling is
    // kept, so opening "software\x" may give the path "Software\X".
    const std::optional<QString> spelt = RegistryStore::of(hive).read<std::optional<QString>>(
        [&](const KeyTree &tree) { return existingKeyPath(tree, folded); });
    if (!spelt)
        return std::nullopt;
    return Key(hive, *spelt);
}

std::optional<Key> Key::create(Hive hive, QStringView path)
{
    const QString normal = normalizePath(path);
    if (!isValidKeyPath(normal))
        return std::nullopt;
    // Opening first avoids rewriting the file for a key that is already there, including one that
    // exists only through its subkeys.
    if (auto existing = open(hive, normal))
        return existing;
    const bool made = RegistryStore::of(hive).write([&](KeyTree &tree) {
        ensureKey(tree, normal);
        return true;
    });
    if (!made)
        return std::nullopt;
    return open(hive, normal);
}

QString Key::childPath(QStringView name) const
{
    return m_path + u'\\' + name.toString();
}

std::optional<Key> Key::openSubKey(QStringView name) const
{
    // An empty name would make a path ending in a separator, which normalises back to this key
    // itself.
    return normalizePath(name).isEmpty() ? std::nullopt : open(m_hive, childPath(name));
}

std::optional<Key> Key::createSubKey(QStringView name) const
{
    return normalizePath(name).isEmpty() ? std::nullopt : create(m_hive, childPath(name));
}

std::optional<Value> Key::value(QStringView name) const
{
    const QString folded = m_path.toCaseFolded();
    return RegistryStore::of(m_hive).read<std::optional<Value>>(
        [&](const KeyTree &tree) -> std::optional<Value> {
            // A key that exists only through its subkeys has no entry here, and so no values.
            const auto it = tree.find(folded);
            if (it == tree.end())
                return std::nullopt;
            const Value *v = findValue(it->second, name);
            // The value is copied while the store is locked, as the pointer refers into the tree.
            return v ? std::optional<Value>(*v) : std::nullopt;
        });
}

std::optional<quint32> Key::readDword(QStringView name) const
{
    const auto v = value(name);
    if (!v || v->data.size() > 4)
        return std::nullopt;
    QByteArray bytes = v->data;
    // Zeros go in at the high end: bytes 34 12 become 34 12 00 00, read as 0x1234; empty data
    // reads as 0.
    bytes.resize(4, '\0');
    return qFromLittleEndian<quint32>(bytes.constData());
}

std::optional<double> Key::readDouble(QStringView name) const
{
    const auto v = value(name);
    if (!v || v->data.size() != 8)
        return std::nullopt;
    // Going through an integer fixes the stored byte order as little-endian, whatever the
    // machine's own.
    const quint64 bits = qFromLittleEndian<quint64>(v->data.constData());
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::optional<QString> Key::readString(QStringView name, qsizetype maxLength) const
{
    const auto v = value(name);
    // With the default of 259 this admits 520 bytes: 259 characters and a terminator.
    if (!v || v->data.size() > (maxLength + 1) * 2)
        return std::nullopt;
    QString text;
    // Testing i + 1 skips an odd last byte instead of reading past the data.
    for (qsizetype i = 0; i + 1 < v->data.size(); i += 2) {
        const char16_t c = qFromLittleEndian<char16_t>(v->data.constData() + i);
        if (c == 0)
            break;
        text += QChar(c);
    }
    // A text stored without its terminator may fill the buffer with one
    // character too many.
    if (text.size() > maxLength)
        return std::nullopt;
    return text;
}

bool Key::setValue(QStringView name, const Value &value) const
{
    return RegistryStore::of(m_hive).write([&](KeyTree &tree) {
        // A key deleted meanwhile is made again, as the write of an open key would.
        setKeyValue(ensureKey(tree, m_path), name.toString(), value);
        return true;
    });
}

bool Key::setDword(QStringView name, quint32 value) const
{
    return setValue(name, Value::dword(value));
}

bool Key::setDouble(QStringView name, double value) const
{
    return setValue(name, Value::real(value));
}

bool Key::setString(QStringView name, QStringView text) const
{
    return setValue(name, Value::string(text));
}

bool Key::setBinary(QStringView name, QByteArrayView bytes) const
{
    return setValue(name, Value::binary(bytes.toByteArray()));
}

bool Key::deleteValue(QStringView name) const
{
    const QString folded = m_path.toCaseFolded();
    return RegistryStore::of(m_hive).write([&](KeyTree &tree) {
        const auto it = tree.find(folded);
        if (it == tree.end())
            return false;
        auto &values = it->second.values;
        const auto before = values.size();
        std::erase_if(values, [&](const auto &nv) { return nv.first.compare(name, Qt::CaseInsensitive) == 0; });
        // Without a match the size is unchanged, and returning false spares a rewrite of the file.
        return values.size() != before;
    });
}

bool Key::deleteAllValues() const
{
    const QString folded = m_path.toCaseFolded();
    return RegistryStore::of(m_hive).write([&](KeyTree &tree) {
        const auto it = tree.find(folded);
        if (it == tree.end() || it->second.values.empty())
            return false;
        it->second.values.clear();
        return true;
    });
}

bool Key::deleteSubKeyTree(QStringView name) const
{
    const QString folded = foldPath(childPath(name));
    // Without this check an empty name would fold to this key's own path and delete the key with
    // everything under it.
    if (normalizePath(name).isEmpty())
        return false;
    return RegistryStore::of(m_hive).write([&](KeyTree &tree) {
        const auto before = tree.size();
        std::erase_if(tree, [&](const auto &entry) {
            // The separator in the prefix spares siblings: deleting "a\b" removes "a\b\c" but not
            // "a\bc".
            return entry.first == folded || entry.first.startsWith(folded + u'\\');
        });
        if (tree.size() == before)
            return false;
        // This key may have existed only through the deleted one.
        ensureKey(tree, m_path);
        return true;
    });
}

QStringList Key::valueNames() const
{
    const QString folded = m_path.toCaseFolded();
    return RegistryStore::of(m_hive).read<QStringList>([&](const KeyTree &tree) {
        QStringList names;
        if (const auto it = tree.find(folded); it != tree.end()) {
            for (const auto &nv : it->second.values)
                names.append(nv.first);
        }
        return names;
    });
}

QStringList Key::subKeyNames() const
{
    const QString folded = m_path.toCaseFolded();
    return RegistryStore::of(m_hive).read<QStringList>([&](const KeyTree &tree) {
        QStringList names;
        // The map is ordered by folded name; the second part is the spelling to show.
        for (const auto &entry : subKeys(tree, folded))
            names.append(entry.second);
        return names;
    });
}

} // namespace platform::registry
