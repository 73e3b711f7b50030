// Reading a DXF file's text into a CDxfFile: the layer table, the blocks and the
// entities. A group code line that is not a whole number, or a number that is
// not a finite number where one is expected, ends the reading with a message
// naming the line; a file that ends early keeps what was read.
#include "core/dxf/DxfBinary.h"
#include "core/dxf/DxfEntities.h"
#include "core/dxf/DxfTextDecoding.h"

#include "platform/text/BoundedRead.h"
#include "platform/text/NumberParse.h"

#include <QFile>
#include <QHash>

#include <cmath>

namespace {

struct Group
{
    int code = 0;
    QStringView value;
    qsizetype line = 0; // of the value, from 1
};

struct Record
{
    QStringView type;
    qsizetype line = 0;
    std::vector<Group> groups;

    const Group* Find(int code) const
    {
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            if (it->code == code)
                return &*it;
        }
        return nullptr;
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

} // namespace

class DxfReader
{
public:
    // binary: the text came from a binary file, whose places are counted in groups rather than lines.
    DxfReader(CDxfFile& file, const QString& text, bool binary) : m_file(file), m_text(text), m_binary(binary) {}

    bool Run();

private:
    bool NextGroup(Group& group);
    // The next record (a code 0 group and the groups up to the next one); false at the end.
    bool NextRecord(Record& record);
    void PushBack(Record record) { m_pending = std::move(record), m_hasPending = true; }
    bool Fail(qsizetype line, const QString& what);

    void ReadSection(QStringView name);
    // Reads the entity that record starts into list; false when it is no entity kind.
    void ReadEntity(Record& record, DxfEntityList& list);
    void SkipFollowers(QStringView kind);

    bool Real(const Record& r, int code, double& out);
    bool Integer(const Record& r, int code, int& out);
    bool Point(const Record& r, int code, DxfVector& out);
    bool Common(const Record& r, CDxfPrimitive& entity);
    void CountSkipped(QStringView kind);
    void LinkBlocks();

    CDxfFile& m_file;
    const QString& m_text;
    bool m_binary;
    qsizetype m_pos = 0;
    qsizetype m_line = 0;
    bool m_failed = false;
    bool m_ended = false;
    Record m_pending;
    bool m_hasPending = false;
    Group m_lookahead;
    bool m_hasLookahead = false;
};

bool DxfReader::Fail(qsizetype line, const QString& what)
{
    if (!m_failed) {
        m_failed = true;
        // Group k of a binary file is lines 2k - 1 and 2k of its text form.
        m_file.m_error = m_binary ? QStringLiteral("DXFファイルの %1 番目のグループ: %2").arg((line + 1) / 2).arg(what)
                                  : QStringLiteral("DXFファイルの %1 行目: %2").arg(line).arg(what);
    }
    return false;
}

bool DxfReader::NextGroup(Group& group)
{
    if (m_hasLookahead) {
        group = m_lookahead;
        m_hasLookahead = false;
        return true;
    }
    if (m_failed)
        return false;
    QStringView lines[2];
    for (QStringView& line : lines) {
        if (m_pos >= m_text.size())
            return false; // the text ends, also between a code and its value
        qsizetype end = m_pos;
        while (end < m_text.size() && m_text.at(end) != u'\n' && m_text.at(end) != u'\r')
            ++end;
        line = QStringView(m_text).sliced(m_pos, end - m_pos);
        m_pos = end;
        if (m_pos < m_text.size()) {
            const bool cr = m_text.at(m_pos) == u'\r';
            ++m_pos;
            if (cr && m_pos < m_text.size() && m_text.at(m_pos) == u'\n')
                ++m_pos;
        }
        ++m_line;
    }
    const QStringView codeText = lines[0].trimmed();
    const platform::text::ParsedInteger code = platform::text::parseInt(codeText);
    if (codeText.isEmpty() || code.end != codeText.size() || code.outOfRange) {
        return Fail(m_line - 1, QStringLiteral("グループコードが数字ではありません (\"%1\")").arg(lines[0].left(40)));
    }
    group.code = int(code.value);
    group.value = lines[1];
    group.line = m_line;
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
        if (!NextGroup(group))
            return false;
    } while (group.code != 0);
    record.type = group.value.trimmed();
    record.line = group.line;
    record.groups.clear();
    while (NextGroup(group)) {
        if (group.code == 0) {
            m_lookahead = group;
            m_hasLookahead = true;
            break;
        }
        record.groups.push_back(group);
    }
    return !m_failed;
}

bool DxfReader::Real(const Record& r, int code, double& out)
{
    const Group* group = r.Find(code);
    if (!group)
        return true;
    const QStringView text = group->value.trimmed();
    const platform::text::ParsedDouble value = platform::text::parseDouble(text);
    if (value.end == 0 || value.outOfRange || !std::isfinite(value.value))
        return Fail(group->line, QStringLiteral("数値ではありません (\"%1\")").arg(group->value.left(40)));
    out = value.value;
    return true;
}

