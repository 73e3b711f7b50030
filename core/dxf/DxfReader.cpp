// Reading a DXF file's text into a CDxfFile: the layer table, the blocks and the
// entities. A group code line that is not a whole number, a code line without its
// value, or a number that is not a finite number where one is expected, ends the
// reading with a message naming the line; the record being read then is dropped
// and what came before it is kept. So does a group code outside the ranges DXF
// uses, and a file that ends before its EOF record: a record is known whole only
// when the next one begins, so the one the text ends in is dropped. The text is read a block at a time and decoded value by value: codes
// and numbers are ASCII in every code page, and only the values that are texts are
// decoded.
#include "core/dxf/DxfBinary.h"
#include "core/dxf/DxfEntities.h"
#include "core/dxf/DxfLineSource.h"
#include "core/dxf/DxfTextDecoding.h"

#include "platform/text/BoundedRead.h"
#include "platform/text/NumberParse.h"

#include <QBuffer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

struct Group
{
    int code = 0;
    qsizetype offset = 0; // of the value in its record's bytes
    qsizetype size = 0;
    qsizetype line = 0; // of the value, from 1
};

// A code 0 group and the groups up to the next one; the values' bytes live in the record.
struct Record
{
    QByteArray type;
    qsizetype line = 0;
    std::vector<Group> groups;
    QByteArray bytes;

    const Group* Find(int code) const
    {
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            if (it->code == code)
                return &*it;
        }
        return nullptr;
    }
    QByteArrayView Value(const Group& group) const { return QByteArrayView(bytes).sliced(group.offset, group.size); }
    void Clear()
    {
        groups.clear();
        bytes.resize(0); // keeps the capacity for the next record
    }
};

// MTEXT's text without its formatting codes; \P is a line break.
QString PlainMText(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'{' || c == u'}')
            continue;
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar code = text.at(++i);
        switch (code.unicode()) {
        case u'P':
            out += u"\r\n";
            break;
        case u'~':
            out += u' ';
            break;
        case u'\\':
        case u'{':
        case u'}':
            out += code;
            break;
        case u'L': case u'l': case u'O': case u'o': case u'K': case u'k':
            break;
        case u'S': {
            // Stacked text "a^b;", "a/b;" or "a#b;" reads as a/b.
            const qsizetype end = text.indexOf(u';', i);
            const QString stacked = text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1);
            QString both = stacked;
            both.replace(u'^', u'/').replace(u'#', u'/');
            out += both;
            i = end < 0 ? text.size() : end;
            break;
        }
        default: {
            // \A1; \C3; \fArial|b0; \H2.5x; and the like run to their semicolon.
            const qsizetype end = text.indexOf(u';', i);
            i = end < 0 ? text.size() : end;
            break;
        }
        }
    }
    return out;
}

// A number in the plain form DXF files write ("-12.5", "3", "1.5e-07"), read straight from its
// bytes; false for any other form, which goes to the general reader. Both read the same digits.
bool ReadPlainReal(QByteArrayView bytes, double& out)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const bool negative = p != end && *p == '-';
    const char* const digits = p + (negative ? 1 : 0);
    auto run = [&end](const char* from) {
        while (from != end && *from >= '0' && *from <= '9')
            ++from;
        return from;
    };
    p = run(digits);
    bool any = p != digits;
    if (p != end && *p == '.') {
        const char* const fraction = p + 1;
        p = run(fraction);
        any = any || p != fraction;
    }
    if (!any)
        return false;
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char* const exponent = p + 1 + (p + 1 != end && p[1] == '-' ? 1 : 0);
        p = run(exponent);
        if (p == exponent)
            return false;
    }
    double value = 0.0;
    if (p != end || std::from_chars(digits, end, value, std::chars_format::general).ec != std::errc())
        return false;
    out = negative ? -value : value;
    return true;
}

// Whether a line holds nothing but blanks and end-of-file marks.
bool IsBlank(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\x1A'; });
}

// Whether code is one DXF gives a meaning; any other is a faulty line (a value read as a code).
bool IsDxfGroupCode(qint64 code)
{
    static constexpr std::pair<int, int> kRanges[] = {{0, 79},    {90, 102},  {105, 105}, {110, 149},  {160, 179},
                                                      {210, 239}, {270, 481}, {999, 999}, {1000, 1071}};
    return std::any_of(std::begin(kRanges), std::end(kRanges),
                       [code](const auto& range) { return code >= range.first && code <= range.second; });
}

