// Reading a jw_cad data file into entities. Every count and offset of the head
// is checked against the block before a record is read, and every value that
// becomes a coordinate, size or angle must be a finite number.
#include "core/dxf/DxfCurves.h"
#include "core/dxf/DxfEntities.h"
#include "core/dxf/DxfJwCad.h"

#include "platform/text/BoundedRead.h"
#include "platform/text/CodePage.h"
#include "platform/text/NumberParse.h"

#include <QFile>

#include <cmath>
#include <cstring>
#include <numbers>

using namespace jwcad;

namespace {

// The text of a head line up to its zero byte, split at its commas.
QStringList HeadFields(QByteArrayView line)
{
    const qsizetype zero = line.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? line : line.first(zero)).split(u',');
}

// Fields are numbered from 1. A missing or empty field, trailing characters or an out-of-range
// number fail, but out may already have been overwritten by then, so callers must go by the
// result.
bool IntField(const QStringList& fields, int number, qint64& out)
{
    if (number > fields.size())
        return false;
    const QStringView text = QStringView(fields[number - 1]).trimmed();
    const platform::text::ParsedInteger value = platform::text::parseInt(text);
    out = value.value;
    return value.end == text.size() && !text.isEmpty() && !value.outOfRange;
}

// "XXXX:YYYY", both hexadecimal: the second number.
bool HeapOffset(const QString& field, qint64& out)
{
    // A field of 656D:01A0 gives 416. The first number is ignored, and the second must fit in 16
    // bits because text records refer to the heap by a low word.
    const QStringList parts = field.trimmed().split(u':');
    bool ok = false;
    if (parts.size() == 2)
        out = parts[1].toLongLong(&ok, 16);
    return ok && out >= 0 && out <= 0xFFFF;
}

// Gives the paper length for a code of the head by linear search; an unlisted code gets the same
// 1189 as code 0.
double PaperLength(qint64 code)
{
    static constexpr struct
    {
        int code;
        double length;
    } kPapers[] = {{0, 1189}, {1, 841}, {2, 594}, {3, 420}, {4, 297}, {20, 1682}, {30, 2378}, {40, 3364},
                   {50, 4756}, {100, 10000}, {500, 50000}, {1000, 100000}};
    for (const auto& paper : kPapers) {
        if (paper.code == code)
            return paper.length;
    }
    return 1189;
}

// Indexed by the style byte modulo 10. The styles that DxfLineTypeToJwStyle gives (1, 2, 4, 5 and
// 7) come back as names it maps to the same style, so changes here and there belong together.
const char16_t* const kJwLineTypes[] = {u"SOLID", u"SOLID", u"DOT", u"DOT", u"DASHED",
                                      u"DASHDOT", u"DASHDOT", u"DASHDOTDOT", u"DASHDOTDOT", u"DOT"};
// DXF colours indexed by the jw_cad colour modulo 7, as Add does.
constexpr int kJwColors[] = {0, 4, 0, 11, 10, 14, 50};

// The little-endian fields of the block, each read where the checks above it put it.
class Block
{
public:
    explicit Block(QByteArrayView bytes) : m_bytes(bytes) {}
    quint8 Byte(qsizetype at) const { return quint8(m_bytes[at]); }
    int Word(qsizetype at) const { return Byte(at) | Byte(at + 1) << 8; }
    // The halves are widened to unsigned before the shift, so a set top bit is well defined and
    // negative angles keep their sign.
    qint32 Int(qsizetype at) const { return qint32(quint32(Word(at)) | quint32(Word(at + 2)) << 16); }
    double Float(qsizetype at) const
    {
        // Copying the bits avoids an aliasing violation. The result can still be infinite or not a
        // number, which is why Run passes the values it derives to its finite check.
        const quint32 bits = quint32(Int(at));
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    QByteArrayView Bytes(qsizetype at, qsizetype n) const { return m_bytes.sliced(at, n); }

private:
    QByteArrayView m_bytes;
};

// Serves one read. ReadHead sets the counts, the heap bounds and the paper factor, then Run checks
// sizes, loads scales and layer names, and builds entities into m_made. The drawing receives them
// only after the last check, so a refused file adds nothing to it.
class JwReader
{
public:
    JwReader(CDxfFile& file, QString& error) : m_file(file), m_error(error) {}
    int Run(const QByteArray& bytes);

private:
    int Refuse(const QString& why)
    {
        m_error = why;
        return 1;
    }
    bool ReadHead(QByteArrayView head);
    QString LayerName(quint8 layerByte) const;
    // The factor of a record's coordinates on the layer of layerByte.
    double Factor(quint8 layerByte) const { return m_paperFactor * m_groupScales[layerByte >> 4]; }
    template <class T>
    T* Add(quint8 layerByte, int colour);

