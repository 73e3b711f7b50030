/*
 * Keeps an INI file as a list of text lines with an index of sections and keys that refers to them
 * by line number, so an edit leaves the comments and order of other lines alone. The constructor
 * reads and splits the file, and parse builds the index. Lookups ignore case and take the first
 * match. Each edit changes the lines and parses again, because line numbers and pointers into the
 * index no longer hold. Edits stay in memory until save writes the whole file.
 */
#include "platform/ini/ProfileFile.h"

#include "platform/paths/ReplacingFile.h"
#include "platform/text/BoundedRead.h"
#include "platform/text/NumberParse.h"

#include <QFile>

namespace platform::ini {
namespace {

// Compares without trimming, so a name passed with spaces around it doesn't match; writeString
// trims its names first.
bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a name or value would turn into an extra line when the file is read again.
bool hasLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// "[name]" gives name; anything else an empty view (and false).
bool sectionHeader(QStringView line, QStringView &name)
{
    const QStringView t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return false;
    // Text after the bracket is ignored, so "[a] x" gives a. "[]" counts as a header with an empty
    // name.
    name = t.sliced(1, close - 1).trimmed();
    return true;
}

// "key=value" gives key; comments and lines without '=' or without a key give false.
bool keyLine(QStringView line, QStringView &key)
{
    const QStringView t = line.trimmed();
    if (t.startsWith(u';'))
        return false;
    const qsizetype eq = t.indexOf(u'=');
    // Covers both a missing '=' (-1) and one with nothing before it (0).
    if (eq <= 0)
        return false;
    key = t.first(eq).trimmed();
    return !key.isEmpty();
}

// Splits at the first '=', so "a=b=c" gives b=c. One pair of matching quotes is removed, which
// keeps spaces inside them; a single quote character stays.
QString valueOf(const QString &line)
{
    QStringView value = QStringView(line).sliced(line.indexOf(u'=') + 1).trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value.toString();
}

} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path))
{
    QFile file(m_path);
    // A missing file isn't an error: the object stays empty, and save can create the file.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_status = Status::ReadError;
        return;
    }
    QByteArray bytes;
    // Both failures leave the lines empty, and save refuses in these states so that it can't
    // replace a file that was never read.
    switch (text::readBounded(file, kMaxFileSize, bytes)) {
    case text::BoundedRead::Ok: break;
    case text::BoundedRead::TooLarge: m_status = Status::TooLarge; return;
    case text::BoundedRead::Error: m_status = Status::ReadError; return;
    }
    m_status = Status::Ok;
    m_encoding = text::encodingFromMark(bytes);
    const QString content = text::decodeText(bytes, m_encoding);
    if (content.isEmpty())
        return;
    m_lines = content.split(u'\n');
    // Text that ends in a line end leaves an empty last piece: "a\nb\n" splits into a, b and an
    // empty string. The piece is dropped and remembered so that save can restore the line end.
    m_endsWithLineEnd = m_lines.back().isEmpty();
    if (m_endsWithLineEnd)
        m_lines.removeLast();
    // The first line decides the line end for the whole file, so this must run before the '\r'
    // characters are removed below. A file with mixed line ends is saved with one kind.
    if (!m_lines.isEmpty() && !m_lines.front().endsWith(u'\r'))
        m_lineEnd = QStringLiteral("\n");
    for (QString &line : m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    parse();
}

// Rebuilds the index from m_lines. Keys before the first header are left out, and comments and
// blank lines stay only in m_lines. Pointers from findSection and findKey are invalid afterwards.
void ProfileFile::parse()
{
    m_sections.clear();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        QStringView name;
        if (sectionHeader(m_lines[i], name)) {
            m_sections.push_back(Section{name.toString(), i, i, {}});
        } else if (!m_sections.empty() && keyLine(m_lines[i], name)) {
            m_sections.back().keys.push_back(Key{name.toString(), i});
            // Stays at the header for a section without keys; writeString inserts new keys right
            // after this line.
            m_sections.back().lastLine = i;
        }
    }
}