// Copies bytes into to, in the room it already has when that is enough.
void Assign(QByteArray& to, QByteArrayView bytes)
{
    to.resize(bytes.size());
    std::memcpy(to.data(), bytes.data(), std::size_t(bytes.size()));
}

} // namespace

class DxfReader
{
public:
    // binarySize: the size of the binary file the text came from, whose places are counted in
    // groups rather than lines; 0 for a text file.
    // take, when set, takes the entities of the ENTITIES section as they are read.
    DxfReader(CDxfFile& file, DxfLineSource& lines, const DxfTextCodec& codec, qint64 binarySize,
              const CDxfFile::EntityTaker& take)
        : m_file(file), m_lines(lines), m_codec(codec), m_binarySize(binarySize), m_take(take)
    {
    }

    bool Run();

private:
    // The next group; its value's bytes are appended to record's.
    bool NextGroup(Group& group, Record& record);
    // The next record (a code 0 group and the groups up to the next one); false at the end.
    bool NextRecord(Record& record);
    void PushBack(Record record) { m_pending = std::move(record), m_hasPending = true; }
    bool Fail(qsizetype line, const QString& what);
    // The reading ends with message; what was read before stays.
    bool Stop(const QString& message);
    bool FailCut();

    void ReadSection(QByteArrayView name);
    // Reads the entity that record starts into list; false when it is no entity kind.
    void ReadEntity(Record& record, DxfEntityList& list);
    void SkipFollowers(QByteArrayView kind);
    // Hands the entities of the ENTITIES section read into list to the taker.
    void Hand(DxfEntityList& list);

    // A value as text; names (layers, line types, blocks) are decoded once per spelling.
    QString Text(const Record& r, const Group& group) const { return m_codec.Decode(r.Value(group)); }
    QString Name(const Record& r, const Group& group);
    // use's answer for the characters of line, blanks around them taken off.
    template <class Use>
    auto WithText(QByteArrayView line, Use use) const;
    QString Shown(const Record& r, const Group& group) const { return Text(r, group).left(40); }
    bool Real(const Record& r, int code, double& out);
    bool Integer(const Record& r, int code, int& out);
    bool RealValue(const Record& r, const Group& group, double& out);
    bool IntegerValue(const Record& r, const Group& group, int& out);
    bool Point(const Record& r, int code, DxfVector& out);
    bool Common(const Record& r, CDxfPrimitive& entity);
    void CountSkipped(QByteArrayView kind);
    void Link(CDxfPrimitive& entity, const CDxfBlock* container) const;

    CDxfFile& m_file;
    DxfLineSource& m_lines;
    const DxfTextCodec& m_codec;
    qint64 m_binarySize;
    const CDxfFile::EntityTaker& m_take;
    qsizetype m_line = 0;
    bool m_failed = false;
    bool m_ended = false;
    bool m_sawEof = false;
    bool m_handed = false; // an entity has gone to the taker
    Record m_pending;
    bool m_hasPending = false;
    // The code 0 group that ended the last record, with its value.
    Group m_lookahead;
    QByteArray m_lookaheadValue;
    bool m_hasLookahead = false;
    // The names met first, by their bytes; a drawing has a few layers and line types.
    static constexpr std::size_t kKeptNames = 64;
    std::vector<std::pair<QByteArray, QString>> m_names;
    QHash<QString, const CDxfBlock*> m_blocksByName;
};

bool DxfReader::Stop(const QString& message)
{
    if (!m_failed) {
        m_failed = true;
        m_file.m_stoppedEarly = true;
        m_file.m_error = message;
    }
    return false;
}

bool DxfReader::Fail(qsizetype line, const QString& what)
{
    if (line <= 0)
        return Stop(QStringLiteral("DXFファイルが空です"));
    // Group k of a binary file is lines 2k - 1 and 2k of its text form.
    if (m_binarySize)
        return Stop(QStringLiteral("DXFファイルの %1 番目のグループ: %2").arg((line + 1) / 2).arg(what));
    return Stop(QStringLiteral("DXFファイルの %1 行目: %2").arg(line).arg(what));
}