    CDxfFile& m_file;
    QString& m_error;
    bool m_realScales = false;
    qint64 m_lines = 0, m_arcs = 0, m_texts = 0, m_points = 0;
    // Heap bounds as the head states them. They are not positions in the block: their difference
    // is the heap's size, and the start is subtracted from each text's reference.
    qint64 m_heapStart = 0, m_heapEnd = 0;
    double m_paperFactor = 1.0;
    double m_groupScales[16] = {};
    QString m_layerNames[kLayerNames];
    // Owns the new entities until Run hands them over; an early return frees them.
    std::vector<std::unique_ptr<CDxfPrimitive>> m_made;
    // Once false it stays false, so one test after the record loops covers them all.
    bool m_finite = true;
};

bool JwReader::ReadHead(QByteArrayView head)
{
    // Four lines, ended by CR LF, LF or CR.
    QByteArrayView lines[4];
    qsizetype at = 0;
    for (QByteArrayView& line : lines) {
        // Each pass takes one line and leaves at behind its end. CR LF counts as one end, and
        // clamping at to the head's size makes lines that are not there come out empty instead of
        // slicing past the end.
        qsizetype end = at;
        while (end < head.size() && head[end] != '\n' && head[end] != '\r')
            ++end;
        line = head.sliced(at, end - at);
        at = end + (end < head.size() && head[end] == '\r' && end + 1 < head.size() && head[end + 1] == '\n' ? 2 : 1);
        at = std::min(at, head.size());
    }
    if (!lines[0].startsWith("jw_cad(c)data......."))
        return false;
    // This flag decides both the width of the group scales and where the records start.
    // WriteJwData puts a full stop at this index, so its files are read with word scales.
    m_realScales = lines[0].size() > 22 && lines[0][22] == 'f';
    const QStringList counts = HeadFields(lines[1]);
    qint64 paperCode = 0, divisor = 0;
    if (!IntField(counts, 1, m_lines) || !IntField(counts, 2, m_arcs) || !IntField(counts, 3, m_texts)
        || !IntField(counts, 4, m_points) || !IntField(counts, 12, paperCode) || !IntField(counts, 31, divisor))
        return false;
    const QStringList heap = HeadFields(lines[3]);
    if (heap.size() < 2 || !HeapOffset(heap[0], m_heapStart) || !HeapOffset(heap[1], m_heapEnd))
        return false;
    // The head from WriteJwData has paper code 4 and divisor 518, giving 297 / 518, about 0.573. A
    // zero divisor leaves the factor at 1 instead of dividing.
    m_paperFactor = divisor != 0 ? PaperLength(paperCode) / double(divisor) : 1.0;
    // Negative counts or a heap that ends before it starts would shrink the size sum in Run and
    // defeat its bounds check.
    return m_lines >= 0 && m_arcs >= 0 && m_texts >= 0 && m_points >= 0 && m_heapEnd >= m_heapStart;
}

QString JwReader::LayerName(quint8 layerByte) const
{
    // The high four bits of the byte are the group, which also picks the scale in Factor, and the
    // low four the layer within it. An unnamed layer 0x2B becomes 2-11.
    const QString& name = m_layerNames[layerByte];
    return name.isEmpty() ? QStringLiteral("%1-%2").arg(layerByte >> 4).arg(layerByte & 15) : name;
}

template <class T>
T* JwReader::Add(quint8 layerByte, int colour)
{
    auto entity = std::make_unique<T>();
    entity->SetLayer(LayerName(layerByte));
    entity->SetColor(kJwColors[colour % 7]);
    // The plain pointer stays valid while m_made grows, since only the owning pointers move, not
    // the entity itself.
    T* made = entity.get();
    m_made.push_back(std::move(entity));
    return made;
}

int JwReader::Run(const QByteArray& bytes)
{
    const QString notJw = QStringLiteral("jw_cadのデータファイルではありません。");
    if (bytes.size() < kHeadBytes || !ReadHead(QByteArrayView(bytes).first(kHeadBytes)))
        return Refuse(notJw);
    const Block block(QByteArrayView(bytes).sliced(kHeadBytes));
    // Sixteen 4-byte floats take 32 bytes more than sixteen words, which pushes the records back
    // by that much.
    const qint64 records = kRecords + (m_realScales ? 32 : 0);
    // The parts follow each other as lines, arcs, texts, heap, points and names, each offset
    // building on the one before. With two lines and no arcs, the texts start at 1589 + 44 = 1633.
    const qint64 heapBytes = m_heapEnd - m_heapStart;
    // Each count is below 2^31 and each record below 64 bytes: the sum cannot overflow.
    const qint64 texts = records + m_lines * kLineRecord + m_arcs * kArcRecord;
    const qint64 heap = texts + m_texts * kTextRecord;
    const qint64 points = heap + heapBytes;
    const qint64 names = points + m_points * kPointRecord;
    // The reads below rely on this one comparison, as Block does no checks of its own. The names
    // come last, so if they fit, the parts before them fit too.
    if (names + kLayerNames * kLayerNameBytes > bytes.size() - kHeadBytes)
        return Refuse(QStringLiteral("jw_cadのデータファイルのレコード数がファイルの大きさと合いません。"));

    for (int g = 0; g < 16; ++g)
        m_groupScales[g] = m_realScales ? block.Float(kGroupScales + 4 * g) : block.Word(kGroupScales + 2 * g);
    // The names must be loaded before the first record, because Add gives each entity its layer
    // name at once. A slot that is blank or starts with a zero byte ends up empty and gets the
    // numbered name.
    for (int n = 0; n < kLayerNames; ++n) {
        QByteArrayView name = JwLayerNameBytes(block.Bytes(names + n * kLayerNameBytes, kLayerNameBytes));
        if (const qsizetype zero = name.indexOf('\0'); zero >= 0)
            name = name.first(zero);
        while (!name.isEmpty() && name.back() == ' ') // the padding
            name.chop(1);
        m_layerNames[n] = platform::text::fromAnsi(name);
    }

    auto finite = [this](std::initializer_list<double> values) {
        for (double v : values)
            m_finite = m_finite && std::isfinite(v);
    };
    for (qint64 i = 0; i < m_lines; ++i) {
        // A line record holds four floats for its two ends, then the style at 16, the colour at 17
        // and the layer at 18. WriteJwData writes the same order and pads to 22 bytes.
        const qint64 at = records + i * kLineRecord;
        const quint8 layer = block.Byte(at + 18);
        const double f = Factor(layer);
        auto* line = Add<CDxfLine>(layer, block.Byte(at + 17));
        line->SetLineType(QString::fromUtf16(kJwLineTypes[block.Byte(at + 16) % 10]));
        line->SetStartPoint(DxfVector{block.Float(at) * f, block.Float(at + 4) * f, 0.0, 1.0});
        line->SetEndPoint(DxfVector{block.Float(at + 8) * f, block.Float(at + 12) * f, 0.0, 1.0});
        finite({line->m_start.x, line->m_start.y, line->m_end.x, line->m_end.y});
    }
    for (qint64 i = 0; i < m_arcs; ++i) {
        const qint64 at = records + m_lines * kLineRecord + i * kArcRecord;
        const quint8 layer = block.Byte(at + 28);
        const int colour = block.Byte(at + 27);
        const QString lineType = QString::fromUtf16(kJwLineTypes[block.Byte(at + 26) % 10]);
        const double f = Factor(layer);
        const skPoint centre(block.Float(at) * f, block.Float(at + 4) * f);
        const double radius = block.Float(at + 8) * f;
        const int flattening = block.Word(at + 12);
        // Angles are degrees in 65536ths, so 45 degrees is stored as 2949120. Being integers, they
        // cannot be infinite and need no finite check.
        const double start = block.Int(at + 14) / 65536.0, end = block.Int(at + 18) / 65536.0;
        const double rotation = block.Int(at + 22) / 65536.0;
        finite({centre.x, centre.y, radius});
        // Equal ends mean a full turn, not an empty arc. The exact comparison is sound because
        // both values are 32-bit integers divided by a power of two, which a double holds exactly.
        const bool whole = start == end;
        if (flattening == kCircular) {
            if (whole) {
                auto* circle = Add<CDxfCircle>(layer, colour);
                circle->SetCenter(DxfVector{centre.x, centre.y, 0.0, 1.0});
                circle->SetRadius(radius);
                circle->SetLineType(lineType);
            } else {
                auto* arc = Add<CDxfArc>(layer, colour);
                arc->SetCenter(DxfVector{centre.x, centre.y, 0.0, 1.0});
                arc->SetRadius(radius);
                // Turning a circular arc only shifts its ends, so the rotation is added to both.
                // The sums are not wrapped here: 350 and 20 give 370.
                arc->SetStartAngle(start + rotation);
                arc->SetEndAngle(end + rotation);
                arc->SetLineType(lineType);
            }
            continue;
        }
        // An ellipse, or a part of one: the circle's points flattened along y and turned about the centre.
        skMatrix2D shape(1.0, 0.0, 0.0, 1.0, -centre.x, -centre.y);
        // The order matters: the centre is moved to the origin first, then y is flattened, then
        // the shape is turned and moved back. A flattening of 5000 halves the height before the
        // turn; turning first would flatten along the wrong axis.
        shape.ScaleXY(1.0, flattening / double(kCircular));
        shape.RotateCosSin(std::cos(rotation * std::numbers::pi / 180.0), std::sin(rotation * std::numbers::pi / 180.0));
        shape.tx += centre.x;
        shape.ty += centre.y;
        auto* outline = Add<CDxfPolyline>(layer, colour);
        outline->SetLineType(lineType);
        // The angles are passed without the rotation, unlike for the circular arc above, because
        // shape already turns each sampled point.
        for (skPoint p : whole ? SampleCircle(centre, radius) : SampleArc(centre, radius, start, end)) {
            shape.TransformPointInPlace(p);
            auto* vertex = new CDxfVertex;
            vertex->SetPosition(DxfVector{p.x, p.y, 0.0, 1.0});
            outline->AddVertex(vertex);
        }
    }
    for (qint64 i = 0; i < m_texts; ++i) {
        const qint64 at = texts + i * kTextRecord;
        const quint8 layer = block.Byte(at + 21);
        // The remainder keeps the index within the 11-entry kind tables, whatever the byte holds.
        const int kind = block.Byte(at + 20) % kKindCount;
        const double f = Factor(layer);
        // A text record has no colour of its own; the colour comes from the table entry of its
        // kind, as the height does below.
        auto* text = Add<CDxfText>(layer, block.Word(kKindColors + 2 * kind));
        const double x1 = block.Float(at), y1 = block.Float(at + 4);
        const double x2 = block.Float(at + 8), y2 = block.Float(at + 12);
        text->SetInsertionPoint(DxfVector{x1 * f, y1 * f, 0.0, 1.0});
        text->SetAlignPoint(text->m_insertion);
        // Heights are stored in tenths: an entry of 30 is 3.0 before the layer's factor is
        // applied.
        text->SetHeight(block.Word(kKindHeights + 2 * kind) * 0.1 * f);
        // The direction from the first to the second baseline point gives the rotation in degrees;
        // coinciding points give 0.
        text->SetRotation(std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi);
        finite({text->m_insertion.x, text->m_insertion.y, text->m_height, text->m_rotation});
        // Only the low word of the reference counts. With a heap start of 0x10, a reference ending
        // in 0x0025 gives offset 0x15, or 21. An offset equal to the heap's size is refused too,
        // since no byte is left there.
        const qint64 offset = (block.Int(at + 16) & 0xFFFF) - m_heapStart;
        if (offset < 0 || offset >= heapBytes)
            return Refuse(QStringLiteral("jw_cadのデータファイルの文字 %1 が文字領域の外を指しています。").arg(i + 1));
        // The view stops at the heap's end, so a last text without a zero byte cannot run on into
        // the point records.
        QByteArrayView chars = block.Bytes(heap + offset, heapBytes - offset);
        if (const qsizetype zero = chars.indexOf('\0'); zero >= 0)
            chars = chars.first(zero);
        text->SetText(platform::text::fromAnsi(chars));
    }
    for (qint64 i = 0; i < m_points; ++i) {
        const qint64 at = points + i * kPointRecord;
        const quint8 layer = block.Byte(at + 8);
        const double f = Factor(layer);
        // In a point record the layer byte comes before the colour byte, the reverse of a line
        // record.
        auto* point = Add<CDxfPoint>(layer, block.Byte(at + 9));
        point->SetPosition(DxfVector{block.Float(at) * f, block.Float(at + 4) * f, 0.0, 1.0});
        finite({point->m_position.x, point->m_position.y});
    }
    // Tested before the handover below, so one bad value keeps the whole file out of the drawing.
    if (!m_finite)
        return Refuse(QStringLiteral("jw_cadのデータファイルに数値でない座標や大きさがあります。"));
    // Ownership passes to the file here, in the order lines, arcs, texts, points.
    for (auto& entity : m_made)
        m_file.AddEntity(entity.release());
    return 2;
}

} // namespace

// Returns 1 with m_error set when the bytes are refused and 2 when they were read. Each call uses
// a fresh reader, so nothing carries over from an earlier one.
int CDxfFile::ReadJwBytes(const QByteArray& bytes)
{
    m_error.clear();
    return JwReader(*this, m_error).Run(bytes);
}

// Adds the result 0 for a file that cannot be opened; a failed or oversized read gives 1, the same
// as refused contents.
int CDxfFile::ReadJwData(const QString& path)
{
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("ファイル %1 を開くことができません").arg(path);
        return 0;
    }
    QByteArray bytes;
    if (platform::text::readBounded(file, kMaxFileBytes, bytes) != platform::text::BoundedRead::Ok) {
        m_error = QStringLiteral("ファイル %1 を読み込めません").arg(path);
        return 1;
    }
    return ReadJwBytes(bytes);
}
