#pragma once
// Underlays for the tests: pictures built field by field as packed DIBs, the
// resources and message boxes the file loader speaks through.

#include "elements/LineFixture.h"
#include "platform/image/BmpBuilder.h"
#include "platform/ui/RecordResources.h"

#include "elements/raster/skRaster.h"

#include <gtest/gtest.h>

namespace rastertest {

using bmptest::Dib;

// A picture of width x height pixels of the bit count whose rows (top row
// first) are given; resolution in pixels per metre (0: none).
inline Dib picture(int width, int height, int bitCount, std::vector<QByteArray> topRowsFirst, int pelsPerMetre = 0)
{
    Dib d;
    d.width = width;
    d.height = height;
    d.bitCount = std::uint16_t(bitCount);
    d.xPelsPerMeter = d.yPelsPerMeter = pelsPerMetre;
    for (auto row = topRowsFirst.rbegin(); row != topRowsFirst.rend(); ++row)
        d.bits.append(*row);
    return d;
}

// Rows of bytes padded to 4.
inline QByteArray row(std::initializer_list<int> bytes)
{
    QByteArray r;
    for (int b : bytes)
        r.append(char(b));
    while (r.size() % 4)
        r.append('\0');
    return r;
}

class RasterTest : public ::testing::Test, protected elementtest::LineFixture
{
protected:
    RasterTest()
    {
        resources.strings = {
            {36341, QStringLiteral("ファイル %s を開けません")},
            {36346, QStringLiteral("ファイル %s から読み出せません")},
            {36350, QStringLiteral("ファイル %s 読み込み時のエラーです")},
            {38396, QStringLiteral("このファイル形式には対応していません")},
            {38416, QStringLiteral("DIB形式のファイルに変換できませんでした。")},
            {38426, QStringLiteral("メモリが不足しているためファイルを開けません")},
        };
    }
    // The pixels of rows top first, each row its stride.
    static QByteArray Rows(const skRaster& r, int y) { return r.m_bits.mid(y * int(r.Stride(r.m_rect.Width())), int(r.Stride(r.m_rect.Width()))); }

    RecordResources resources;
};

} // namespace rastertest
