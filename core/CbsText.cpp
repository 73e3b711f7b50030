/*
 * Turns strings and colours into the text form of CBS lines and undoes the value escaping.
 * WriteCbsLine does no escaping itself, so callers pass values through EscapeCbsValue before they
 * build a line.
 */
#include "core/CbsText.h"

#include "platform/classlib/File.h"

#include <QByteArray>

void WriteCbsLine(CFile& file, const QString& line)
{
    QByteArray bytes;
    bytes.reserve((line.size() + 2) * 2);
    // Splitting by hand puts the low byte first whatever the machine's byte order.
    const auto put = [&bytes](char16_t unit) {
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    };
    for (QChar unit : line)
        put(unit.unicode());
    put(u'\r');
    put(u'\n');
    file.Write(bytes.constData(), bytes.size());
}

// Red sits in the low byte: 0x332211 gives "112233".
QString FormatCbsColor(std::uint32_t rgb)
{
    return QString::asprintf("%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString EscapeCbsValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString UnescapeCbsValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Both characters of a sequence are consumed together, so an escaped backslash followed by
        // n comes back as backslash and n, not as a line feed.
        if (c == u'\\' && i + 1 < value.size()) {
            const char16_t next = value[i + 1].unicode();
            if (next == u'\\' || next == u'r' || next == u'n') {
                out += next == u'\\' ? QChar(u'\\') : next == u'r' ? QChar(u'\r') : QChar(u'\n');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