bool DxfReader::Integer(const Record& r, int code, int& out)
{
    const Group* group = r.Find(code);
    if (!group)
        return true;
    const QStringView text = group->value.trimmed();
    const platform::text::ParsedInteger value = platform::text::parseInt(text);
    if (value.end == 0 || value.outOfRange)
        return Fail(group->line, QStringLiteral("整数ではありません (\"%1\")").arg(group->value.left(40)));
    out = int(value.value);
    return true;
}

bool DxfReader::Point(const Record& r, int code, DxfVector& out)
{
    return Real(r, code, out.x) && Real(r, code + 10, out.y) && Real(r, code + 20, out.z);
}

bool DxfReader::Common(const Record& r, CDxfPrimitive& entity)
{
    if (const Group* layer = r.Find(8))
        entity.m_layerName = layer->value.toString();
    if (const Group* lineType = r.Find(6))
        entity.m_lineType = lineType->value.trimmed().toString();
    if (const Group* handle = r.Find(5)) {
        bool ok = false;
        const qint64 value = handle->value.trimmed().toString().toLongLong(&ok, 16);
        if (ok)
            entity.m_handle = value;
    }
    return Real(r, 48, entity.m_lineTypeScale) && Integer(r, 62, entity.m_color) && Integer(r, 67, entity.m_paperSpace)
           && Point(r, 210, entity.m_extrusion);
}

void DxfReader::CountSkipped(QStringView kind)
{
    for (auto& [name, count] : m_file.m_skippedKinds) {
        if (name == kind) {
            ++count;
            return;
        }
    }
    m_file.m_skippedKinds.emplace_back(kind.toString(), 1);
}