// A binary file is named by its last byte, cut inside a group or between two: its text form
// holds only the whole groups, so where that text ends says nothing of where the file does.
bool DxfReader::FailCut()
{
    if (m_binarySize)
        return Stop(QStringLiteral("DXFファイルの %1 バイト目: ファイルがここで終わっています (EOF がありません)")
                        .arg(m_binarySize));
    return Fail(m_line, QStringLiteral("ファイルがこの行で終わっています (EOF がありません)"));
}

template <class Use>
auto DxfReader::WithText(QByteArrayView line, Use use) const
{
    if (m_codec.IsPlain(line) && line.size() <= 64) {
        char16_t wide[64];
        for (qsizetype i = 0; i < line.size(); ++i)
            wide[i] = char16_t(line[i]);
        return use(QStringView(wide, line.size()).trimmed());
    }
    const QString text = m_codec.Decode(line);
    return use(QStringView(text).trimmed());
}

bool DxfReader::NextGroup(Group& group, Record& record)
{
    if (m_hasLookahead) {
        group = m_lookahead;
        group.offset = record.bytes.size();
        record.bytes += m_lookaheadValue;
        m_hasLookahead = false;
        return true;
    }
    if (m_failed)
        return false;
    QByteArrayView line;
    if (!m_lines.Next(line))
        return false;
    ++m_line;
    bool whole = false;
    const platform::text::ParsedInteger code = WithText(line, [&whole](QStringView text) {
        const platform::text::ParsedInteger read = platform::text::parseInt(text);
        whole = !text.isEmpty() && read.end == text.size() && !read.outOfRange;
        return read;
    });
    const bool faulty = !whole || !IsDxfGroupCode(code.value);
    QString fault;
    if (faulty) { // the line goes with the next read: it is named now
        const QString shown = m_codec.Decode(line).left(40);
        fault = !whole ? QStringLiteral("グループコードが数字ではありません (\"%1\")").arg(shown)
                       : QStringLiteral("DXF にないグループコードです (\"%1\")").arg(shown);
    }
    const bool blank = !whole && IsBlank(line);
    if (!m_lines.Next(line)) {
        // Blanks or an end-of-file mark after the last value end the text; a code without its
        // value is a cut file.
        if (blank)
            return false;
        return Fail(m_line, faulty ? fault : QStringLiteral("グループコード %1 の値の行がありません").arg(code.value));
    }
    ++m_line;
    if (faulty)
        return Fail(m_line - 1, fault);
    group.code = int(code.value);
    group.offset = record.bytes.size();
    group.size = line.size();
    group.line = m_line;
    record.bytes += line;
    return true;
}

bool DxfReader::NextRecord(Record& record)
{
    if (m_hasPending) {
        record = std::move(m_pending);
        m_hasPending = false;
        return true;
    }
    Group group;
    do {
        record.Clear();
        if (!NextGroup(group, record))
            return false;
    } while (group.code != 0);
    const QByteArrayView type = record.Value(group);
    if (m_codec.IsPlain(type))
        Assign(record.type, type.trimmed());
    else
        record.type = Text(record, group).trimmed().toUtf8();
    record.line = group.line;
    record.Clear();
    // Nothing after the end of the drawing is read.
    if (record.type == "EOF") {
        m_sawEof = true;
        return true;
    }
    while (NextGroup(group, record)) {
        if (group.code == 0) {
            m_lookahead = group;
            Assign(m_lookaheadValue, record.Value(group));
            record.bytes.truncate(group.offset);
            m_hasLookahead = true;
            return true;
        }
        record.groups.push_back(group);
    }
    // A record cut by a fault (a code line that is no number, a code without its value) or by
    // the end of the text is dropped: what it holds is unfinished, and the reading ends with it.
    if (!m_failed)
        FailCut();
    return false;
}

QString DxfReader::Name(const Record& r, const Group& group)
{
    const QByteArrayView bytes = r.Value(group);
    for (const auto& [spelling, name] : m_names) {
        if (spelling == bytes)
            return name;
    }
    QString name = m_codec.Decode(bytes);
    if (m_names.size() < kKeptNames)
        m_names.emplace_back(bytes.toByteArray(), name);
    return name;
}

