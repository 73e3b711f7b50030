/*
 * Turns a line into UTF-16 bytes in memory and hands them to the file in a single write; colours
 * become hex text.
 */
#include "core/util/CbsText.h"

#include "platform/classlib/File.h"

#include <QByteArray>

void WriteCbsLine(CFile& file, const QString& line)
{
    QByteArray bytes;
    bytes.reserve((line.size() + 2) * 2);
    const auto put = [&bytes](char16_t unit) {
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t unit = line[i].unicode();
        if (unit == u'\r' || unit == u'\n') {
            // Skips the LF of a CR LF pair, which would otherwise give two breaks.
            if (unit == u'\r' && i + 1 < line.size() && line[i + 1] == u'\n')
                ++i;
            put(kCbsLineBreak);
        } else {
            put(unit);
        }
    }
    put(u'\r');
    put(u'\n');
    file.Write(bytes.constData(), bytes.size());
}

QString FormatCbsColor(std::uint32_t rgb)
{
    // Red is the lowest byte: 0x0000FF gives "FF0000".
    return QString::asprintf("%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
