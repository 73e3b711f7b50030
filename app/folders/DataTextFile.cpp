/*
 * Reads a small data file whole, within a size limit, and decodes it to text in the encoding told
 * by its mark or, on request, by its content.
 */
#include "app/folders/DataTextFile.h"

#include "platform/text/BoundedRead.h"
#include "platform/text/Encoding.h"

#include <QFile>

namespace {
constexpr qint64 kMaxDataFile = 8 * 1024 * 1024;
}

QString DecodeDataText(const QByteArray& bytes, TextDetection detection)
{
    using namespace platform::text;
    const TextEncoding encoding =
        detection == TextDetection::Content ? detectEncoding(bytes) : encodingFromMark(bytes);
    return decodeText(bytes, encoding);
}

std::optional<QString> ReadDataTextFile(const QString& path, TextDetection detection)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes;
    // A failed read and a file over the limit both give nothing, never a partial text.
    if (platform::text::readBounded(file, kMaxDataFile, bytes) != platform::text::BoundedRead::Ok)
        return std::nullopt;
    return DecodeDataText(bytes, detection);
}