// Skips the records that belong to the record before (an insertion's ATTRIBs) up to its SEQEND.
void DxfReader::SkipFollowers(QStringView kind)
{
    Record record;
    while (NextRecord(record)) {
        if (record.type == u"SEQEND")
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
    const QStringView type = r.type;
    std::unique_ptr<CDxfPrimitive> made;
    if (type == u"LINE") {
        auto e = std::make_unique<CDxfLine>();
        if (Point(r, 10, e->m_start) && Point(r, 11, e->m_end))
            made = std::move(e);
    } else if (type == u"POINT") {
        auto e = std::make_unique<CDxfPoint>();
        if (Point(r, 10, e->m_position))
            made = std::move(e);
    } else if (type == u"SOLID" || type == u"TRACE") {
        std::unique_ptr<CDxfSolid> e = type == u"SOLID" ? std::make_unique<CDxfSolid>() : std::make_unique<CDxfTrace>();
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i)
            ok = Point(r, 10 + i, e->m_corners[i]);
        // Without a fourth corner the shape is the triangle of the first three.
        if (!r.Find(13))
            e->m_corners[3] = e->m_corners[2];
        if (ok)
            made = std::move(e);
    } else if (type == u"CIRCLE") {
        auto e = std::make_unique<CDxfCircle>();
        if (Point(r, 10, e->m_center) && Real(r, 40, e->m_radius))
            made = std::move(e);
    } else if (type == u"ARC") {
        auto e = std::make_unique<CDxfArc>();
        if (Point(r, 10, e->m_center) && Real(r, 40, e->m_radius) && Real(r, 50, e->m_startAngle)
            && Real(r, 51, e->m_endAngle))
            made = std::move(e);
    } else if (type == u"TEXT") {
        auto e = std::make_unique<CDxfText>();
        if (const Group* text = r.Find(1))
            e->m_text = text->value.toString();
        if (Point(r, 10, e->m_insertion) && Point(r, 11, e->m_align) && Real(r, 40, e->m_height)
            && Real(r, 50, e->m_rotation) && Integer(r, 72, e->m_hAlign) && Integer(r, 73, e->m_vAlign))
            made = std::move(e);
    } else if (type == u"MTEXT") {
        auto e = std::make_unique<CDxfText>();
        QString text;
        for (const Group& g : r.groups) {
            if (g.code == 3)
                text += g.value;
        }
        if (const Group* last = r.Find(1))
            text += last->value;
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
    } else if (type == u"LWPOLYLINE") {
        auto e = std::make_unique<CDxfLWPolyline>();
        CDxfVertex* current = nullptr;
        for (const Group& g : r.groups) {
            if (g.code != 10 && g.code != 20 && g.code != 42 && g.code != 70 && g.code != 38)
                continue;
            Record one;
            one.groups.push_back(g);
            double value = 0.0;
            int flags = 0;
            if (g.code == 70 ? !Integer(one, 70, flags) : !Real(one, g.code, value))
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
    } else if (type == u"POLYLINE") {
        auto e = std::make_unique<CDxfPolyline>();
        DxfVector elevation;
        if (!Integer(r, 70, e->m_flags) || !Point(r, 10, elevation) || !Common(r, *e))
            return;
        e->m_elevation = elevation.z;
        Record v;
        while (NextRecord(v)) {
            if (v.type == u"SEQEND")
                break;
            if (v.type != u"VERTEX") {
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
        list.push_back(std::move(e));
        return;
    } else if (type == u"INSERT") {
        auto e = std::make_unique<CDxfInsert>();
        int attributesFollow = 0;
        if (const Group* name = r.Find(2))
            e->m_blockName = name->value.toString();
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
            SkipFollowers(u"ATTRIB");
            return;
        }
    } else if (type == u"DIMENSION") {
        auto e = std::make_unique<CDxfDimension>();
        int kind = 0;
        if (const Group* name = r.Find(2))
            e->m_blockName = name->value.toString();
        if (const Group* text = r.Find(1))
            e->m_text = text->value.toString();
        if (Point(r, 10, e->m_defPoint) && Point(r, 11, e->m_textPoint) && Point(r, 12, e->m_clonePoint)
            && Point(r, 13, e->m_extLine1) && Point(r, 14, e->m_extLine2) && Real(r, 50, e->m_angle)
            && Integer(r, 70, kind)) {
            e->m_type = (kind & 7) == 1 ? 1 : 0;
            made = std::move(e);
        }
    } else {
        if (type != u"SEQEND" && type != u"VERTEX")
            CountSkipped(type);
        return;
    }
    if (made && Common(r, *made))
        list.push_back(std::move(made));
}

void DxfReader::ReadSection(QStringView name)
{
    Record record;
    CDxfBlock* block = nullptr;
    while (NextRecord(record)) {
        if (record.type == u"ENDSEC")
            return;
        if (record.type == u"EOF") {
            m_ended = true;
            return;
        }
        if (name == u"TABLES") {
            if (record.type == u"LAYER") {
                DxfLayer layer;
                if (const Group* n = record.Find(2))
                    layer.name = n->value.toString();
                if (const Group* type = record.Find(6))
                    layer.lineType = type->value.trimmed().toString();
                if (!Integer(record, 62, layer.color))
                    return;
                layer.color = std::abs(layer.color); // negative: the layer is off
                if (!m_file.FindLayer(layer.name))
                    m_file.m_layers.push_back(layer);
            }
        } else if (name == u"BLOCKS") {
            if (record.type == u"BLOCK") {
                auto made = std::make_unique<CDxfBlock>();
                if (const Group* n = record.Find(2))
                    made->m_blockName = n->value.toString();
                else if (const Group* n3 = record.Find(3))
                    made->m_blockName = n3->value.toString();
                if (!Point(record, 10, made->m_basePoint) || !Integer(record, 70, made->m_flags)
                    || !Common(record, *made))
                    return;
                block = made.get();
                m_file.m_blocks.push_back(std::move(made));
            } else if (record.type == u"ENDBLK") {
                block = nullptr;
            } else if (block) {
                ReadEntity(record, block->m_entities);
            }
        } else if (name == u"ENTITIES") {
            ReadEntity(record, m_file.m_entities);
        }
        if (m_failed)
            return;
    }
}

void DxfReader::LinkBlocks()
{
    QHash<QString, const CDxfBlock*> byName;
    for (const auto& block : m_file.m_blocks) {
        if (!byName.contains(block->m_blockName))
            byName.insert(block->m_blockName, block.get());
    }
    auto link = [&byName](const DxfEntityList& list, const CDxfBlock* container) {
        for (const auto& entity : list) {
            if (auto* insert = dynamic_cast<CDxfInsert*>(entity.get())) {
                const CDxfBlock* block = byName.value(insert->m_blockName);
                insert->m_block = block != container ? block : nullptr;
            } else if (auto* dimension = dynamic_cast<CDxfDimension*>(entity.get())) {
                if (!dimension->m_blockName.isEmpty())
                    dimension->m_block = byName.value(dimension->m_blockName);
            }
        }
    };
    for (const auto& block : m_file.m_blocks)
        link(block->m_entities, block.get());
    link(m_file.m_entities, nullptr);
}

bool DxfReader::Run()
{
    Record record;
    while (!m_ended && NextRecord(record)) {
        if (record.type == u"EOF")
            break;
        if (record.type == u"SECTION") {
            const Group* name = record.Find(2);
            ReadSection(name ? name->value.trimmed() : QStringView());
        }
    }
    if (m_failed)
        return false;
    LinkBlocks();
    return true;
}

bool CDxfFile::ReadDxf(const QByteArray& bytes)
{
    m_error.clear();
    const bool binary = IsBinaryDxf(bytes);
    std::optional<QByteArray> converted;
    if (binary && !(converted = BinaryDxfToText(bytes, kMaxFileBytes, m_error)))
        return false;
    const QString text = DecodeDxfText(binary ? *converted : bytes);
    converted.reset(); // the decoded text is all the reader needs
    DxfReader reader(*this, text, binary);
    return reader.Run();
}

bool CDxfFile::ReadDxfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("ファイル %1 を開くことができません").arg(path);
        return false;
    }
    QByteArray bytes;
    switch (platform::text::readBounded(file, kMaxFileBytes, bytes)) {
    case platform::text::BoundedRead::Ok:
        return ReadDxf(bytes);
    case platform::text::BoundedRead::TooLarge:
        m_error = QStringLiteral("ファイル %1 は大きすぎて読み込めません").arg(path);
        return false;
    default:
        m_error = QStringLiteral("ファイル %1 を読み込めません").arg(path);
        return false;
    }
}
