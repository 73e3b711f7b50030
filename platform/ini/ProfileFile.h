#pragma once

#include "platform/text/Encoding.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// A private-profile (INI) file, read and written as the program's data files
// expect: sections and keys compared without regard to case, values returned as
// written (blanks around them trimmed, one pair of enclosing quotes removed),
// every other line of the file (comments, blank and malformed lines) kept as it
// stands when a value is written. Files in UTF-16 with a byte-order mark, UTF-8
// with a mark, or the ANSI code page are read, and written back in the encoding
// they were read in; a new file is written in the ANSI code page.
namespace platform::ini {

class ProfileFile
{
public:
    enum class Status {
        Ok,       // read, or will be created by save()
        Missing,  // no file: every value takes its default
        TooLarge, // over kMaxFileSize: read as empty and never overwritten
        ReadError // exists but cannot be read: read as empty and never overwritten
    };

    // Larger files are refused rather than read into memory.
    static constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;
    // The buffer of the profile reader holds 511 characters and the terminator.
    static constexpr qsizetype kDefaultMaxLength = 511;

    explicit ProfileFile(QString path);

    const QString &path() const { return m_path; }
    Status status() const { return m_status; }
    text::TextEncoding encoding() const { return m_encoding; }
    void setEncoding(text::TextEncoding encoding) { m_encoding = encoding; }

    // The value, or the default (its trailing blanks removed) when the section or
    // key is missing; at most maxLength characters.
    QString readString(QStringView section, QStringView key, QStringView defaultValue = {},
                       qsizetype maxLength = kDefaultMaxLength) const;
    // The leading decimal integer of the value (0 when there is none), or the default.
    int readInt(QStringView section, QStringView key, int defaultValue) const;
    bool hasSection(QStringView section) const;
    bool hasKey(QStringView section, QStringView key) const;

    // Section names and the keys of a section, as spelt in the file, in file order.
    // A section or key that occurs twice is listed and read at its first place.
    QStringList sectionNames() const;
    QStringList keyNames(QStringView section) const;

    // Sets a value in memory: the line of an existing key is rewritten in place,
    // a new key goes after the last key of its section, a new section at the end.
    // Returns false (and changes nothing) for names or values that cannot stand in
    // the file: line breaks anywhere, '=' or a leading '[' or ';' in a key, ']' in
    // a section name, or empty names.
    bool writeString(QStringView section, QStringView key, QStringView value);
    bool deleteKey(QStringView section, QStringView key);
    bool deleteSection(QStringView section);

    // Writes the file through a temporary file that then replaces it. False when
    // the file could not be written or was not read whole (TooLarge, ReadError).
    bool save();

private:
    struct Key {
        QString name;
        qsizetype line;
    };
    struct Section {
        QString name;
        qsizetype header;   // line of "[name]"
        qsizetype lastLine; // last key line, or the header
        std::vector<Key> keys;
    };

    void parse();
    const Section *findSection(QStringView name) const;
    const Key *findKey(const Section &section, QStringView name) const;

    QString m_path;
    Status m_status = Status::Missing;
    text::TextEncoding m_encoding = text::TextEncoding::Ansi;
    QString m_lineEnd = QStringLiteral("\r\n");
    QStringList m_lines;
    bool m_endsWithLineEnd = true;
    std::vector<Section> m_sections;
};

// One-call forms in the manner of the platform's profile functions: each opens
// the file, and a write saves it at once.
QString getPrivateProfileString(QStringView section, QStringView key, QStringView defaultValue,
                                const QString &path,
                                qsizetype maxLength = ProfileFile::kDefaultMaxLength);
int getPrivateProfileInt(QStringView section, QStringView key, int defaultValue, const QString &path);
bool writePrivateProfileString(QStringView section, QStringView key, QStringView value,
                               const QString &path);

} // namespace platform::ini
