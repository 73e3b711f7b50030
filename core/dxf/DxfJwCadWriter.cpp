// Writing the lines, polylines and texts of a drawing as a jw_cad data file.
// The text-kind tables and the text sizes belong to one write; texts take the
// kinds of their sizes, most used first.
#include "core/dxf/DxfEntities.h"
#include "core/dxf/DxfJwCad.h"

#include "platform/numeric/CheckedConvert.h"
#include "platform/text/AnsiLength.h"
#include "platform/text/CodePage.h"
#include "platform/text/NumberFormat.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

using namespace jwcad;

namespace {

// Builds the file in memory as little-endian fields, the counterpart of Block in the reader. Byte
// and Word keep just the low 8 and 16 bits, so callers must bring values into range first.
class JwOut
{
public:
    void Byte(int v) { m_bytes.append(char(quint8(v))); }
    void Word(int v)
    {
        Byte(v & 0xFF);
        Byte(v >> 8 & 0xFF);
    }
    // The wide parameter lets a heap reference or a float's bit pattern with the top bit set pass
    // through without a sign change.
    void Int(qint64 v)
    {
        Word(int(v & 0xFFFF));
        Word(int(v >> 16 & 0xFFFF));
    }
    void Float(double v)
    {
        const float f = float(v);
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        Int(bits);
    }
    void Fill(int value, qsizetype n) { m_bytes.append(n, char(value)); }
    void Bytes(QByteArrayView bytes) { m_bytes += bytes; }
    // A head line: the text, a zero byte and spaces up to its 200th byte, a line feed.
    void HeadLine(const QString& text)
    {
        const QByteArray narrow = text.toLatin1();
        Bytes(narrow);
        Byte(0);
        // Four characters of text take 194 spaces: 4 + 1 + 194 + 1 = 200. The text must not exceed
        // 198 characters, or the lines after it would shift.
        Fill(' ', kHeadLineBytes - 2 - narrow.size());
        Byte('\n');
    }
    QByteArray m_bytes;
};

// The counts of the first pass over the entities.
struct JwCounts
{
    // Layers in order of first appearance; the position becomes the layer byte of the records and
    // the slot of the name.
    QStringList layers;
    QHash<QString, int> layerIndex;
    // Counts line records, not entities: a polyline adds one for each of its segments.
    qint64 lines = 0;
    qint64 texts = 0;
    qint64 heapBytes = 0;
    std::vector<std::pair<double, int>> sizeUses; // text height, texts of that height
};

// Both the counting pass and the writing pass choose texts through this function, so the count and
// heap size in the head match what follows. Empty texts are left out.
const CDxfText* WrittenText(const CDxfPrimitive& entity)
{
    const auto* text = dynamic_cast<const CDxfText*>(&entity);
    return text && !text->m_text.isEmpty() ? text : nullptr;
}

// Four vertices give 4 segments when closed and 3 when open. Returning early below two vertices
// also keeps n - 1 from wrapping. The counting and writing loops must both use this number.
std::size_t LineCount(const CDxfPolyline& polyline)
{
    const std::size_t n = polyline.m_vertices.size();
    if (n < 2)
        return 0;
    return polyline.GetFlags() & CDxfPolyline::FlagClosed ? n : n - 1;
}

skPoint World(const skMatrix2D& placement, const DxfVector& v)
{
    skPoint p(v.x, v.y);
    placement.TransformPointInPlace(p);
    return p;
}

// The two ends of a text's baseline in world coordinates, from its alignment.
std::pair<skPoint, skPoint> Baseline(const CDxfText& text)
{
    const double radians = text.m_rotation * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double width = text.MeasuredSize().width(), h = text.m_height;
    skPoint from(text.m_insertion.x, text.m_insertion.y), to;
    // These two alignments take the baseline straight from the insertion and alignment points,
    // without the measured width.
    if (text.m_hAlign == 3 || text.m_hAlign == 5) {
        to = skPoint(text.m_align.x, text.m_align.y);
    } else {
        // Any other alignment than 0 and 0 is anchored at the alignment point instead of the
        // insertion point.
        if (text.m_hAlign != 0 || text.m_vAlign != 0)
            from = skPoint(text.m_align.x, text.m_align.y);
        // The anchor is moved back along the baseline and down across it to reach the left end. A
        // text 10 wide with horizontal alignment 1, vertical alignment 0 and no rotation, anchored
        // at (20, 5), runs from (15, 5) to (25, 5).
        const double back = text.m_hAlign == 1 || text.m_hAlign == 4 ? width / 2 : text.m_hAlign == 2 ? width : 0.0;
        const double down = text.m_vAlign == 2 ? h / 2 : text.m_vAlign == 3 ? h : 0.0;
        from = skPoint(from.x - back * c + down * s, from.y - back * s - down * c);
        to = skPoint(from.x + width * c, from.y + width * s);
    }
    const skMatrix2D world = text.ObjectToWorld(text.m_insertion.z);
    return {World(world, DxfVector{from.x, from.y, 0.0, 1.0}), World(world, DxfVector{to.x, to.y, 0.0, 1.0})};
}

} // namespace