bool DxfReader::RealValue(const Record& r, const Group& group, double& out)
{
    if (const QByteArrayView bytes = r.Value(group).trimmed(); ReadPlainReal(bytes, out))
        return true;
    const platform::text::ParsedDouble value =
        WithText(r.Value(group), [](QStringView text) { return platform::text::parseDouble(text); });
    if (value.end == 0 || value.outOfRange || !std::isfinite(value.value))
        return Fail(group.line, QStringLiteral("数値ではありません (\"%1\")").arg(Shown(r, group)));
    out = value.value;
    return true;
}

bool DxfReader::IntegerValue(const Record& r, const Group& group, int& out)
{
    const platform::text::ParsedInteger value =
        WithText(r.Value(group), [](QStringView text) { return platform::text::parseInt(text); });
    if (value.end == 0 || value.outOfRange)
        return Fail(group.line, QStringLiteral("整数ではありません (\"%1\")").arg(Shown(r, group)));
    out = int(value.value);
    return true;
}

bool DxfReader::Real(const Record& r, int code, double& out)
{
    const Group* group = r.Find(code);
    return !group || RealValue(r, *group, out);
}

bool DxfReader::Integer(const Record& r, int code, int& out)
{
    const Group* group = r.Find(code);
    return !group || IntegerValue(r, *group, out);
}

bool DxfReader::Point(const Record& r, int code, DxfVector& out)
{
    return Real(r, code, out.x) && Real(r, code + 10, out.y) && Real(r, code + 20, out.z);
}

bool DxfReader::Common(const Record& r, CDxfPrimitive& entity)
{
    if (const Group* layer = r.Find(8))
        entity.m_layerName = Name(r, *layer);
    if (const Group* lineType = r.Find(6))
        entity.m_lineType = Name(r, *lineType).trimmed();
    if (const Group* handle = r.Find(5)) {
        bool ok = false;
        const qint64 value = m_codec.IsPlain(r.Value(*handle)) ? r.Value(*handle).trimmed().toLongLong(&ok, 16)
                                                               : Text(r, *handle).trimmed().toLongLong(&ok, 16);
        if (ok)
            entity.m_handle = value;
    }
    entity.m_color = kDxfColorByLayer; // what a missing colour group means
    return Real(r, 48, entity.m_lineTypeScale) && Integer(r, 62, entity.m_color) && Integer(r, 67, entity.m_paperSpace)
           && Point(r, 210, entity.m_extrusion);
}

void DxfReader::CountSkipped(QByteArrayView kind)
{
    const QString text = QString::fromUtf8(kind);
    for (auto& [name, count] : m_file.m_skippedKinds) {
        if (name == text) {
            ++count;
            return;
        }
    }
    m_file.m_skippedKinds.emplace_back(text, 1);
}

// Skips the records that belong to the record before (an insertion's ATTRIBs) up to its SEQEND.
void DxfReader::SkipFollowers(QByteArrayView kind)
{
    Record record;
    while (NextRecord(record)) {
        if (record.type == "SEQEND")
            return;
        if (record.type != kind) {
            PushBack(std::move(record));
            return;
        }
        CountSkipped(kind);
    }
}

