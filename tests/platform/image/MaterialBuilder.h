#pragma once
// Builds material pictures for tests: a BMP file followed by an "MTB" trailer
// whose descriptors and values are given one by one, with the header fields
// open to be broken on purpose.

#include "BmpBuilder.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace mtbtest {

struct Descriptor
{
    std::uint32_t category = 1;
    std::uint32_t type = 1;
    std::uint32_t valueOffset = 0;
    std::int32_t integer = 0;
    QString name;
};

struct Trailer
{
    std::vector<Descriptor> descriptors;
    QByteArray values;
    std::uint32_t tableOffset = 36;
    // Header fields as stored; unset ones take the true values.
    std::int64_t countField = -1;
    std::int64_t valueLengthField = -1;
    QString signature = QStringLiteral("MTB");

    // Appends a NUL-ended UTF-16 text to the value area; answers its offset.
    std::uint32_t AddText(const QString& text)
    {
        const auto at = std::uint32_t(values.size());
        for (QChar c : text)
            bmptest::put16(values, c.unicode());
        bmptest::put16(values, 0);
        return at;
    }
    // Appends a byte block (4 bytes not read, the length, the bytes).
    std::uint32_t AddBlock(const QByteArray& bytes)
    {
        const auto at = std::uint32_t(values.size());
        bmptest::put32(values, 0);
        bmptest::put32(values, std::uint32_t(bytes.size()));
        values.append(bytes);
        return at;
    }
    std::uint32_t AddFixed(const QByteArray& bytes)
    {
        const auto at = std::uint32_t(values.size());
        values.append(bytes);
        return at;
    }

    void Text(const QString& name, const QString& value) { descriptors.push_back({1, 1, AddText(value), 0, name}); }
    void Integer(const QString& name, std::int32_t value) { descriptors.push_back({1, 2, 0, value, name}); }
    void Photo(const QString& name, const QByteArray& file) { descriptors.push_back({1, 4, AddBlock(file), 0, name}); }
    void Attach(const QByteArray& block) { descriptors.push_back({2, 4, AddFixed(block), 0, QStringLiteral(u"貼付方法")}); }

    QByteArray Bytes() const
    {
        QByteArray b;
        for (int i = 0; i < 3; ++i)
            bmptest::put16(b, i < signature.size() ? signature[i].unicode() : 0);
        b.append(QByteArray(6, '\0'));
        bmptest::put32(b, tableOffset);
        b.append(QByteArray(12, '\0'));
        bmptest::put32(b, countField >= 0 ? std::uint32_t(countField) : std::uint32_t(descriptors.size()));
        bmptest::put32(b, valueLengthField >= 0 ? std::uint32_t(valueLengthField) : std::uint32_t(values.size()));
        b.append(QByteArray(int(tableOffset) - b.size(), '\0'));
        for (const Descriptor& d : descriptors) {
            QByteArray r;
            bmptest::put32(r, d.category);
            bmptest::put32(r, d.type);
            bmptest::put32(r, 0);
            bmptest::put32(r, d.valueOffset);
            bmptest::put32(r, 0);
            bmptest::put32(r, std::uint32_t(d.integer));
            r.append(QByteArray(8, '\0'));
            for (QChar c : d.name.left(31))
                bmptest::put16(r, c.unicode());
            r.append(QByteArray(96 - r.size(), '\0'));
            b.append(r);
        }
        return b + values;
    }
};

// A small 24-bit picture of w x h pixels, every pixel the colour 0xRRGGBB.
inline QByteArray Picture(int w = 2, int h = 2, std::uint32_t colour = 0x102030)
{
    bmptest::Dib dib;
    dib.width = w;
    dib.height = h;
    const int stride = (3 * w + 3) / 4 * 4;
    for (int y = 0; y < h; ++y) {
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            row.append(char(colour & 0xFF));
            row.append(char((colour >> 8) & 0xFF));
            row.append(char((colour >> 16) & 0xFF));
        }
        dib.bits.append(row + QByteArray(stride - row.size(), '\0'));
    }
    return dib.File();
}

} // namespace mtbtest