QByteArray CDxfFile::WriteJwData()
{
    m_error.clear();
    // Coordinates and heights are divided by the scale, so zero, negative and non-finite values
    // are refused before anything is built.
    if (!std::isfinite(m_jwScale) || m_jwScale <= 0.0) {
        m_error = QStringLiteral("jw_cadの縮尺は正の数でなければなりません。");
        return QByteArray();
    }
    // A first pass is needed because the counts, the heap size and the text-kind tables all stand
    // before the records in the file.
    JwCounts counts;
    for (const auto& entity : m_entities) {
        if (!counts.layerIndex.contains(entity->GetLayer())) {
            counts.layerIndex.insert(entity->GetLayer(), int(counts.layers.size()));
            counts.layers << entity->GetLayer();
        }
        if (dynamic_cast<const CDxfLine*>(entity.get())) {
            ++counts.lines;
        } else if (const auto* polyline = dynamic_cast<const CDxfPolyline*>(entity.get())) {
            counts.lines += qint64(LineCount(*polyline));
        } else if (const CDxfText* text = WrittenText(*entity)) {
            ++counts.texts;
            // One more byte for the zero that ends each text in the heap. The total is written
            // into the head, and the reader finds the layer names by it.
            counts.heapBytes += platform::text::ansiByteLength(text->m_text) + 1;
            // Compared with the height that opened the entry, so 2.50 and then 2.53 count together
            // under 2.50. Entries are therefore at least 0.05 apart.
            auto same = std::find_if(counts.sizeUses.begin(), counts.sizeUses.end(),
                                     [text](const auto& size) { return std::abs(size.first - text->m_height) < 0.05; });
            // After 64 different heights new ones are no longer counted, but their texts are still
            // written, with the kind FindJwTextKind gives them.
            if (same != counts.sizeUses.end())
                ++same->second;
            else if (counts.sizeUses.size() < 64)
                counts.sizeUses.emplace_back(text->m_height, 1);
        }
    }
    // The heap is addressed by the low word of a text's reference.
    if (counts.heapBytes > 0xFFFF) {
        m_error = QStringLiteral("文字が多すぎてjw_cadのデータファイルに書き込めません (%1 バイト)。").arg(counts.heapBytes);
        return QByteArray();
    }
    // Stable, so heights used equally often keep the order in which they first appeared.
    std::stable_sort(counts.sizeUses.begin(), counts.sizeUses.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<double> sizes;
    // Nine sizes fill kinds 2 to 10; kind 1 is left for heights that match none of them.
    for (std::size_t i = 0; i < std::min<std::size_t>(counts.sizeUses.size(), 9); ++i)
        sizes.push_back(counts.sizeUses[i].first);
    int colours[kKindCount] = {0, 2, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    int widths[kKindCount] = {20, 30, 25, 30, 40, 50, 60, 70, 80, 90, 100};
    int heights[kKindCount] = {20, 30, 25, 30, 40, 50, 60, 70, 80, 90, 100};
    int spacings[kKindCount] = {0, 5, 0, 5, 5, 5, 10, 10, 10, 10, 10};
    // Kinds 1 to 10 share colour 2 and no spacing; kind 0 keeps its values from the tables.
    for (int kind = 1; kind < kKindCount; ++kind)
        colours[kind] = 2, spacings[kind] = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int kind = FindJwTextKind(sizes, sizes[i]);
        // Heights go out in tenths at drawing scale: 250 at a scale of 100 gives 25. The clamp
        // keeps the value within the unsigned word that stores it.
        widths[kind] = heights[kind] =
            std::clamp(platform::numeric::TruncatedClamped(10.0 * sizes[i] / m_jwScale, 0), 0, 65535);
    }

    JwOut out;
    // Built by hand because 64 zero bytes follow the text where HeadLine puts one; the parts again
    // add up to 200 bytes.
    out.Bytes("jw_cad(c)data.......a...m...............");
    out.Fill(0, 64);
    out.Fill(' ', 95);
    out.Byte('\n');
    // Fields 1 and 3 carry the line and text counts, and the zeros in 2 and 4 say there are no
    // arcs or points. Fields 12 and 31, here 4 and 518, are the paper code and divisor the reader
    // takes its factor from.
    out.HeadLine(platform::text::format(u"%lld,0,%lld,0,0,1,2,1,1,100,0,4,2,1,5,5,5,10,30,0,0,0,1,2,3,5,5,0,0,0,518,0",
                                        static_cast<long long>(counts.lines), static_cast<long long>(counts.texts)));
    out.HeadLine(QStringLiteral("0.5,0.0,3.0,15.0,1,1,0,0,0,1,0.0,0.0,0.0,0.0,0.0,0.0,0,0,0,1000.000,1000.000,100.000,"
                                "200.000,300.000,500.000,0,0,1"));
    // The heap starts at offset 0, so its end equals its size; four hexadecimal digits suffice
    // because of the limit checked above.
    out.HeadLine(platform::text::format(u"656D:%04X,656D:%04X,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,36,-23.45,0,0,-1,215,0", 0,
                                        int(counts.heapBytes)));
    // Zeros up to the colour table. The four tables of 11 words then take 88 bytes and end at 997,
    // where the group scales start.
    out.Fill(0, kKindColors);
    for (const int* table : {colours, widths, heights, spacings}) {
        for (int kind = 0; kind < kKindCount; ++kind)
            out.Word(table[kind]);
    }
    for (int g = 0; g < 16; ++g)
        out.Word(100);
    // The scales end at 1029; these 544 bytes and the 16 below lead to 1589, where the records
    // must start.
    out.Fill(1, 544);
    for (int g = 0; g < 16; ++g)
        out.Byte(g * 16);

    // A layer byte cannot go beyond 255, so entities on later layers fall onto the first layer.
    auto layerByte = [&counts](const CDxfPrimitive& entity) {
        const int index = counts.layerIndex.value(entity.GetLayer());
        return index < kLayerNames ? index : 0;
    };
    // A colour taken from the layer is resolved here, as the record has room for a number only; an
    // unknown layer counts as colour 7, which becomes 2.
    auto colour = [this](const CDxfPrimitive& entity) {
        int number = entity.GetColor();
        if (number == kDxfColorByLayer) {
            const DxfLayer* layer = FindLayer(entity.GetLayer());
            number = layer ? layer->color : 7;
        }
        return DxfColorToJwColor(number);
    };
    // The origin is added before dividing: with a scale of 100 and origin 0, x = 2500 is written
    // as 25.
    auto point = [this, &out](const skPoint& p) {
        out.Float((p.x + m_jwOrigin.x) / m_jwScale);
        out.Float((p.y + m_jwOrigin.y) / m_jwScale);
    };
    auto line = [&](const CDxfPrimitive& entity, const skPoint& from, const skPoint& to) {
        point(from);
        point(to);
        out.Byte(DxfLineTypeToJwStyle(entity.GetLineType()));
        out.Byte(colour(entity));
        out.Byte(layerByte(entity));
        out.Byte(0);
        out.Word(0);
    };
    for (const auto& entity : m_entities) {
        if (const auto* segment = dynamic_cast<const CDxfLine*>(entity.get())) {
            line(*segment, skPoint(segment->m_start.x, segment->m_start.y), skPoint(segment->m_end.x, segment->m_end.y));
        } else if (const auto* polyline = dynamic_cast<const CDxfPolyline*>(entity.get())) {
            // Vertices of a planar polyline are turned into world coordinates at its elevation;
            // the others go through a default matrix.
            const skMatrix2D world = polyline->IsPlanar() ? polyline->ObjectToWorld(polyline->m_elevation) : skMatrix2D();
            const std::size_t n = polyline->m_vertices.size();
            // The remainder joins the last vertex of a closed polyline to the first: with four
            // vertices, i = 3 leads back to 0. For an open one the loop stops before that.
            for (std::size_t i = 0; i < LineCount(*polyline); ++i)
                line(*polyline, World(world, polyline->m_vertices[i]->m_position),
                     World(world, polyline->m_vertices[(i + 1) % n]->m_position));
        }
    }
    // Collected apart because the heap stands behind the last text record, while each record
    // already needs its text's offset.
    QByteArray heap;
    for (const auto& entity : m_entities) {
        const CDxfText* text = WrittenText(*entity);
        if (!text)
            continue;
        const auto [from, to] = Baseline(*text);
        point(from);
        point(to);
        // The heap's size before the text is appended is that text's offset: 5 bytes so far give
        // 0x656D0005. This line must therefore stay ahead of the two appends below.
        out.Int(qint64(kHeapSegment) << 16 | heap.size());
        out.Byte(FindJwTextKind(sizes, text->m_height));
        out.Byte(layerByte(*text));
        out.Word(0);
        heap += platform::text::toAnsi(text->m_text);
        heap += '\0';
    }
    // With no point records, the layer names follow the heap directly, where the reader computes
    // them to be.
    out.Bytes(heap);

    const qsizetype written = std::min<qsizetype>(counts.layers.size(), kLayerNames);
    for (qsizetype i = 0; i < written; ++i) {
        QByteArray name = platform::text::toAnsi(counts.layers[i]);
        // Never half a double-byte character, and only what a reader takes back.
        qsizetype keep = 0;
        // Grows by whole characters while they fit: after seven single bytes a double-byte
        // character would end at 9, so keep stays at 7.
        while (keep < name.size()) {
            const qsizetype next = keep + (platform::text::isAnsiLeadByte(quint8(name[keep])) ? 2 : 1);
            if (next > kLayerNameBytes)
                break;
            keep = next;
        }
        name = (name.first(keep) + QByteArray(kLayerNameBytes, ' ')).first(kLayerNameBytes);
        // An eighth single byte is replaced by a space, since JwLayerNameBytes would not count it
        // on reading: ABCDEFGH is stored as ABCDEFG.
        out.Bytes(JwLayerNameBytes(name));
        out.Fill(' ', kLayerNameBytes - JwLayerNameBytes(name).size());
    }
    // Fills the unused slots and the rest of the 2304-byte area; three layers leave 2304 - 24 =
    // 2280 zeros. A slot of zeros reads back as an unnamed layer.
    out.Fill(0, kLayerNameArea - kLayerNameBytes * written);
    return out.m_bytes;
}