void DxfReader::ReadEntity(Record& r, DxfEntityList& list)
{
    const QByteArrayView type = r.type;
    std::unique_ptr<CDxfPrimitive> made;
    if (type == "LINE") {
        auto e = std::make_unique<CDxfLine>();
        if (Point(r, 10, e->m_start) && Point(r, 11, e->m_end))
            made = std::move(e);
    } else if (type == "POINT") {
        auto e = std::make_unique<CDxfPoint>();
        if (Point(r, 10, e->m_position))
            made = std::move(e);
    } else if (type == "SOLID" || type == "TRACE") {
        std::unique_ptr<CDxfSolid> e = type == "SOLID" ? std::make_unique<CDxfSolid>() : std::make_unique<CDxfTrace>();
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i)
            ok = Point(r, 10 + i, e->m_corners[i]);
        // Without a fourth corner the shape is the triangle of the first three.
        if (!r.Find(13))
            e->m_corners[3] = e->m_corners[2];
        if (ok)
            made = std::move(e);
    } else if (type == "CIRCLE") {
        auto e = std::make_unique<CDxfCircle>();
        if (Point(r, 10, e->m_center) && Real(r, 40, e->m_radius))
            made = std::move(e);
    } else if (type == "ARC") {
        auto e = std::make_unique<CDxfArc>();
        if (Point(r, 10, e->m_center) && Real(r, 40, e->m_radius) && Real(r, 50, e->m_startAngle)
            && Real(r, 51, e->m_endAngle))
            made = std::move(e);
    } else if (type == "TEXT") {
        auto e = std::make_unique<CDxfText>();
        if (const Group* text = r.Find(1))
            e->m_text = Text(r, *text);
        if (Point(r, 10, e->m_insertion) && Point(r, 11, e->m_align) && Real(r, 40, e->m_height)
            && Real(r, 50, e->m_rotation) && Integer(r, 72, e->m_hAlign) && Integer(r, 73, e->m_vAlign))
            made = std::move(e);
    } else if (type == "MTEXT") {
        auto e = std::make_unique<CDxfText>();
        QString text;
        for (const Group& g : r.groups) {
            if (g.code == 3)
                text += Text(r, g);
        }
        if (const Group* last = r.Find(1))
            text += Text(r, *last);
        e->m_text = PlainMText(text);
        int attachment = 1;
        DxfVector direction{1.0, 0.0, 0.0, 1.0};
        if (Point(r, 10, e->m_insertion) && Real(r, 40, e->m_height) && Real(r, 50, e->m_rotation)
            && Integer(r, 71, attachment) && Point(r, 11, direction)) {
            if (r.Find(11) && !r.Find(50))
                e->m_rotation = std::atan2(direction.y, direction.x) * 180.0 / 3.141592653589793;
            // Attachment 1 to 9: top, middle, bottom rows of left, centre, right.
            attachment = std::clamp(attachment, 1, 9);
            e->m_hAlign = (attachment - 1) % 3;
            e->m_vAlign = 3 - (attachment - 1) / 3;
            e->m_align = e->m_insertion;
            made = std::move(e);
        }
    } else if (type == "LWPOLYLINE") {
        auto e = std::make_unique<CDxfLWPolyline>();
        CDxfVertex* current = nullptr;
        for (const Group& g : r.groups) {
            if (g.code != 10 && g.code != 20 && g.code != 42 && g.code != 70 && g.code != 38)
                continue;
            double value = 0.0;
            int flags = 0;
            if (g.code == 70 ? !IntegerValue(r, g, flags) : !RealValue(r, g, value))
                return;
            switch (g.code) {
            case 10:
                e->AddVertex(current = new CDxfVertex);
                current->m_position.x = value;
                break;
            case 20:
                if (current)
                    current->m_position.y = value;
                break;
            case 42:
                if (current)
                    current->m_bulge = value;
                break;
            case 38:
                e->m_elevation = value;
                break;
            default:
                e->m_flags = flags;
                break;
            }
        }
        for (auto& vertex : e->m_vertices)
            vertex->m_position.z = e->m_elevation;
        made = std::move(e);
    } else if (type == "POLYLINE") {
        auto e = std::make_unique<CDxfPolyline>();
        DxfVector elevation;
        if (!Integer(r, 70, e->m_flags) || !Point(r, 10, elevation) || !Common(r, *e))
            return;
        e->m_elevation = elevation.z;
        Record v;
        while (NextRecord(v)) {
            if (v.type == "SEQEND")
                break;
            if (v.type != "VERTEX") {
                // The polyline ends without its SEQEND; the record is the next entity.
                PushBack(std::move(v));
                break;
            }
            auto vertex = std::make_unique<CDxfVertex>();
            vertex->m_layerName = e->m_layerName;
            if (!Point(v, 10, vertex->m_position) || !Real(v, 42, vertex->m_bulge) || !Integer(v, 70, vertex->m_flags))
                return;
            for (int i = 0; i < 4; ++i) {
                if (!Integer(v, 71 + i, vertex->m_faceIndices[i]))
                    return;
            }
            e->m_vertices.push_back(std::move(vertex));
        }
        if (!m_failed) // a polyline whose vertices were cut off is left out whole
            list.push_back(std::move(e));
        return;
    } else if (type == "INSERT") {
        auto e = std::make_unique<CDxfInsert>();
        int attributesFollow = 0;
        if (const Group* name = r.Find(2))
            e->m_blockName = Name(r, *name);
        if (!Point(r, 10, e->m_insertion) || !Real(r, 41, e->m_scale.x) || !Real(r, 42, e->m_scale.y)
            || !Real(r, 43, e->m_scale.z) || !Real(r, 50, e->m_rotation) || !Integer(r, 70, e->m_columnCount)
            || !Integer(r, 71, e->m_rowCount) || !Real(r, 44, e->m_columnSpacing) || !Real(r, 45, e->m_rowSpacing)
            || !Integer(r, 66, attributesFollow))
            return;
        made = std::move(e);
        if (attributesFollow) {
            if (!Common(r, *made))
                return;
            list.push_back(std::move(made));
            SkipFollowers("ATTRIB");
            return;
        }
    } else if (type == "DIMENSION") {
        auto e = std::make_unique<CDxfDimension>();
        int kind = 0;
        if (const Group* name = r.Find(2))
            e->m_blockName = Name(r, *name);
        if (const Group* text = r.Find(1))
            e->m_text = Text(r, *text);
        if (Point(r, 10, e->m_defPoint) && Point(r, 11, e->m_textPoint) && Point(r, 12, e->m_clonePoint)
            && Point(r, 13, e->m_extLine1) && Point(r, 14, e->m_extLine2) && Real(r, 50, e->m_angle)
            && Integer(r, 70, kind)) {
            e->m_type = (kind & 7) == 1 ? 1 : 0;
            made = std::move(e);
        }
    } else {
        if (type != "SEQEND" && type != "VERTEX")
            CountSkipped(type);
        return;
    }
    if (made && Common(r, *made))
        list.push_back(std::move(made));
}

