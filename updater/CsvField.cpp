/*
 * Cuts the first field out of a line by walking its bytes, stepping over two-byte characters
 * whole, and returns it without unescaping anything.
 */
#include "updater/CsvField.h"

namespace updater {

namespace {
bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
} // namespace

std::optional<QByteArray> GetFirstCsvField(const QByteArray &line)
{
    if (line.isEmpty() || line[0] == '\0' || line[0] == '\r' || line[0] == '\n')
        return std::nullopt;
    const qsizetype n = line.size();
    if (line[0] == '"') {
        qsizetype i = 1;
        while (i < n) {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            // A lead byte at the very end has no partner and is stepped over alone.
            if (isLeadByte(c) && i + 1 < n) {
                i += 2;
                continue;
            }
            if (c == '"') {
                if (i + 1 < n && line[i + 1] == '"') {
                    i += 2;
                    continue;
                }
                break;
            }
            if (c == '\0')
                break;
            ++i;
        }
        // The line "a""b",1 stops at index 5 and yields the four bytes a""b.
        return line.mid(1, i - 1);
    }
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (isLeadByte(c) && i + 1 < n) {
            i += 2;
            continue;
        }
        if (c == ',' || c == '\0')
            break;
        ++i;
    }
    // A line that starts with a comma gives an empty field, not nothing.
    return line.left(i);
}

} // namespace updater
