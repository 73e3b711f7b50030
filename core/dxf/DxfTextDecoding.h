// The text of a DXF file from its bytes. The version and the code page come
// from the HEADER section, read as plain ASCII before anything is decoded:
// AC1021 (R2007) and later are UTF-8, earlier versions are in the code page
// $DWGCODEPAGE names (ANSI_932 when it names none or one unknown here).
// \U+XXXX escapes become their characters.
#pragma once

#include <QByteArray>
#include <QString>


struct DxfHeaderVariables
{
    QByteArray acadVer;  // "AC1009"...; empty when missing
    QByteArray codePage; // "ANSI_932"...; empty when missing
};

// The two variables as the HEADER section holds them. complete, when given, tells whether the
// scan ended where the HEADER section ends (or the group structure breaks) rather than where the
// bytes ran out, so that more bytes of the same file could not change what it found.
DxfHeaderVariables ScanDxfHeader(QByteArrayView bytes, bool* complete = nullptr);

// How the text values of a DXF file decode, line by line.
class DxfTextCodec
{
public:
    // The code of a file without a byte-order mark, from its HEADER variables.
    explicit DxfTextCodec(const DxfHeaderVariables& header);
    // The code of a UTF-8 file (a byte-order mark, or UTF-16 turned to UTF-8).
    static DxfTextCodec Utf8() { return DxfTextCodec(DxfHeaderVariables{"AC1021", {}}); }
    // The characters of one line, \U+XXXX escapes expanded.
    QString Decode(QByteArrayView line) const;
    // Whether the line reads the same as Latin-1 in this code: printable ASCII (and tabs), without
    // the two characters the Japanese code page maps elsewhere.
    bool IsPlain(QByteArrayView line) const;

private:
    enum class Kind { Utf8, Ansi, CodePage };
    Kind m_kind = Kind::Ansi;
    int m_codePage = 0;
};
// The text of a UTF-16 file (one with a byte-order mark) as UTF-8; null for any other file.
QByteArray DxfUtf16ToUtf8(const QByteArray& bytes);
// Replaces every \U+XXXX by its character.
QString ExpandDxfUnicodeEscapes(const QString& text);
