#pragma once
// Builds BMP files and packed DIBs field by field, so that tests can state
// exactly which header, table and rows a picture has (including broken ones).

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace bmptest {

inline void put16(QByteArray& b, std::uint32_t v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

inline void put32(QByteArray& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

struct Dib
{
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    // Written after a 40-byte header, or inside the longer forms (from byte 40).
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> table; // 0x00RRGGBB; 3 bytes each in the core form
    QByteArray bits;

    QByteArray Bytes() const
    {
        QByteArray b;
        put32(b, headerSize);
        if (headerSize == 12) {
            put16(b, std::uint32_t(width));
            put16(b, std::uint32_t(height));
            put16(b, planes);
            put16(b, bitCount);
        } else {
            put32(b, std::uint32_t(width));
            put32(b, std::uint32_t(height));
            put16(b, planes);
            put16(b, bitCount);
            put32(b, compression);
            put32(b, sizeImage);
            put32(b, std::uint32_t(xPelsPerMeter));
            put32(b, std::uint32_t(yPelsPerMeter));
            put32(b, clrUsed);
            put32(b, 0);
            if (headerSize == 40) {
                for (std::uint32_t m : masks)
                    put32(b, m);
            } else {
                QByteArray rest(int(headerSize) - 40, '\0');
                for (std::size_t i = 0; i < masks.size() && 4 * i + 4 <= std::size_t(rest.size()); ++i)
                    for (int k = 0; k < 4; ++k)
                        rest[int(4 * i) + k] = char((masks[i] >> (8 * k)) & 0xFF);
                b.append(rest);
            }
        }
        for (std::uint32_t c : table) {
            b.append(char(c & 0xFF));
            b.append(char((c >> 8) & 0xFF));
            b.append(char((c >> 16) & 0xFF));
            if (headerSize != 12)
                b.append('\0');
        }
        return b + bits;
    }

    // The DIB behind a file header; offBits and fileSize as given, else the true values.
    QByteArray File(std::optional<std::uint32_t> offBits = {}, std::optional<std::uint32_t> fileSize = {}) const
    {
        const QByteArray dib = Bytes();
        QByteArray b("BM");
        put32(b, fileSize.value_or(std::uint32_t(14 + dib.size())));
        put32(b, 0);
        put32(b, offBits.value_or(std::uint32_t(14 + dib.size() - bits.size())));
        return b + dib;
    }
};

// Rows of bytes, each padded with zeros to the stride.
inline QByteArray rows(int stride, std::initializer_list<std::initializer_list<int>> lines)
{
    QByteArray b;
    for (const auto& line : lines) {
        QByteArray row;
        for (int v : line)
            row.append(char(v));
        row.append(QByteArray(stride - row.size(), '\0'));
        b.append(row);
    }
    return b;
}

} // namespace bmptest
