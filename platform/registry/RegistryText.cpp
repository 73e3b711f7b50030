/*
 * Turns the store's text into a tree of keys and back, and answers lookups on that tree. Entries
 * are filed under the case-folded, normalised path and carry the path as spelt with their values.
 * Parents need no entry of their own: a key exists when it or a descendant is stored, and
 * existingKeyPath and subKeys find descendants through the tree's ordering. formatValue and
 * parseValue must stay in step, as each of the four written forms (quoted, dword, hex and hex with
 * a type) has its branch in both.
 */
#include "platform/registry/RegistryText.h"

#include <QStringList>
#include <QtEndian>

namespace platform::registry {
namespace {

const QString kHeader = QStringLiteral("; Tessaro registry store");

// Line breaks must be escaped because the parser splits the file into lines before it looks at
// quotes.
QString quote(QStringView text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"; break;
        case u'"': out += u"\\\""; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\0': out += u"\\0"; break;
        default: out += c;
        }
    }
    return out + u'"';
}

// Reads a quoted text at pos; pos ends after the closing quote. False when malformed.
bool unquote(QStringView line, qsizetype &pos, QString &out)
{
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    ++pos;
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == u'"')
            return true;
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (pos >= line.size())
            return false;
        switch (line[pos++].unicode()) {
        case u'\\': out += u'\\'; break;
        case u'"': out += u'"'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u'0': out += QChar(u'\0'); break;
        default: return false;
        }
    }
    return false;
}

// A REG_SZ whose bytes are a whole text with one terminator can be written as a quoted text.
bool plainString(const Value &v, QString &text)
{
    if (v.type != ValueType::String || v.data.size() < 2 || v.data.size() % 2 != 0)
        return false;
    const qsizetype units = v.data.size() / 2 - 1;
    for (qsizetype i = 0; i <= units; ++i) {
        const char16_t c = qFromLittleEndian<char16_t>(v.data.constData() + 2 * i);
        // A zero must stand at the last unit and nowhere before it: bytes 41 00 00 00 pass as "A".
        // A missing terminator or an inner zero sends the value to the hex form, which keeps its
        // bytes exactly.
        if ((c == 0) != (i == units))
            return false;
        if (i < units)
            text += QChar(c);
    }
    return true;
}

QString formatValue(const Value &v)
{
    QString text;
    if (plainString(v, text))
        return quote(text);
    // The value 10 is written as dword:0000000a. A DWORD of another length falls through to the
    // typed hex form, which keeps both type and bytes.
    if (v.type == ValueType::Dword && v.data.size() == 4)
        return QStringLiteral("dword:%1").arg(qFromLittleEndian<quint32>(v.data.constData()), 8, 16, QChar(u'0'));
    QString out = v.type == ValueType::Binary ? QStringLiteral("hex:")
                                              : QStringLiteral("hex(%1):").arg(quint32(v.type), 0, 16);
    for (qsizetype i = 0; i < v.data.size(); ++i) {
        if (i > 0)
            out += u',';
        out += QStringLiteral("%1").arg(quint8(v.data[i]), 2, 16, QChar(u'0'));
    }
    return out;
}

bool parseHexBytes(QStringView text, QByteArray &out)
{
    // formatValue writes a value without bytes as a bare prefix, so empty text means zero bytes
    // and is not an error.
    if (text.trimmed().isEmpty())
        return true;
    for (QStringView part : text.split(u',')) {
        bool ok = false;
        const uint byte = part.trimmed().toUInt(&ok, 16);
        if (!ok || byte > 0xFF)
            return false;
        out.append(char(byte));
    }
    return true;
}

bool parseValue(QStringView text, Value &v)
{
    qsizetype pos = 0;
    if (text.startsWith(u'"')) {
        QString s;
        if (!unquote(text, pos, s) || !text.sliced(pos).trimmed().isEmpty())
            return false;
        v = Value::string(s);
        return true;
    }
    if (text.startsWith(u"dword:")) {
        bool ok = false;
        const QStringView digits = text.sliced(6).trimmed();
        const uint n = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8)
            return false;
        v = Value::dword(n);
        return true;
    }
    if (text.startsWith(u"hex:")) {
        v.type = ValueType::Binary;
        return parseHexBytes(text.sliced(4), v.data);
    }
    if (text.startsWith(u"hex(")) {
        // In "hex(2):41,00" close is 5 and the type is the one digit at index 4; requiring more
        // than 4 refuses "hex():".
        const qsizetype close = text.indexOf(u"):");
        bool ok = false;
        const uint type = close > 4 ? text.sliced(4, close - 4).toUInt(&ok, 16) : 0;
        if (!ok)
            return false;
        v.type = ValueType(type);
        return parseHexBytes(text.sliced(close + 2), v.data);
    }
    return false;
}

} // namespace

