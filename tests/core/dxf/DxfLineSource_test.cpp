// The lines of a DXF text read a block at a time: line ends cut by a block boundary, lines
// longer than a block, the last line without an end, and the reading limit.
#include "core/dxf/DxfLineSource.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

std::vector<QByteArray> Lines(QByteArray text, QByteArray head = {}, qint64 limit = 1 << 30)
{
    QBuffer device(&text);
    device.open(QIODevice::ReadOnly);
    DxfLineSource source(device, std::move(head), limit);
    std::vector<QByteArray> lines;
    QByteArrayView line;
    while (source.Next(line))
        lines.push_back(line.toByteArray());
    return lines;
}

} // namespace

TEST(DxfLineSource, LinesAcrossBlockBoundaries)
{
    const qsizetype block = DxfLineSource::kBlockBytes;
    const QByteArray a(block - 1, 'a');
    const QByteArray longLine(3 * block + 5, 'c');
    const struct
    {
        QByteArray text;
        std::vector<QByteArray> lines;
    } cases[] = {
        {a + "\r\nb\r\n", {a, "b"}},      // CR ends one block, LF starts the next
        {a + "\rb\r", {a, "b"}},          // CR alone before a boundary
        {a + "\n\nb", {a, "", "b"}},      // an empty line, the last one without an end
        {longLine + "\nd", {longLine, "d"}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.text), c.lines) << c.text.left(20).toStdString();
    // The head given comes first; the reading stops at the limit.
    EXPECT_EQ(Lines("c\nd\n", "a\nb", 1 << 30), (std::vector<QByteArray>{"a", "bc", "d"}));
    EXPECT_EQ(Lines("0123456789", {}, 4), (std::vector<QByteArray>{"0123"}));
}
