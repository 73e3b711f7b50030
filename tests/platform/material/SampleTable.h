// A material picture file for tests: a small one-colour BMP with a material table behind it.
#pragma once

#include "platform/material/MaterialTableWriter.h"

#include <QBuffer>
#include <QImage>

namespace material_test {

inline QByteArray Picture(QRgb colour, int side = 8)
{
    // The picture has one colour and a fixed side, so pictures of different colours have the same
    // file size, which offsets into the table behind them can rely on.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, so nothing has to be copied back after the save.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

inline QByteArray Table(const platform::material::MaterialTableHeader& header,
                        const std::vector<platform::material::MaterialTableItem>& items, QRgb colour = qRgb(40, 90, 200))
{
    // Only the colour is passed on, so the side stays 8.
    return platform::material::WriteMaterialTable(Picture(colour), header, items);
}

inline platform::material::MaterialTableItem Reflection(std::int32_t value, std::uint8_t percent, float first,
                                                        float second, const QString& name = QStringLiteral(u"反射方法"))
{
    // The braces fill the record by position: value, percent, first, second.
    return {name, platform::material::ReflectionRecord{value, percent, first, second}.ToRecord()};
}

} // namespace material_test
