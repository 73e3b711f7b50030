/*
 * Builds a drawing as DXF text and turns it into bytes. CDxfFile::WriteDxf takes one DxfWriter
 * through the HEADER, TABLES, BLOCKS and ENTITIES sections in that order, and the blocks and
 * entities append their own groups to the same writer. Each value is preceded by its code line
 * through Code(), which keeps the text a strict sequence of line pairs. The text gathers in m_text
 * as UTF-16, and conversion to CP932 waits for Bytes() at the end, so the text methods accept
 * characters the code page lacks.
 */
#include "core/dxf/DxfWriter.h"

#include "core/dxf/DxfColors.h"
#include "platform/text/CodePage.h"
#include "platform/text/NumberFormat.h"

#include <QHash>

#include <cmath>

namespace {

// Whether CP932 gives back the character it was given.
bool AnsiHolds(char32_t c)
{
    // Bytes() asks for each character beyond ASCII it meets, so answers are kept for the life of
    // the process and a repeated character costs a lookup instead of two conversions.
    static QHash<char32_t, bool> known;
    const auto found = known.constFind(c);
    if (found != known.constEnd())
        return *found;
    const QString one = QString::fromUcs4(&c, 1);
    // A conversion may put a substitute in place of a character the code page lacks, so only the
    // trip there and back shows whether the character survived.
    const bool holds = platform::text::fromAnsi(platform::text::toAnsi(one)) == one;
    known.insert(c, holds);
    return holds;
}

// The line types of the LTYPE table: name, description, value 40, elements.
struct LineTypeEntry
{
    const char16_t* name;
    const char16_t* description;
    const char16_t* total;
    // A positive element is a dash, a negative one a gap and zero a dot. The list only refers to
    // its array, which lives as long as the entry here because the entry is brace-initialised; a
    // copied list would not keep it alive.
    std::initializer_list<const char16_t*> elements;
};

// Lengths are ready-made strings, so they reach the file with two decimals instead of the six of
// Real(). A name ending in 2 has its base pattern at half size and X2 at double: DASHED starts
// with a dash of 0.50, DASHED2 with 0.25, DASHEDX2 with 1.00.
const LineTypeEntry kLineTypes[] = {
    {u"CONTINUOUS", u"Solid line", u"0.00", {}},
    {u"BORDER", u"__ __ . __ __ . __ __ . __ __ . __ __ . __ __ .", u"0.25", {u"0.50", u"-0.25", u"0.50", u"-0.25", u"0.00", u"-0.25"}},
    {u"BORDER2", u"__.__.__.__.__.__.__.__.__.__.__.__.__.__.__.__", u"0.13", {u"0.25", u"-0.13", u"0.25", u"-0.13", u"0.00", u"-0.13"}},
    {u"BORDERX2", u"____  ____  .  ____  ____  .  ____  ____  .  __", u"0.50", {u"1.00", u"-0.50", u"1.00", u"-0.50", u"0.00", u"-0.50"}},
    {u"CENTER", u"____ _ ____ _ ____ _ ____ _ ____ _ ____ _ ____ ", u"1.00", {u"1.25", u"-0.25", u"0.25", u"-0.25"}},
    {u"CENTER2", u"___ _ ___ _ ___ _ ___ _ ___ _ ___ _ ___ _ ___ _", u"0.63", {u"0.75", u"-0.13", u"0.13", u"-0.13"}},
    {u"CENTERX2", u"________  __  ________  __  ________  __  _____", u"2.00", {u"2.50", u"-0.50", u"0.50", u"-0.50"}},
    {u"DASHDOT", u"__ . __ . __ . __ . __ . __ . __ . __ . __ . __", u"0.00", {u"0.50", u"-0.25", u"0.00", u"-0.25"}},
    {u"DASHDOT2", u"_._._._._._._._._._._._._._._._._._._._._._._._", u"0.00", {u"0.25", u"-0.13", u"0.00", u"-0.13"}},
    {u"DASHDOTX2", u"____  .  ____  .  ____  .  ____  .  ____  .  __", u"0.00", {u"1.00", u"-0.50", u"0.00", u"-0.50"}},
    {u"DASHED", u"__ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __", u"0.25", {u"0.50", u"-0.25"}},
    {u"DASHED2", u"_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", u"0.13", {u"0.25", u"-0.13"}},
    {u"DASHEDX2", u"____  ____  ____  ____  ____  ____  ____  ____ ", u"0.50", {u"1.00", u"-0.50"}},
    {u"DIVIDE", u"____ . . ____ . . ____ . . ____ . . ____ . . __", u"-0.25", {u"0.50", u"-0.25", u"0.00", u"-0.25", u"0.00", u"-0.25"}},
    {u"DIVIDE2", u"__..__..__..__..__..__..__..__..__..__..__..__.", u"-0.13", {u"0.25", u"-0.13", u"0.00", u"-0.13", u"0.00", u"-0.13"}},
    {u"DIVIDEX2", u"________  .  .  ________  .  .  ________  .  . ", u"-0.50", {u"1.00", u"-0.50", u"0.00", u"-0.50", u"0.00", u"-0.50"}},
    {u"DOT", u". . . . . . . . . . . . . . . . . . . . . . . .", u"-0.25", {u"0.00", u"-0.25"}},
    {u"DOT2", u"...............................................", u"-0.13", {u"0.00", u"-0.13"}},
    {u"DOTX2", u".  .  .  .  .  .  .  .  .  .  .  .  .  .  .  . ", u"-0.50", {u"0.00", u"-0.50"}},
    {u"HIDDEN", u"__ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __", u"0.13", {u"0.25", u"-0.13"}},
    {u"HIDDEN2", u"_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", u"0.06", {u"0.13", u"-0.06"}},
    {u"HIDDENX2", u"____ ____ ____ ____ ____ ____ ____ ____ ____ __", u"0.25", {u"0.50", u"-0.25"}},
    {u"PHANTOM", u"______  __  __  ______  __  __  ______  __  __ ", u"1.00", {u"1.25", u"-0.25", u"0.25", u"-0.25", u"0.25", u"-0.25"}},
    {u"PHANTOM2", u"___ _ _ ___ _ _ ___ _ _ ___ _ _ ___ _ _ ___ _ _", u"0.50", {u"0.63", u"-0.13", u"0.13", u"-0.13", u"0.13", u"-0.13"}},
    {u"PHANTOMX2", u"____________    ____    ____    ____________   ", u"2.00", {u"2.50", u"-0.50", u"0.50", u"-0.50", u"0.50", u"-0.50"}},
};

} // namespace

