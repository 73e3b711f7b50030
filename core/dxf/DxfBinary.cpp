#include "core/dxf/DxfBinary.h"

#include <QByteArrayView>

#include <charconv>
#include <cstring>

namespace {

constexpr QByteArrayView kSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

enum class ValueKind { Text, Int16, Int32, Int64, Double, Byte, Chunk };

// The form of a group's value by its code, as the DXF reference types them.
ValueKind KindOf(int code)
{
    auto in = [code](int from, int to) { return code >= from && code <= to; };
    if (in(310, 319) || code == 1004)
        return ValueKind::Chunk;
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return ValueKind::Double;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
        return ValueKind::Int16;
    if (in(90, 99) || in(420, 459) || code == 1071)
        return ValueKind::Int32;
    if (in(160, 169))
        return ValueKind::Int64;
    if (in(290, 299))
        return ValueKind::Byte;
    return ValueKind::Text;
}

// Files before R13 give small codes one byte (255 announces a two-byte code);
// later ones give every code two bytes. The version in the header decides, as
// it does for the programs that write the files; without one, the first group
// (code 0) tells the forms apart.
bool HasTwoByteCodes(const QByteArray& bytes)
{
    const qsizetype at = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 1024)).indexOf("$ACADVER");
    if (at >= 0) {
        qsizetype start = at + 9 + 1; // the variable's zero byte, then the code's first byte
        if (start < bytes.size() && bytes[start] != 'A')
            ++start;
        const QByteArrayView version = QByteArrayView(bytes).sliced(std::min(start, bytes.size()));
        if (version.size() >= 6 && version.startsWith("AC"))
            return version.first(6).compare(QByteArrayView("AC1012")) >= 0;
    }
    return bytes.size() > 23 && bytes[22] == 0 && bytes[23] == 0;
}

class BinaryGroups
{
public:
    BinaryGroups(const QByteArray& bytes, qint64 maxText, QString& error)
        : m_bytes(bytes), m_pos(kSentinel.size()), m_maxText(maxText), m_error(error)
    {
    }

    std::optional<QByteArray> Run()
    {
        const bool twoByteCodes = HasTwoByteCodes(m_bytes);
        // Most groups are a few bytes; a double grows from 9 bytes to about 30.
        m_text.reserve(std::min<qint64>(m_bytes.size() * 3, m_maxText));
        while (m_pos < m_bytes.size()) {
            const qsizetype whole = m_text.size();
            bool end = false;
            if (!NextGroup(twoByteCodes, end)) {
                // The group the file ends in is left out; the text, without its EOF, reads as cut.
                m_text.truncate(whole);
                break;
            }
            if (qint64(m_text.size()) > m_maxText) {
                m_error = QStringLiteral("バイナリ形式のDXFファイルが大きすぎて読み込めません。");
                return std::nullopt;
            }
            if (end)
                break;
        }
        return m_text;
    }

private:
    // The next group as its code line and value line; false when the file ends inside it.
    bool NextGroup(bool twoByteCodes, bool& end)
    {
        int code = 0;
        const bool read = twoByteCodes ? Fixed(code, 2) : Fixed(code, 1) && (code != 255 || Fixed(code, 2));
        if (!read)
            return false;
        AppendNumber(code);
        m_text += '\n';
        if (!Value(code, end))
            return false;
        m_text += '\n';
        return true;
    }

    // An unsigned little-endian value of size bytes.
    bool Fixed(int& out, int size)
    {
        if (m_bytes.size() - m_pos < size)
            return false;
        out = 0;
        for (int i = size - 1; i >= 0; --i)
            out = out << 8 | quint8(m_bytes[m_pos + i]);
        m_pos += size;
        return true;
    }

    template <class T>
    bool Raw(T& out)
    {
        if (m_bytes.size() - m_pos < qsizetype(sizeof(T)))
            return false;
        std::memcpy(&out, m_bytes.constData() + m_pos, sizeof(T)); // the file and the machine are little-endian
        m_pos += qsizetype(sizeof(T));
        return true;
    }

    template <class T>
    void AppendNumber(T value)
    {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_text.append(buffer, result.ptr - buffer);
    }

    // A little-endian value of type T, written out as its number.
    template <class T>
    bool Number()
    {
        T value{};
        if (!Raw(value))
            return false;
        AppendNumber(value);
        return true;
    }

    bool Value(int code, bool& end)
    {
        switch (KindOf(code)) {
        case ValueKind::Double:
            return Number<double>(); // the shortest text that reads back as the same double; inf and nan as such
        case ValueKind::Int16:
            return Number<qint16>();
        case ValueKind::Int32:
            return Number<qint32>();
        case ValueKind::Int64:
            return Number<qint64>();
        case ValueKind::Byte:
            return Number<quint8>();
        case ValueKind::Chunk: {
            quint8 length = 0;
            if (!Raw(length))
                return false;
            if (m_bytes.size() - m_pos < length)
                return false;
            m_text += QByteArrayView(m_bytes).sliced(m_pos, length).toByteArray().toHex().toUpper();
            m_pos += length;
            return true;
        }
        case ValueKind::Text:
            break;
        }
        const qsizetype zero = m_bytes.indexOf('\0', m_pos);
        if (zero < 0)
            return false;
        QByteArray text = m_bytes.sliced(m_pos, zero - m_pos);
        // A line break inside a value would end the group early in the text form.
        text.replace('\r', ' ').replace('\n', ' ');
        m_text += text;
        m_pos = zero + 1;
        end = code == 0 && text.trimmed() == "EOF";
        return true;
    }

    const QByteArray& m_bytes;
    qsizetype m_pos;
    qint64 m_maxText;
    QString& m_error;
    QByteArray m_text;
};

} // namespace

bool IsBinaryDxf(const QByteArray& bytes)
{
    return bytes.startsWith(kSentinel);
}

std::optional<QByteArray> BinaryDxfToText(const QByteArray& bytes, qint64 maxTextBytes, QString& error)
{
    return BinaryGroups(bytes, maxTextBytes, error).Run();
}