const ProfileFile::Section *ProfileFile::findSection(QStringView name) const
{
    for (const Section &s : m_sections) {
        if (sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

const ProfileFile::Key *ProfileFile::findKey(const Section &section, QStringView name) const
{
    for (const Key &k : section.keys) {
        if (sameName(k.name, name))
            return &k;
    }
    return nullptr;
}

QString ProfileFile::readString(QStringView section, QStringView key, QStringView defaultValue,
                                qsizetype maxLength) const
{
    QString value;
    const Section *s = findSection(section);
    const Key *k = s ? findKey(*s, key) : nullptr;
    if (k) {
        // A key that is present but empty gives an empty string, not the default.
        value = valueOf(m_lines[k->line]);
    } else {
        qsizetype end = defaultValue.size();
        // Only the default loses its trailing spaces here: "abc  " becomes "abc".
        while (end > 0 && defaultValue[end - 1] == u' ')
            --end;
        value = defaultValue.first(end).toString();
    }
    // Applies to found values and defaults alike; a negative limit counts as 0 and gives an empty
    // string.
    value.truncate(std::max<qsizetype>(0, maxLength));
    return value;
}

int ProfileFile::readInt(QStringView section, QStringView key, int defaultValue) const
{
    // The default is only for a missing key; a value that is present goes to text::toInt, whatever
    // it holds.
    if (!hasKey(section, key))
        return defaultValue;
    return text::toInt(readString(section, key));
}

bool ProfileFile::hasSection(QStringView section) const
{
    return findSection(section) != nullptr;
}

bool ProfileFile::hasKey(QStringView section, QStringView key) const
{
    const Section *s = findSection(section);
    return s && findKey(*s, key);
}

QStringList ProfileFile::sectionNames() const
{
    QStringList names;
    for (const Section &s : m_sections) {
        // Compares addresses: findSection returns the first section of that name, so a repeated
        // one is listed once, even if its case differs.
        if (findSection(s.name) == &s)
            names.append(s.name);
    }
    return names;
}

QStringList ProfileFile::keyNames(QStringView section) const
{
    QStringList names;
    if (const Section *s = findSection(section)) {
        for (const Key &k : s->keys) {
            // Skips repeated keys in the same way, as reads see only the first.
            if (findKey(*s, k.name) == &k)
                names.append(k.name);
        }
    }
    return names;
}

bool ProfileFile::writeString(QStringView section, QStringView key, QStringView value)
{
    const QStringView trimmedSection = section.trimmed();
    const QStringView trimmedKey = key.trimmed();
    // Refuses names that wouldn't read back as written: ']' would end the header early, '=' would
    // split the key, and a leading '[' or ';' could make the line a header or a comment. Nothing
    // has changed at this point.
    if (trimmedSection.isEmpty() || trimmedSection.contains(u']') || hasLineBreak(section)
        || trimmedKey.isEmpty() || trimmedKey.contains(u'=') || trimmedKey.startsWith(u'[')
        || trimmedKey.startsWith(u';') || hasLineBreak(key) || hasLineBreak(value))
        return false;

    const QString line = trimmedKey.toString() + u'=' + value.toString();
    const Section *s = findSection(trimmedSection);
    if (!s) {
        m_lines.append(u'[' + trimmedSection.toString() + u']');
        m_lines.append(line);
        m_endsWithLineEnd = true;
    } else if (const Key *k = findKey(*s, trimmedKey)) {
        // Keeps the key's spelling from the file: writing COLOR=2 over Color=1 gives Color=2.
        m_lines[k->line] = k->name + u'=' + value.toString();
    } else {
        const qsizetype at = s->lastLine + 1;
        if (at == m_lines.size())
            m_endsWithLineEnd = true;
        m_lines.insert(at, line);
    }
    parse();
    return true;
}

bool ProfileFile::deleteKey(QStringView section, QStringView key)
{
    const Section *s = findSection(section);
    const Key *k = s ? findKey(*s, key) : nullptr;
    if (!k)
        return false;
    // Removes only the first match, so a later key of the same name becomes the one that is read.
    m_lines.removeAt(k->line);
    parse();
    return true;
}

bool ProfileFile::deleteSection(QStringView section)
{
    const Section *s = findSection(section);
    if (!s)
        return false;
    // The section runs up to the next header, its comments and blank lines included.
    const auto next = std::next(m_sections.begin(), s - m_sections.data() + 1);
    const qsizetype end = next == m_sections.end() ? m_lines.size() : next->header;
    m_lines.remove(s->header, end - s->header);
    parse();
    return true;
}

bool ProfileFile::save()
{
    if (m_status == Status::TooLarge || m_status == Status::ReadError)
        return false;
    QString content = m_lines.join(m_lineEnd);
    if (m_endsWithLineEnd && !m_lines.isEmpty())
        content += m_lineEnd;
    QByteArray bytes = text::byteOrderMark(m_encoding);
    // UTF-8 is saved with its three-byte mark, whatever byteOrderMark gives for it.
    if (m_encoding == text::TextEncoding::Utf8)
        bytes = QByteArray("\xEF\xBB\xBF");
    bytes += text::encodeText(content, m_encoding);

    if (!paths::WriteFileReplacing(m_path, bytes))
        return false;
    // A file that was missing now exists, so the status changes too.
    m_status = Status::Ok;
    return true;
}

QString getPrivateProfileString(QStringView section, QStringView key, QStringView defaultValue,
                                const QString &path, qsizetype maxLength)
{
    // Reads and parses the whole file for one value; a caller that needs many can keep one
    // ProfileFile.
    return ProfileFile(path).readString(section, key, defaultValue, maxLength);
}

int getPrivateProfileInt(QStringView section, QStringView key, int defaultValue, const QString &path)
{
    return ProfileFile(path).readInt(section, key, defaultValue);
}

bool writePrivateProfileString(QStringView section, QStringView key, QStringView value,
                               const QString &path)
{
    ProfileFile file(path);
    // A refused edit skips save, so the file on disk isn't touched.
    return file.writeString(section, key, value) && file.save();
}

} // namespace platform::ini