void DxfReader::Hand(DxfEntityList& list)
{
    for (auto& entity : list) {
        Link(*entity, nullptr);
        m_handed = true;
        if (!m_take(std::move(entity))) {
            m_ended = true; // the taker's own error ends the reading
            break;
        }
    }
    list.clear();
}

void DxfReader::ReadSection(QByteArrayView name)
{
    if (m_handed && (name == "TABLES" || name == "BLOCKS"))
        m_file.m_lateDefinitions = true;
    Record record;
    CDxfBlock* block = nullptr;
    DxfEntityList read;
    while (NextRecord(record)) {
        if (record.type == "ENDSEC")
            break;
        if (record.type == "EOF") {
            m_ended = true;
            if (name == "ENTITIES") // the entities read stay, but the user hears the file is unfinished
                Fail(record.line, QStringLiteral("ENTITIES セクションが ENDSEC の前で終わっています"));
            break;
        }
        if (name == "TABLES") {
            if (record.type == "LAYER") {
                DxfLayer layer;
                if (const Group* n = record.Find(2))
                    layer.name = Name(record, *n);
                if (const Group* type = record.Find(6))
                    layer.lineType = Name(record, *type).trimmed();
                if (!Integer(record, 62, layer.color))
                    return;
                layer.color = std::abs(layer.color); // negative: the layer is off
                if (!m_file.FindLayer(layer.name))
                    m_file.m_layers.push_back(layer);
            }
        } else if (name == "BLOCKS") {
            if (record.type == "BLOCK") {
                auto made = std::make_unique<CDxfBlock>();
                if (const Group* n = record.Find(2))
                    made->m_blockName = Name(record, *n);
                else if (const Group* n3 = record.Find(3))
                    made->m_blockName = Name(record, *n3);
                if (!Point(record, 10, made->m_basePoint) || !Integer(record, 70, made->m_flags)
                    || !Common(record, *made))
                    return;
                block = made.get();
                if (!m_blocksByName.contains(made->m_blockName))
                    m_blocksByName.insert(made->m_blockName, block); // the first of a name stands
                m_file.m_blocks.push_back(std::move(made));
            } else if (record.type == "ENDBLK") {
                block = nullptr;
            } else if (block) {
                ReadEntity(record, block->m_entities);
            }
        } else if (name == "ENTITIES") {
            ReadEntity(record, m_take ? read : m_file.m_entities);
            if (m_take)
                Hand(read); // an entity read whole before a fault is kept
        }
        if (m_failed || (m_take && m_ended))
            return;
    }
    if (name == "BLOCKS")
        m_file.LinkBlocks(); // the blocks' insertions find every block of the section
}

void DxfReader::Link(CDxfPrimitive& entity, const CDxfBlock* container) const
{
    LinkDxfEntity(entity, m_blocksByName, container);
}

