/*
 * Scales 24-bit pictures by weighting pixels with the area they share between source and target.
 * ResizeBitmap checks the sizes, converts to RGB888 and picks reduce or enlarge; both take a
 * column table and a row table from MakeResizeWeights and multiply the two weights. Reducing walks
 * the source and spreads its pixels over target cells, while enlarging walks the target and blends
 * up to four source pixels. A w1 of -1 is a marker and must not be used as a weight.
 */
#include "Wizerd/Carvelle/ResizeBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace carvelle {

namespace {

constexpr float kWeightPresent = 0.0001f;

// Tells a real share from both 0 and the -1 marker. movesOn accepts the marker too, because a
// split pixel and an exact end both mean stepping to the next cell.
bool weightPresent(float w) { return w > kWeightPresent; }
bool movesOn(const ResizeWeight &weight) { return std::fabs(weight.w1) > kWeightPresent; }

// Drops the fraction, so 127.9 becomes 127; the clamp keeps sums outside the byte range from
// wrapping.
std::uint8_t toByte(float value) { return std::uint8_t(std::clamp(int(value), 0, 255)); }

void reduce(const QImage &source, QImage &target)
{
    const int width = source.width();
    const int newWidth = target.width();
    const auto columns = MakeResizeWeights(ResizeMode::Reduce, width, newWidth);
    const auto rows = MakeResizeWeights(ResizeMode::Reduce, source.height(), target.height());
    // One spare cell so that a pixel's share of the next cell never lands outside.
    std::vector<float> current(std::size_t(newWidth + 1) * 3, 0.0f);
    std::vector<float> next(current.size(), 0.0f);
    int targetRow = 0;
    for (int y = 0; y < source.height(); ++y) {
        const ResizeWeight &row = rows[std::size_t(y)];
        const std::uint8_t *pixel = source.constScanLine(y);
        std::size_t cell = 0;
        for (int x = 0; x < width; ++x, pixel += 3) {
            const ResizeWeight &column = columns[std::size_t(x)];
            const bool nextColumn = weightPresent(column.w1);
            const bool nextRow = weightPresent(row.w1);
            for (std::size_t c = 0; c < 3; ++c) {
                const float value = pixel[c];
                current[cell * 3 + c] += value * row.w0 * column.w0;
                if (nextColumn)
                    current[(cell + 1) * 3 + c] += value * row.w0 * column.w1;
                if (nextRow) {
                    next[cell * 3 + c] += value * row.w1 * column.w0;
                    if (nextColumn)
                        next[(cell + 1) * 3 + c] += value * row.w1 * column.w1;
                }
            }
            if (movesOn(column) && cell < std::size_t(newWidth))
                ++cell;
        }
        if (movesOn(row)) {
            if (targetRow < target.height()) {
                std::uint8_t *out = target.scanLine(targetRow++);
                for (std::size_t i = 0; i < std::size_t(newWidth) * 3; ++i)
                    out[i] = toByte(current[i]);
            }
            // next already holds this source row's share of the following target row, so it
            // becomes current. Clearing before the swap leaves a zeroed buffer for the row after
            // that.
            std::fill(current.begin(), current.end(), 0.0f);
            current.swap(next);
        }
    }
}

// Here the tables have one entry per target pixel and say when to step on in the source. From 3 to
// 5 columns, the second target pixel takes 2/3 of source 0 and 1/3 of source 1, and the third is
// source 1 alone.
void enlarge(const QImage &source, QImage &target)
{
    const auto columns = MakeResizeWeights(ResizeMode::Enlarge, target.width(), source.width());
    const auto rows = MakeResizeWeights(ResizeMode::Enlarge, target.height(), source.height());
    const int lastColumn = source.width() - 1;
    const int lastRow = source.height() - 1;
    int sourceRow = 0;
    for (int y = 0; y < target.height(); ++y) {
        const ResizeWeight &row = rows[std::size_t(y)];
        const std::uint8_t *here = source.constScanLine(sourceRow);
        // On the last row this is the same line as here, so nothing is read past the picture.
        const std::uint8_t *below = source.constScanLine(std::min(sourceRow + 1, lastRow));
        std::uint8_t *out = target.scanLine(y);
        int sourceColumn = 0;
        for (int x = 0; x < target.width(); ++x, out += 3) {
            const ResizeWeight &column = columns[std::size_t(x)];
            const int nextColumn = std::min(sourceColumn + 1, lastColumn);
            for (int c = 0; c < 3; ++c) {
                float sum = here[sourceColumn * 3 + c] * row.w0 * column.w0;
                if (weightPresent(column.w1))
                    sum += here[nextColumn * 3 + c] * row.w0 * column.w1;
                if (weightPresent(row.w1)) {
                    sum += below[sourceColumn * 3 + c] * row.w1 * column.w0;
                    if (weightPresent(column.w1))
                        sum += below[nextColumn * 3 + c] * row.w1 * column.w1;
                }
                out[c] = toByte(sum);
            }
            if (movesOn(column))
                sourceColumn = nextColumn;
        }
        if (movesOn(row))
            sourceRow = std::min(sourceRow + 1, lastRow);
    }
}

} // namespace

// Takes n steps of size m, wrapping at n, and counts in whole numbers so that the last entry ends
// exactly on the -1 marker. m must not exceed n, since a step wraps at most once. Reducing 5 to 3
// gives w0/w1 of 0.6/0, 0.4/0.2, 0.6/0, 0.2/0.4 and 0.6/-1, so each of the three cells receives 1
// in total.
std::vector<ResizeWeight> MakeResizeWeights(ResizeMode mode, int n, int m)
{
    std::vector<ResizeWeight> table(std::size_t(std::max(n, 0)));
    const bool reducing = mode == ResizeMode::Reduce;
    const float base = reducing ? float(m) / float(n) : 1.0f;
    // A split entry's two parts add up to m, so this divisor makes its weights sum to m/n when
    // reducing and to 1 when enlarging, the same as base.
    const float divisor = float(reducing ? n : m);
    int accumulated = 0;
    for (int i = 0; i < n; ++i) {
        ResizeWeight &weight = table[std::size_t(i)];
        int c = m + accumulated;
        if (c > n) {
            weight.w0 = float(n - accumulated) / divisor;
            c -= n;
            weight.w1 = float(c) / divisor;
        } else {
            weight.w0 = base;
            if (c == n) {
                weight.w1 = -1.0f;
                c = 0;
            }
        }
        accumulated = c;
    }
    return table;
}

QImage ResizeBitmap(const QImage &source, quint16 newWidth, quint16 newHeight)
{
    const int width = source.width();
    const int height = source.height();
    if (source.isNull() || newWidth == 0 || newHeight == 0)
        return {};
    // One mode serves both axes. An axis of unchanged size fits either, because its table is all
    // w0 1 and w1 -1, a plain copy.
    if ((width > newWidth && height < newHeight) || (width < newWidth && height > newHeight))
        return {};
    const QImage pixels = source.convertToFormat(QImage::Format_RGB888);
    QImage target(newWidth, newHeight, QImage::Format_RGB888);
    if (pixels.isNull() || target.isNull())
        return {};
    target.fill(Qt::black);
    if (newWidth <= width && newHeight <= height)
        reduce(pixels, target);
    else
        enlarge(pixels, target);
    return target;
}

} // namespace carvelle
