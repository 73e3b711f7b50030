// Reading back an enhanced metafile in tests: its records walked by their sizes, checked
// against the header's byte and record counts, and the whole metafile converted to SVG by
// libemf2svg, a reader of its own.
#pragma once

#include <emf2svg.h>

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace emftest {

struct Record
{
    std::uint32_t type = 0;
    QByteArray bytes; // the whole record, its type and size included
    std::uint32_t U32(int offset) const { return qFromLittleEndian<std::uint32_t>(bytes.constData() + offset); }
    std::int32_t I32(int offset) const { return qFromLittleEndian<std::int32_t>(bytes.constData() + offset); }
};

// The records in order; empty when a record's size is not a positive multiple of four or runs
// past the end.
inline std::vector<Record> Records(const QByteArray& metafile)
{
    std::vector<Record> records;
    qsizetype at = 0;
    while (at + 8 <= metafile.size()) {
        const auto type = qFromLittleEndian<std::uint32_t>(metafile.constData() + at);
        const auto size = qFromLittleEndian<std::uint32_t>(metafile.constData() + at + 4);
        if (size < 8 || size % 4 != 0 || at + qsizetype(size) > metafile.size())
            return {};
        records.push_back({type, metafile.mid(at, size)});
        at += size;
    }
    return at == metafile.size() ? records : std::vector<Record>{};
}

inline QString ToSvg(const QByteArray& metafile)
{
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("svg");
    options.svgDelimiter = true;
    options.imgWidth = 0;
    options.imgHeight = 0;
    char* out = nullptr;
    size_t length = 0;
    QByteArray copy = metafile;
    if (!emf2svg(copy.data(), size_t(copy.size()), &out, &length, &options) || !out)
        return {};
    const QString svg = QString::fromUtf8(out, qsizetype(length));
    std::free(out);
    return svg;
}

} // namespace emftest