QString normalizePath(QStringView path)
{
    QStringList parts;
    // Dropping empty parts turns "\A\\B\" into "A\B".
    for (QStringView part : path.split(u'\\', Qt::SkipEmptyParts))
        parts.append(part.toString());
    return parts.join(u'\\');
}

QString foldPath(QStringView path)
{
    return normalizePath(path).toCaseFolded();
}

const Value *findValue(const KeyData &key, QStringView name)
{
    for (const auto &[n, v] : key.values) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

void setKeyValue(KeyData &key, const QString &name, Value value)
{
    for (auto &[n, v] : key.values) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            // Only the data is replaced; the value keeps its first spelling and its place in the
            // order.
            v = std::move(value);
            return;
        }
    }
    key.values.emplace_back(name, std::move(value));
}

bool isValidKeyPath(QStringView normal)
{
    if (normal.isEmpty())
        return false;
    qsizetype depth = 0;
    // The path must be normalised already: this split keeps empty parts and would count them
    // toward the depth.
    for (QStringView part : normal.split(u'\\')) {
        if (++depth > kMaxKeyDepth || part.size() > kMaxKeyNameLength)
            return false;
    }
    return true;
}

KeyData &ensureKey(KeyTree &tree, const QString &path)
{
    const QString normal = normalizePath(path);
    // try_emplace leaves an existing entry's spelling and values alone. No entries are made for
    // missing parents, which exist through this one.
    return tree.try_emplace(normal.toCaseFolded(), KeyData{normal, {}}).first->second;
}

namespace {

// The first stored key under `folded` (a descendant), or the end.
KeyTree::const_iterator firstDescendant(const KeyTree &tree, const QString &folded)
{
    // The separator keeps "a\bc" from counting as a descendant of "a\b". Keys with this prefix are
    // adjacent in the ordering, so lower_bound lands on the first of them.
    const QString prefix = folded + u'\\';
    const auto it = tree.lower_bound(prefix);
    return it != tree.end() && it->first.startsWith(prefix) ? it : tree.end();
}

// The first `parts` parts of a path.
QString leadingParts(const QString &path, qsizetype parts)
{
    return path.section(u'\\', 0, int(parts) - 1);
}

} // namespace

std::optional<QString> existingKeyPath(const KeyTree &tree, const QString &folded)
{
    if (const auto it = tree.find(folded); it != tree.end())
        return it->second.path;
    const auto below = firstDescendant(tree, folded);
    if (below == tree.end())
        return std::nullopt;
    // The descendant supplies the spelling: "a\b" has one separator, so two parts are taken from
    // "A\B\C", giving "A\B".
    return leadingParts(below->second.path, folded.count(u'\\') + 1);
}

std::map<QString, QString> subKeys(const KeyTree &tree, const QString &folded)
{
    std::map<QString, QString> names;
    const QString prefix = folded + u'\\';
    // Parts count from 0, so the child of "a\b" is part 2: "a\b\c\d" gives "c".
    const int depth = int(folded.count(u'\\')) + 1;
    for (auto it = firstDescendant(tree, folded); it != tree.end() && it->first.startsWith(prefix); ++it) {
        const QString name = it->first.section(u'\\', depth, depth);
        // Several descendants can share a child, such as "a\b\c" and "a\b\c\d"; the first one sets
        // its spelling.
        if (!names.count(name))
            names.emplace(name, it->second.path.section(u'\\', depth, depth));
    }
    return names;
}

KeyTree parseRegistryText(QStringView text)
{
    KeyTree tree;
    KeyData *current = nullptr;
    for (QStringView raw : text.split(u'\n')) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString path = normalizePath(line.sliced(1, line.size() - 2));
            // An invalid header clears current, so the values below it are skipped and do not land
            // in the previous key. A header that occurs again adds to the same key.
            current = isValidKeyPath(path) ? &ensureKey(tree, path) : nullptr;
            continue;
        }
        if (!current)
            continue;
        QString name;
        // Both name forms leave pos where the '=' belongs: 1 for "@=", just past the closing quote
        // for a quoted name.
        qsizetype pos = 0;
        if (line.startsWith(u"@="))
            pos = 1;
        else if (!unquote(line, pos, name))
            continue;
        if (pos >= line.size() || line[pos] != u'=')
            continue;
        Value value;
        // A value that does not parse is left out, and reading goes on with the next line.
        if (parseValue(line.sliced(pos + 1).trimmed(), value))
            setKeyValue(*current, name, std::move(value));
    }
    return tree;
}

QString formatRegistryText(const KeyTree &tree)
{
    QString out = kHeader + u'\n';
    // Keys come out in folded path order. Comment lines are not part of the tree, so a save does
    // not carry them over.
    for (const auto &[folded, key] : tree) {
        out += u'\n' + (u'[' + key.path + u']') + u'\n';
        for (const auto &[name, value] : key.values)
            out += (name.isEmpty() ? QStringLiteral("@") : quote(name)) + u'=' + formatValue(value) + u'\n';
    }
    return out;
}

} // namespace platform::registry