QString FormatDxfReal(double value)
{
    // printf would spell these values as inf or nan, which a DXF reader cannot take as a number.
    if (!std::isfinite(value))
        value = 0.0;
    if (value == 0.0)
        value = 0.0; // no "-0.000000"
    return platform::text::format(u"%.6f", value);
}

void DxfWriter::Code(int code)
{
    // Code 0 becomes two spaces and the digit, 70 one space and two digits; a code longer than
    // three digits is written whole.
    m_text += platform::text::format(u"%3d\r\n", code);
}

void DxfWriter::Text(int code, const QString& value)
{
    Code(code);
    // A line break inside a value would end the group early.
    QString line = value;
    // Each break character becomes one space, so a CR LF pair leaves two. An empty value still
    // gets its line end below, which keeps the code and value lines paired.
    for (QChar& c : line) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    m_text += line;
    m_text += u"\r\n";
}

void DxfWriter::Real(int code, double value)
{
    Code(code);
    m_text += FormatDxfReal(value);
    m_text += u"\r\n";
}

void DxfWriter::Integer(int code, qint64 value)
{
    Code(code);
    // The width is a minimum: 7 gets five leading spaces, and a number longer than six characters
    // is not cut.
    m_text += platform::text::format(u"%6lld\r\n", static_cast<long long>(value));
}

void DxfWriter::Number(int code, qint64 value)
{
    Code(code);
    m_text += platform::text::format(u"%lld\r\n", static_cast<long long>(value));
}

void DxfWriter::ZeroPoint(int code)
{
    // Code 10 gives the groups 10, 20 and 30. The value goes through Text() because Real() would
    // write 0.000000.
    for (int axis = 0; axis < 3; ++axis)
        Text(code + 10 * axis, QStringLiteral("0.0"));
}

void DxfWriter::Point(int code, const DxfVector& p)
{
    Real(code, p.x);
    Real(code + 10, p.y);
    Real(code + 20, p.z);
}

void DxfWriter::Point2D(int code, const DxfVector& p)
{
    Real(code, p.x);
    Real(code + 10, p.y);
}

// Works in two passes: characters CP932 cannot hold are first replaced by ASCII escapes in a
// UTF-16 copy, then the copy is converted in one go. m_text stays as it was, so writing can
// continue after a call.
QByteArray DxfWriter::Bytes() const
{
    QString escaped;
    escaped.reserve(m_text.size());
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (c.unicode() < 0x80) {
            escaped += c;
            continue;
        }
        char32_t code = c.unicode();
        qsizetype length = 1;
        // A surrogate pair has to be tested as one character, since neither half means anything
        // alone. The bound on i + 1 covers a high surrogate at the very end, which is then handled
        // as a single unit.
        if (c.isHighSurrogate() && i + 1 < m_text.size() && m_text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, m_text.at(i + 1));
            length = 2;
        }
        if (AnsiHolds(code)) {
            escaped += m_text.mid(i, length);
        } else {
            // One escape per UTF-16 unit: a character beyond the BMP goes as its surrogate pair.
            for (qsizetype k = 0; k < length; ++k)
                escaped += platform::text::format(u"\\U+%04X", unsigned(m_text.at(i + k).unicode()));
        }
        // The loop adds one itself, so this skips the low half of a pair and adds nothing for a
        // single unit.
        i += length - 1;
    }
    return platform::text::toAnsi(escaped);
}

