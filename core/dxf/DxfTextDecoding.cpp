/*
 * Decides which characters a DXF file's bytes stand for and turns its values into QStrings.
 * ScanDxfHeader collects the version and code page, the codec built from them settles on one kind
 * of decoding, and IsPlain and Decode both follow that kind. UTF-16 input skips the scan:
 * DxfUtf16ToUtf8 converts it whole and ReadDxfBytes puts a UTF-8 mark before the result.
 */
#include "core/dxf/DxfTextDecoding.h"

#include "platform/text/CodePage.h"
#include "platform/text/Encoding.h"
#include "platform/text/WindowsCodePage.h"

#include <QStringDecoder>

namespace {

// Lines of bytes ended by CR LF, LF or CR.
class ByteLines
{
public:
    explicit ByteLines(QByteArrayView bytes) : m_bytes(bytes) {}
    bool Next(QByteArrayView& line)
    {
        if (m_pos >= m_bytes.size())
            return false;
        const qsizetype start = m_pos;
        while (m_pos < m_bytes.size() && m_bytes[m_pos] != '\n' && m_bytes[m_pos] != '\r')
            ++m_pos;
        line = m_bytes.sliced(start, m_pos - start);
        // CR LF counts as one line end; taken as two it would add an empty line and swap codes
        // with values from there on.
        if (m_pos < m_bytes.size()) {
            const bool cr = m_bytes[m_pos] == '\r';
            ++m_pos;
            if (cr && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n')
                ++m_pos;
        }
        return true;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

DxfHeaderVariables ScanDxfHeader(QByteArrayView bytes, bool* complete)
{
    DxfHeaderVariables found;
    ByteLines lines(bytes);
    QByteArrayView line;
    QByteArray variable;
    bool codeLine = true;
    bool stopped = false;
    int code = -1;
    while (!stopped && lines.Next(line)) {
        if (codeLine) {
            bool ok = false;
            code = line.trimmed().toInt(&ok);
            // A code that is no number also counts as complete, so ReadHead stops reading further
            // blocks for a header that cannot be followed.
            stopped = !ok;
        } else {
            const QByteArrayView value = line.trimmed();
            if (code == 0 && (value == "ENDSEC" || value == "EOF"))
                stopped = true;
            else if (code == 9)
                variable = value.toByteArray();
            else if (variable == "$ACADVER" && code == 1)
                found.acadVer = value.toByteArray();
            else if (variable == "$DWGCODEPAGE" && code == 3)
                found.codePage = value.toByteArray().toUpper();
        }
        codeLine = !codeLine;
    }
    if (complete)
        *complete = stopped;
    return found;
}

DxfTextCodec::DxfTextCodec(const DxfHeaderVariables& header)
{
    // From R2007 on the text is UTF-8 whatever the code page says.
    if (header.acadVer.size() == 6 && header.acadVer.startsWith("AC") && header.acadVer >= "AC1021") {
        m_kind = Kind::Utf8;
        return;
    }
    if (header.codePage.startsWith("ANSI_") && header.codePage != "ANSI_932") {
        bool ok = false;
        const int number = header.codePage.mid(5).toInt(&ok);
        // A page that cannot be converted leaves the kind unchanged.
        if (ok && platform::text::fromWindowsCodePage("", number)) {
            m_kind = Kind::CodePage;
            m_codePage = number;
        }
    }
}

bool DxfTextCodec::IsPlain(QByteArrayView line) const
{
    for (const char c : line) {
        // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7E).
        if ((c < 0x20 && c != '\t') || c > 0x7E || (m_kind == Kind::Ansi && (c == '\\' || c == '~')))
            return false;
    }
    return true;
}

QString DxfTextCodec::Decode(QByteArrayView line) const
{
    QString text;
    if (IsPlain(line))
        text = QString::fromLatin1(line);
    else if (m_kind == Kind::Utf8)
        text = QString::fromUtf8(line);
    else if (std::optional<QString> page; m_kind == Kind::CodePage && (page = platform::text::fromWindowsCodePage(line, m_codePage)))
        text = *page;
    else
        text = platform::text::fromAnsi(line);
    return ExpandDxfUnicodeEscapes(text);
}

QByteArray DxfUtf16ToUtf8(const QByteArray& bytes)
{
    // The null result tells ReadDxfBytes that the bytes are not UTF-16.
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"))
        return {};
    QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
    return text.toUtf8();
}

QString ExpandDxfUnicodeEscapes(const QString& text)
{
    qsizetype at = text.indexOf(u"\\U+", 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (at >= 0) {
        char32_t code = 0;
        int digits = 0;
        while (digits < 4 && at + 3 + digits < text.size()) {
            const int d = HexDigit(text.at(at + 3 + digits));
            if (d < 0)
                break;
            code = code * 16 + char32_t(d);
            ++digits;
        }
        // "\U+00E9" gives 14 * 16 + 9 = 233 and skips 3 + 4 = 7 characters. With fewer than four
        // digits, from stays put and the escape is copied as written.
        if (digits == 4) {
            out += QStringView(text).sliced(from, at - from);
            out += QChar(char16_t(code));
            from = at + 7;
        }
        at = text.indexOf(u"\\U+", at + 3, Qt::CaseInsensitive);
    }
    out += QStringView(text).sliced(from);
    return out;
}
