// The plan symbol table file cbsymbol.dat: section "Symbol" with Version and Number, then one
// section "Symbol%d" per symbol with its name, type, bound points and elements.
#include "elements/symbol/ProfileValues.h"
#include "elements/symbol/skSymbolArray.h"

#include "platform/ini/ProfileFile.h"
#include "platform/text/NumberParse.h"

#include <QDir>

#include <algorithm>

namespace {

// Reads the keys of one symbol's section. It holds a reference to the file, so the file must
// outlive it.
class SymbolSection
{
public:
    SymbolSection(const platform::ini::ProfileFile& file, int n) : m_file(file), m_section(QStringLiteral("Symbol%1").arg(n)) {}

    QString Text(const QString& key) const { return m_file.readString(m_section, key); }
    int Int(const QString& key) const { return platform::text::toInt(m_file.readString(m_section, key, u"0")); }
    // The lower bound matters as much as the upper: a count of -1 becomes 0 and never reaches
    // resize as a huge unsigned number.
    int Count(const QString& key) const { return std::clamp(Int(key), 0, skSymbolArray::kMaxElements); }

    void Point(const QString& key, skSymbolPoint& p) const
    {
        double v[4] = {};
        ScanDoubles(Text(key), v, 4);
        // The text gives ratio before offset, x before y. The values 1, -20, 0 and 50 at size 900
        // mean the local point (880, 50).
        p = {v[0], v[1], v[2], v[3]};
    }
    // Pen style, pen width and colour (and more integers): the byte fields keep the low 8 bits.
    void Ints(const QString& key, int* v, int count) const { ScanIntegers(Text(key), v, count); }

private:
    const platform::ini::ProfileFile& m_file;
    QString m_section;
};

// Builds a new symbol that the caller must take over. Keys count from 1 and the vectors from 0,
// hence the i + 1 in the names: Rect1_Pos1 fills corner 0 of rectangle 0.
skSymbol* ReadSymbol(const SymbolSection& s)
{
    auto* symbol = new skSymbol;
    symbol->m_name = s.Text(QStringLiteral("Name"));
    symbol->m_type = s.Int(QStringLiteral("Type"));
    for (int i = 0; i < 4; ++i)
        s.Point(QStringLiteral("BoundRect%1").arg(i + 1), symbol->m_bound[i]);

    symbol->m_rects.resize(s.Count(QStringLiteral("RectNumber")));
    for (std::size_t i = 0; i < symbol->m_rects.size(); ++i) {
        skSymbolRect& r = symbol->m_rects[i];
        const QString rect = QStringLiteral("Rect%1").arg(i + 1);
        for (int c = 0; c < 4; ++c)
            s.Point(rect + QStringLiteral("_Pos%1").arg(c + 1), r.corners[c]);
        int a[6] = {};
        // The order is pen style, pen width, pen colour, then fill kind, fill extra and fill
        // colour.
        s.Ints(rect + QStringLiteral("_Attr"), a, 6);
        r.penStyle = std::uint8_t(a[0]);
        r.penWidth = std::uint8_t(a[1]);
        r.penColor = a[2];
        r.fillKind = std::uint8_t(a[3]);
        r.fillExtra = std::uint8_t(a[4]);
        r.fillColor = a[5];
    }
    symbol->m_lines.resize(s.Count(QStringLiteral("LineNumber")));
    for (std::size_t i = 0; i < symbol->m_lines.size(); ++i) {
        skSymbolLine& l = symbol->m_lines[i];
        const QString line = QStringLiteral("Line%1").arg(i + 1);
        s.Point(line + QStringLiteral("_Begin"), l.begin);
        s.Point(line + QStringLiteral("_End"), l.end);
        int a[3] = {};
        s.Ints(line + QStringLiteral("_Attr"), a, 3);
        l.penStyle = std::uint8_t(a[0]);
        // Width 5 together with colour 16777215 (0xFFFFFF) makes this an opening line. The test
        // sees the stored byte, so a width of 261 in the file also counts as 5.
        l.penWidth = std::uint8_t(a[1]);
        l.color = a[2];
    }
    const int arcs = s.Count(QStringLiteral("ArcNumber"));
    for (int i = 0; i < arcs; ++i) {
        const QString arc = QStringLiteral("Arc%1").arg(i + 1);
        skSymbolPoint centre;
        s.Point(arc + QStringLiteral("_Center"), centre);
        double p[3] = {};
        ScanDoubles(s.Text(arc + QStringLiteral("_Param")), p, 3);
        int a[3] = {};
        s.Ints(arc + QStringLiteral("_Attr"), a, 3);
        // The three parameters are the radius ratio, the start angle and the end angle; a ratio of
        // 0.5 at size 800 gives a radius of 400.
        symbol->AddArc(std::uint8_t(a[0]), std::uint8_t(a[1]), a[2], centre, p[0], p[1], p[2]);
    }
    return symbol;
}

} // namespace

int skSymbolArray::LoadSymbolFile()
{
    // Cleared here as well, so that the table also ends up empty when there is no application or
    // folder and the second loader is not reached.
    RemoveAll();
    const IModelApplication* application = ModelServices::Application();
    const QString folder = application ? application->GetProgramFolder() : QString();
    if (!folder.isEmpty())
        LoadSymbolFileAt(QDir(folder).filePath(QStringLiteral("cbsymbol.dat")));
    return 1;
}

void skSymbolArray::LoadSymbolFileAt(const QString& path)
{
    // Loading replaces the table and deletes its symbols, so pointers obtained from GetAt before
    // must not be used afterwards.
    RemoveAll();
    const platform::ini::ProfileFile file(path);
    // Version is read but not used.
    const int count = std::clamp(platform::text::toInt(file.readString(u"Symbol", u"Number", u"0")), 0, kMaxSymbols);
    // Sections are numbered from 1, so Symbol1 lands at index 0. The order of the sections fixes
    // each symbol's index.
    for (int n = 1; n <= count; ++n)
        Add(ReadSymbol(SymbolSection(file, n)));
}