bool DxfReader::Run()
{
    Record record;
    while (!m_ended && NextRecord(record)) {
        if (record.type == "EOF")
            break;
        if (record.type == "SECTION") {
            const Group* name = record.Find(2);
            const QByteArrayView value = name ? record.Value(*name) : QByteArrayView();
            ReadSection(m_codec.IsPlain(value) ? value.trimmed().toByteArray() : Text(record, *name).trimmed().toUtf8());
        }
    }
    // A text that runs out between two records without its EOF may have lost whole records.
    if (!m_failed && !m_ended && !m_sawEof)
        FailCut();
    // Blocks read before a fault still serve the insertions read before it.
    m_file.LinkBlocks();
    return !m_failed;
}

namespace {

// The head of a text DXF file: its bytes up to where the HEADER section ends, read from device
// (all of them when the section never ends), and the code its values decode with.
std::pair<QByteArray, DxfTextCodec> ReadHead(QIODevice& device, qint64 limit)
{
    QByteArray head = device.read(std::min<qint64>(limit, 64 * 1024));
    if (head.startsWith("\xEF\xBB\xBF"))
        return {head.sliced(3), DxfTextCodec::Utf8()};
    for (;;) {
        // Only whole lines are scanned while more may come.
        const qsizetype lastEnd = std::max(head.lastIndexOf('\n'), head.lastIndexOf('\r'));
        const bool more = !device.atEnd() && head.size() < limit;
        bool complete = false;
        const DxfHeaderVariables header =
            ScanDxfHeader(more ? QByteArrayView(head).first(lastEnd + 1) : QByteArrayView(head), &complete);
        if (complete || !more)
            return {head, DxfTextCodec(header)};
        head += device.read(std::min<qint64>(limit - head.size(), std::max<qint64>(head.size(), 64 * 1024)));
    }
}

} // namespace

bool CDxfFile::ReadDxfText(QIODevice& device, qint64 binarySize, const EntityTaker& take)
{
    auto [head, codec] = ReadHead(device, kMaxFileBytes);
    DxfLineSource lines(device, std::move(head), kMaxFileBytes);
    DxfReader reader(*this, lines, codec, binarySize, take);
    return reader.Run();
}

bool CDxfFile::ReadDxfBytes(const QByteArray& bytes, const EntityTaker& take)
{
    m_error.clear();
    m_stoppedEarly = false;
    const bool binary = IsBinaryDxf(bytes);
    std::optional<QByteArray> converted;
    if (binary && !(converted = BinaryDxfToText(bytes, kMaxFileBytes, m_error)))
        return false;
    const QByteArray utf8 = DxfUtf16ToUtf8(bytes);
    QByteArray text = binary ? std::move(*converted) : !utf8.isNull() ? utf8 : bytes;
    if (!utf8.isNull())
        text.prepend("\xEF\xBB\xBF"); // read as UTF-8, as its mark says
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    return ReadDxfText(buffer, binary ? bytes.size() : 0, take);
}

bool CDxfFile::ReadDxf(const QByteArray& bytes)
{
    return ReadDxfBytes(bytes, {});
}

bool CDxfFile::ReadDxfFile(const QString& path)
{
    return ReadDxfFile(path, {});
}

bool CDxfFile::ReadDxfFile(const QString& path, const EntityTaker& take)
{
    m_error.clear();
    m_stoppedEarly = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("ファイル %1 を開くことができません").arg(path);
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        m_error = QStringLiteral("ファイル %1 は大きすぎて読み込めません").arg(path);
        return false;
    }
    // Binary and UTF-16 files are turned into text whole; a text file is read a block at a time.
    const QByteArray start = file.peek(22);
    if (!start.startsWith("\xFF\xFE") && !start.startsWith("\xFE\xFF") && !IsBinaryDxf(start))
        return ReadDxfText(file, 0, take);
    QByteArray bytes;
    switch (platform::text::readBounded(file, kMaxFileBytes, bytes)) {
    case platform::text::BoundedRead::Ok:
        return ReadDxfBytes(bytes, take);
    case platform::text::BoundedRead::TooLarge:
        m_error = QStringLiteral("ファイル %1 は大きすぎて読み込めません").arg(path);
        return false;
    default:
        m_error = QStringLiteral("ファイル %1 を読み込めません").arg(path);
        return false;
    }
}
