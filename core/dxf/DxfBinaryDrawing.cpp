// The binary drawing file: tagged records (four bytes of tag, a 32-bit length of
// what follows, the body), little-endian, texts in the ANSI code page. The
// entities are written as the shapes they make once insertions and dimensions
// are expanded (within the expansion budget, cycles cut): a segment as a line
// record, longer outlines and filled shapes as polyline records, texts as
// character records.
#include "core/dxf/DxfColors.h"
#include "core/dxf/DxfEntities.h"
#include "core/dxf/DxfFlatten.h"

#include "platform/numeric/CheckedConvert.h"
#include "platform/text/CodePage.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

class Records
{
public:
    // Starts a record; its length is filled in when the next one starts or the file ends.
    // A tag of three letters is padded with a zero byte.
    void Begin(QByteArrayView tag)
    {
        End();
        m_bytes += tag;
        m_bytes.append(4 - tag.size(), '\0');
        m_lengthAt = m_bytes.size();
        Int(0);
    }
    void Byte(int v) { m_bytes.append(char(quint8(v))); }
    void Word(int v)
    {
        Byte(v & 0xFF);
        Byte(v >> 8 & 0xFF);
    }
    void Int(qint32 v) { m_bytes.append(reinterpret_cast<const char*>(&v), 4); } // the machine is little-endian
    void Real(double v) { m_bytes.append(reinterpret_cast<const char*>(&v), 8); }
    void Point(const skPoint& p)
    {
        Real(p.x);
        Real(p.y);
    }
    // A counted text: 32-bit length, then the bytes.
    void Counted(const QByteArray& text)
    {
        Int(qint32(text.size()));
        m_bytes += text;
    }
    QByteArray Finish()
    {
        End();
        return m_bytes;
    }
    QByteArray m_bytes;

private:
    void End()
    {
        if (m_lengthAt < 0)
            return;
        const qint32 length = qint32(m_bytes.size() - m_lengthAt - 4);
        std::memcpy(m_bytes.data() + m_lengthAt, &length, 4);
        m_lengthAt = -1;
    }
    qsizetype m_lengthAt = -1;
};

template <class T>
int IndexOf(const std::vector<T>& list, const T& value)
{
    const auto found = std::find(list.begin(), list.end(), value);
    return found == list.end() ? 0 : int(found - list.begin());
}

} // namespace

QByteArray CDxfFile::WriteBinaryDrawing(const QString& name, quint8 callerByte, double callerReal)
{
    m_error.clear();
    DxfFlattener flattener(*this, skMatrix2D());
    std::vector<QString> layers;
    std::vector<int> colours;
    const bool fits = flattener.Run([&](const DxfShape& shape) {
        if (std::find(layers.begin(), layers.end(), shape.layer) == layers.end())
            layers.push_back(shape.layer);
        if (std::find(colours.begin(), colours.end(), shape.color) == colours.end())
            colours.push_back(shape.color);
    });
    if (!fits) {
        m_error = flattener.GetError();
        return QByteArray();
    }
    const DxfExtents extents = CalcExtents();
    Records out;
    out.Begin("QBX");
    out.Byte(1);
    out.Counted(platform::text::toAnsi(name));
    out.Byte(callerByte);
    out.Real(callerReal);
    out.Byte(255);
    out.Real(m_limits.maxY - m_limits.minY);
    out.Real(m_limits.maxX - m_limits.minX);
    out.Int(1);
    for (double v : {extents.minX, extents.maxX, extents.minY, extents.maxY})
        out.Real(v);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        out.Begin("LAY");
        out.Byte(int(i));
        out.Counted(platform::text::toAnsi(layers[i]));
        out.Word(0xFFFF);
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const platform::gdi::COLORREF rgb = DxfColorToRgb(colours[i]);
        out.Begin("COL");
        out.Byte(int(i));
        out.Byte(platform::gdi::GetRValue(rgb));
        out.Byte(platform::gdi::GetGValue(rgb));
        out.Byte(platform::gdi::GetBValue(rgb));
    }
    out.Begin("FONT");
    out.Byte(0);
    out.Counted(platform::text::toAnsi(QStringLiteral("ＭＳ ゴシック")));

    flattener.Run([&](const DxfShape& shape) {
        const int layer = IndexOf(layers, shape.layer) & 0xFF;
        const int colour = IndexOf(colours, shape.color);
        if (shape.kind == DxfShape::Text) {
            const double height = std::clamp(shape.height, 1.0, 16384.0);
            const QByteArray text = platform::text::toAnsi(shape.text);
            out.Begin("CHAR");
            out.Byte(layer);
            out.Byte(0x30);
            out.Byte(0);
            out.Real(height);
            out.Real(0.0);
            out.Byte(colour);
            out.Byte(0);
            out.Point(skPoint(shape.anchor.x, shape.anchor.y + (shape.vAlign == 1 ? height / 2 : height)));
            out.Int(platform::numeric::TruncatedOr<qint32>(shape.angle * 180.0 / std::numbers::pi * 10.0 + 0.5, 0)); // tenths of a degree
            out.Counted(text);
            return;
        }
        const bool segment = shape.kind == DxfShape::Line && shape.points.size() == 2;
        out.Begin(segment ? "LINE" : "LINS");
        // The prefix of every shape record: layer, kind, a scale of 1, line style and colour.
        out.Byte(layer);
        out.Byte(0x30);
        out.Byte(1);
        out.Real(1.0);
        out.Byte(DxfLineTypeToStyle(shape.lineType) + 1);
        out.Byte(colour);
        if (!segment) {
            const bool filled = shape.kind == DxfShape::Fill;
            const bool closed = filled || (shape.points.size() > 2 && shape.points.front().x == shape.points.back().x
                                                          && shape.points.front().y == shape.points.back().y);
            out.Byte(closed);
            out.Byte(filled);
            out.Byte(filled ? colour : 0);
            out.Byte(0);
            out.Byte(0);
            out.Int(qint32(shape.points.size()));
        }
        for (const skPoint& p : shape.points)
            out.Point(p);
    });
    return out.Finish();
}