// Names are compared after DxfSafeName, so two layers whose names become the same share one table
// entry. The order is that of first appearance, entities inside blocks before those of the
// drawing.
QStringList CDxfFile::CollectLayerNames() const
{
    QStringList names;
    auto add = [&names](const CDxfPrimitive& entity) {
        const QString name = DxfSafeName(entity.GetLayer());
        if (!names.contains(name))
            names << name;
    };
    for (const auto& block : m_blocks) {
        for (const auto& entity : block->m_entities)
            add(*entity);
    }
    for (const auto& entity : m_entities)
        add(*entity);
    return names;
}

QByteArray CDxfFile::WriteDxf() const
{
    DxfWriter w;
    const DxfExtents extents = CalcExtents();
    w.Text(0, QStringLiteral("SECTION"));
    w.Text(2, QStringLiteral("HEADER"));
    // The version and the code page tell a reader how to decode the rest: AC1009 is earlier than
    // AC1021, so the named code page applies, and it has to agree with the encoding Bytes()
    // produces.
    w.Text(9, QStringLiteral("$ACADVER"));
    w.Text(1, QStringLiteral("AC1009"));
    w.Text(9, QStringLiteral("$DWGCODEPAGE"));
    w.Text(3, QStringLiteral("ANSI_932"));
    w.Text(9, QStringLiteral("$INSBASE"));
    w.ZeroPoint(10);
    w.Text(9, QStringLiteral("$EXTMIN"));
    w.Point(10, DxfVector{extents.minX, extents.minY, 0.0, 1.0});
    w.Text(9, QStringLiteral("$EXTMAX"));
    w.Point(10, DxfVector{extents.maxX, extents.maxY, 0.0, 1.0});
    w.Text(9, QStringLiteral("$LIMMIN"));
    w.Point2D(10, DxfVector{m_limits.minX, m_limits.minY, 0.0, 1.0});
    w.Text(9, QStringLiteral("$LIMMAX"));
    w.Point2D(10, DxfVector{m_limits.maxX, m_limits.maxY, 0.0, 1.0});
    // A dashed line type needs a positive scale to show its dashes.
    const double diagonal = std::hypot(m_limits.maxX - m_limits.minX, m_limits.maxY - m_limits.minY);
    w.Text(9, QStringLiteral("$LTSCALE"));
    // Limits of 300 by 400 have a diagonal of 500 and give a scale of 12.5. Limits without size,
    // or with values that are not finite, fall back to 1.
    w.Real(40, diagonal > 0.0 && std::isfinite(diagonal) ? diagonal / 40.0 : 1.0);
    w.Text(0, QStringLiteral("ENDSEC"));

    w.Text(0, QStringLiteral("SECTION"));
    w.Text(2, QStringLiteral("TABLES"));
    // The line types come before the layers because each layer below refers to CONTINUOUS by name.
    w.Text(0, QStringLiteral("TABLE"));
    w.Text(2, QStringLiteral("LTYPE"));
    w.Integer(70, qint64(std::size(kLineTypes)));
    for (const LineTypeEntry& type : kLineTypes) {
        w.Text(0, QStringLiteral("LTYPE"));
        w.Text(2, QString::fromUtf16(type.name));
        w.Integer(70, 64);
        w.Text(3, QString::fromUtf16(type.description));
        w.Integer(72, 65);
        // This count has to match the 49 groups that follow: four for CENTER, none for CONTINUOUS.
        w.Integer(73, qint64(type.elements.size()));
        w.Text(40, QString::fromUtf16(type.total));
        for (const char16_t* element : type.elements)
            w.Text(49, QString::fromUtf16(element));
    }
    w.Text(0, QStringLiteral("ENDTAB"));
    // Collected once, so that the count in group 70 and the entries written after it agree.
    const QStringList layers = CollectLayerNames();
    w.Text(0, QStringLiteral("TABLE"));
    w.Text(2, QStringLiteral("LAYER"));
    w.Integer(70, layers.size());
    for (const QString& name : layers) {
        w.Text(0, QStringLiteral("LAYER"));
        w.Text(2, name);
        w.Integer(70, 0);
        w.Integer(62, 7);
        w.Text(6, QStringLiteral("CONTINUOUS"));
    }
    w.Text(0, QStringLiteral("ENDTAB"));
    w.Text(0, QStringLiteral("ENDSEC"));

    w.Text(0, QStringLiteral("SECTION"));
    w.Text(2, QStringLiteral("BLOCKS"));
    for (const auto& block : m_blocks)
        block->WriteBlock(w);
    w.Text(0, QStringLiteral("ENDSEC"));

    w.Text(0, QStringLiteral("SECTION"));
    w.Text(2, QStringLiteral("ENTITIES"));
    for (const auto& entity : m_entities)
        entity->WriteDxf(w);
    w.Text(0, QStringLiteral("ENDSEC"));
    w.Text(0, QStringLiteral("EOF"));
    return w.Bytes();
}
