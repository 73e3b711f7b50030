/*
 * Carries part attributes from part files to CSV text and back. ExportPartAttributes walks the
 * folder trees, reads each file with ReadPartAttributes and writes one row of fixed columns
 * followed by key/value columns. ImportPartAttributes parses such text, finds the file each row
 * names, and lets a RowImport check the row in full before it writes the blocks that differ from
 * the file. Both directions compare and write values in the same text forms, so a field left as
 * exported is not taken as a change. DecodeCsvFile and EncodeCsvFile convert between that text and
 * the bytes of a CSV file.
 */
#include "exchange/partsdata/PartAttrCsv.h"

#include "core/CPrimitiveData.h"
#include "core/util/CsvFields.h"
#include "core/skPrimitiveList.h"
#include "exchange/cbs/skCbsFile.h"
#include "exchange/partsdata/PartsFolders.h"
#include "exchange/partsdata/PlanSymbolBlock.h"
#include "parts/master/skPartMaster.h"
#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/m3d/ModelUnits.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/text/CodePage.h"
#include "platform/text/NumberParse.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <optional>

namespace PartAttrCsv {

namespace {

// Trees of this layer are passed over alike when counting, exporting and looking up a row's layer
// on import.
constexpr int kDoorLayer = 4;
// A part file's row reaches at least to REMARKS2: 26 fixed columns and the two remarks.
constexpr int kRemarkColumns = 2;

// Decides how RowImport::Check reads a fixed column: text is taken as it stands, the other two
// must parse as a whole number field.
enum class Kind { Text, Real, Integer };

struct FixedColumn
{
    const char16_t* name;
    Kind kind;
};

// The order must match the column constants (Layer, Class1, Maker and so on), because one index
// serves this table, PartAttributes::fixed and the fields of a CSV row.
const FixedColumn kFixed[FixedColumns] = {
    {u"LAYER", Kind::Text},         {u"CLASS1", Kind::Text},        {u"CLASS2", Kind::Text},
    {u"CLASS3", Kind::Text},        {u"FILENAME", Kind::Text},      {u"MAKER", Kind::Text},
    {u"NAME", Kind::Text},          {u"NUMBER", Kind::Text},        {u"REMARK", Kind::Text},
    {u"PRICE", Kind::Real},         {u"HEIGHT_METHOD", Kind::Integer}, {u"BASE_HEIGHT", Kind::Real},
    {u"WIDTH", Kind::Real},         {u"DEPTH", Kind::Real},         {u"HEIGHT", Kind::Real},
    {u"SIZE_INFO", Kind::Text},     {u"SYMBOL_WIDTH", Kind::Real},  {u"SYMBOL_DEPTH", Kind::Real},
    {u"SYMBOL_HEIGHT", Kind::Real}, {u"SYMBOL_NAME", Kind::Text},   {u"REAL_AREA", Kind::Real},
    {u"WORK_AREA", Kind::Real},     {u"MOVE_AREA", Kind::Real},     {u"FILEMETER", Kind::Real},
    {u"WATT", Kind::Real},          {u"TOTAL", Kind::Integer},
};

QString realText(double value)
{
    return QString::asprintf("%f", value);
}

QString intText(std::int64_t value)
{
    return QString::asprintf("%lld", static_cast<long long>(value));
}

// Real items have six significant digits here, so 1234567 is written as 1.23457e+06. Changed()
// compares a CSV field with this same text and not with the stored number.
QString itemText(const CPrimitiveAttribute& item)
{
    switch (item.type) {
    case CPrimitiveAttribute::TypeInteger: return intText(item.intValue);
    case CPrimitiveAttribute::TypeDouble: return QString::asprintf("%g", item.doubleValue);
    case CPrimitiveAttribute::TypeText: return item.textValue;
    default: return {};
    }
}

// A whole field as a finite number; none for an empty field, a partly numeric one or one out of
// range.
std::optional<double> wholeReal(const QString& field)
{
    const QString text = field.trimmed();
    const platform::text::ParsedDouble parsed = platform::text::parseDouble(text);
    // The parse has to reach the end of the trimmed text: "12mm" stops after two of four
    // characters and gives no value.
    if (text.isEmpty() || parsed.end != text.size() || parsed.outOfRange || !std::isfinite(parsed.value))
        return std::nullopt;
    return parsed.value;
}

// The integer counterpart of wholeReal: empty, partly numeric and out of range fields give no
// value.
std::optional<std::int32_t> wholeInt(const QString& field)
{
    const QString text = field.trimmed();
    const platform::text::ParsedInteger parsed = platform::text::parseInt(text);
    if (text.isEmpty() || parsed.end != text.size() || parsed.outOfRange)
        return std::nullopt;
    return std::int32_t(parsed.value);
}

// The export starts its key/value columns with these two, so they stand in the header even when no
// part holds such an item.
const std::vector<ValueColumn>& remarkColumns()
{
    static const std::vector<ValueColumn> columns{{QStringLiteral("REMARKS1"), CPrimitiveAttribute::TypeText},
                                                  {QStringLiteral("REMARKS2"), CPrimitiveAttribute::TypeText}};
    return columns;
}

// The suffixes are what SplitTypedColumnName reads back. A type without one leaves a bare name,
// which the import keeps as a column of type 0 and does not write.
QString typeSuffix(std::int16_t type)
{
    switch (type) {
    case CPrimitiveAttribute::TypeInteger: return QStringLiteral(":N");
    case CPrimitiveAttribute::TypeDouble: return QStringLiteral(":D");
    case CPrimitiveAttribute::TypeText: return QStringLiteral(":S");
    default: return {};
    }
}

} // namespace

// The list is built on the first call and lives on, which is why a reference can be returned. An
// index outside the fixed columns throws from at().
const QString& ColumnName(int column)
{
    static const std::vector<QString> names = [] {
        std::vector<QString> out;
        for (const FixedColumn& fixed : kFixed)
            out.push_back(QString::fromUtf16(fixed.name));
        return out;
    }();
    return names.at(std::size_t(column));
}

// Splits at the first colon and ignores the letter's case: "WEIGHT:n" adds the name WEIGHT with
// type 1. An unknown or missing letter still adds the column, with type 0. On false nothing was
// added, and the caller has to add the column itself to keep later positions right.
bool SplitTypedColumnName(std::vector<ValueColumn>& columns, const QString& typedName)
{
    const qsizetype colon = typedName.indexOf(u':');
    if (colon < 0)
        return false;
    const QChar letter = colon + 1 < typedName.size() ? typedName[colon + 1].toUpper() : QChar();
    const std::int16_t type = letter == u'N' ? 1 : letter == u'D' ? 2 : letter == u'S' ? 3 : 0;
    columns.push_back({typedName.left(colon), type});
    return true;
}

// Names match exactly, including case. A new column has type 0 until the caller sets one, which is
// what added is for.
int FindOrAddColumnName(std::vector<ValueColumn>& columns, const QString& name, bool& added)
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name) {
            added = false;
            return int(i);
        }
    columns.push_back({name, 0});
    added = true;
    return int(columns.size() - 1);
}

// Reads one record from position and moves position behind it; false means the text is used up. A
// blank line returns true with no fields, so callers have to tell it from the end.
bool ReadCsvRecord(QStringView text, qsizetype& position, QStringList& fields)
{
    fields.clear();
    if (position >= text.size())
        return false;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    qsizetype i = position;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes, commas and line breaks are data, and a doubled quote stands for one:
        // "a""b" reads as a"b. A quote that is not closed takes in the rest of the text.
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else
                quoted = false;
        } else if (c == u'"') {
            quoted = wasQuoted = true;
        } else if (c == u',') {
            fields.append(field);
            field.clear();
            wasQuoted = false;
        } else if (c == u'\n') {
            // Only a line feed outside quotes ends the record. A carriage return is dropped before
            // a line feed or at the end of the text and kept elsewhere.
            break;
        } else if (c != u'\r' || (i + 1 < text.size() && text[i + 1] != u'\n')) {
            field += c;
        }
    }
    // Steps over the line feed. After a last line without one, position is one past the size,
    // which the test at the top accepts as the end.
    position = i + 1;
    // The last field has no comma behind it and is added here. "a," gives two fields, the second
    // empty; a line of just two quotes gives one empty field, where a blank line gives none.
    if (!fields.isEmpty() || !field.isEmpty() || wasQuoted)
        fields.append(field);
    return true;
}

QString QuotedField(const QString& text)
{
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Gathers a part's values from separate reads, each with its own fallback, so a block that cannot
// be read does not hide the others. Layer, the three classes and SymbolName stay empty here; the
// export fills in the first four from the folder tree.
PartAttributes ReadPartAttributes(const QString& path)
{
    PartAttributes out;
    auto& f = out.fixed;
    skPartMaster master;
    if (ReadPartFileInfo(path, master) == PartFileOk) {
        f[Maker] = master.Maker;
        f[Name] = master.Name1;
        f[Number] = master.Number1;
        f[Remark] = master.Spec;
        f[Price] = realText(PriceOfText(master.Price));
        f[HeightMethod] = intText(master.PlacementKind);
        f[BaseHeight] = realText(master.PlacementHeight);
        f[SizeInfo] = master.SizeInfo;
        f[SymbolHeight] = realText(master.Height);
        f[Watt] = realText(master.Watt);
        f[Total] = intText(master.Total);
    } else {
        // Numeric columns need a number even without part information, since RowImport::Check
        // refuses a row with an empty one. The fallbacks are 0 for the reals, 2 for the height
        // method and 1 for the total.
        for (const int column : {Price, BaseHeight, SymbolHeight, Watt})
            f[std::size_t(column)] = realText(0);
        f[HeightMethod] = intText(2);
        f[Total] = intText(1);
    }
    f[FileName] = QFileInfo(path).fileName();

    CCWSDKApi& api = ModelFileAccess();
    Mmt_PartsDefInfo info;
    double extent[3] = {0, 0, 0};
    // Zero means success. Otherwise the extents stay 0 and unit keeps its initial value, which the
    // symbol sizes below still use.
    if (api.Mmi_GetPartsDefInfo(path, -1, &info) == 0) {
        out.unit = ModelUnitFactor(info.unitCode);
        extent[0] = double(info.boundary[1].x) - double(info.boundary[0].x);
        extent[1] = double(info.boundary[1].y) - double(info.boundary[0].y);
        extent[2] = double(info.boundary[1].z) - double(info.boundary[0].z);
    }
    // The sizes are the model's extents times its unit factor: from 0 to 0.5 with a factor of 1000
    // gives 500.000000.
    f[Width] = realText(extent[0] * out.unit);
    f[Depth] = realText(extent[1] * out.unit);
    f[Height] = realText(extent[2] * out.unit);

    QByteArray symbol;
    std::optional<PlanSymbolRect> rect;
    // A symbol block that is missing or has no readable rectangle leaves rect empty, and both
    // symbol sizes become 0.
    if (PartBlockAccess::ReadBlock(path, PartFileBlock::PlanSymbol, symbol) == 0)
        rect = ReadPlanSymbolRect(symbol);
    f[SymbolWidth] = realText(rect ? (rect->x2 - rect->x1) * out.unit : 0.0);
    f[SymbolDepth] = realText(rect ? (rect->y2 - rect->y1) * out.unit : 0.0);

    skPartMaster sizes;
    const bool sized = ReadPartSizeBlock(path, sizes) == PartFileOk;
    f[RealArea] = realText(sized ? sizes.SolidArea : 0.0);
    f[WorkArea] = realText(sized ? sizes.WorkArea : 0.0);
    f[MoveArea] = realText(sized ? sizes.MovableArea : 0.0);
    f[FileMeter] = realText(sized ? sizes.AllowedStorage : 0.0);

    // Each item keeps its type beside its text, because export and import both treat an item of
    // another type than its column's as empty.
    if (ReadPartDataBlock(path, master) == PartFileOk)
        for (qsizetype i = 0; i < master.Data.GetCount(); ++i) {
            const CPrimitiveAttribute& item = master.Data.GetItem(i);
            out.items.push_back({item.key, {item.type, itemText(item)}});
        }
    return out;
}

namespace {

// The part files of a folder, in name order.
QStringList folderPartFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.m3d")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Visits tree by tree, folder by folder, files in name order. A visitor that returns false ends
// the whole walk, and the result is then false.
template <typename Visit>
bool forEachPartFile(const std::vector<PartsLayerTree>& trees, Visit visit)
{
    for (const PartsLayerTree& tree : trees) {
        if (tree.layer == kDoorLayer || tree.root.isEmpty())
            continue;
        for (const QString& folder : CollectFolderTree(tree.root)) {
            const ClassComponents classes = ClassComponentsOf(tree.root, folder);
            for (const QString& name : folderPartFiles(folder))
                if (!visit(tree, classes, QDir(folder).filePath(name)))
                    return false;
        }
    }
    return true;
}

} // namespace

// Leaves out the same trees as forEachPartFile, so the count fits the files an export goes
// through.
int CountPartFiles(const std::vector<PartsLayerTree>& trees)
{
    int count = 0;
    for (const PartsLayerTree& tree : trees)
        if (tree.layer != kDoorLayer && !tree.root.isEmpty())
            count += CountFolderPartFiles(tree.root, false);
    return count;
}

// Rows are collected first and the header is built last, because a part read late can still add a
// column. Rows written before that are simply shorter than the header.
ExportResult ExportPartAttributes(const std::vector<PartsLayerTree>& trees, const Step& step)
{
    ExportResult result;
    std::vector<ValueColumn> columns = remarkColumns();
    QString rows;
    result.stopped = !forEachPartFile(trees, [&](const PartsLayerTree& tree, const ClassComponents& classes,
                                                 const QString& path) {
        PartAttributes attributes = ReadPartAttributes(path);
        attributes.fixed[Layer] = tree.name;
        // Relies on Class1, Class2 and Class3 being consecutive column constants.
        for (int i = 0; i < 3; ++i)
            attributes.fixed[std::size_t(Class1 + i)] = classes[std::size_t(i)];
        QStringList fields;
        for (const QString& value : attributes.fixed)
            fields.append(QuotedField(value));
        QStringList values;
        for (const auto& [key, item] : attributes.items) {
            bool added = false;
            const int column = FindOrAddColumnName(columns, key, added);
            // The first item met with a key fixes the type of its column for the whole export.
            if (added)
                columns[std::size_t(column)].type = item.first;
            // Grows the row just as far as the item's column; columns skipped on the way stay
            // empty strings and keep the commas in place.
            if (values.size() <= column)
                values.resize(column + 1);
            // An item of another type than its column's leaves the column empty.
            values[column] = item.first == columns[std::size_t(column)].type ? QuoteCsvField(item.second) : QString();
        }
        rows += (fields + values).join(u',') + QStringLiteral("\r\n");
        ++result.rows;
        // The row is already in the text when the step is asked, so a stopped export still returns
        // complete rows with a header. Without a step the walk runs to its end.
        return !step || step(QFileInfo(path).fileName());
    });
    QStringList header;
    for (const FixedColumn& fixed : kFixed)
        header.append(QString::fromUtf16(fixed.name));
    for (const ValueColumn& column : columns)
        if (!column.name.isEmpty())
            header.append(QuoteCsvField(column.name + typeSuffix(column.type)));
    result.text = header.join(u',') + QStringLiteral("\r\n") + rows;
    return result;
}

namespace {

// What one row changes in its part file.
class RowImport
{
public:
    // Keeps references to the fields and columns, so both have to outlive the object. The file's
    // present values are read here, once, as the base for finding changes. Check() must have
    // returned empty before Apply() is called, because the write methods use the parsed numbers
    // without testing them again.
    RowImport(const QStringList& fields, const std::vector<ValueColumn>& columns, const QString& path,
              const QString& symbolFolder)
        : m_fields(fields), m_columns(columns), m_path(path), m_symbolFolder(symbolFolder),
          m_current(ReadPartAttributes(path))
    {
    }

    // The reason when the row cannot be taken; empty when every value reads.
    QString Check()
    {
        // Numbers are rewritten in the export's form, so Apply() can compare texts: "80" and
        // "80.000000" in a real column count as the same value.
        for (int column = 0; column < FixedColumns; ++column) {
            const Kind kind = kFixed[column].kind;
            const QString& field = m_fields[column];
            if (kind == Kind::Text)
                m_fixed[std::size_t(column)] = field;
            else if (const auto real = kind == Kind::Real ? wholeReal(field) : std::nullopt)
                m_fixed[std::size_t(column)] = realText(*real);
            else if (const auto integer = kind == Kind::Integer ? wholeInt(field) : std::nullopt)
                m_fixed[std::size_t(column)] = intText(*integer);
            else
                return QStringLiteral("%1 の値「%2」は数値ではありません").arg(ColumnName(column), field);
        }
        // The loop above has already refused a row whose method is not an integer, so the value is
        // there.
        const std::int32_t method = *wholeInt(m_fields[HeightMethod]);
        if (method < 0 || method > 4)
            return QStringLiteral("HEIGHT_METHOD は 0 から 4 で指定してください");
        const QString& symbol = m_fields[SymbolName];
        // The name is joined to the symbol folder later, so it must be a single path component.
        if (!symbol.isEmpty() && !IsPlainPathComponent(symbol))
            return QStringLiteral("SYMBOL_NAME「%1」にはフォルダを含められません").arg(symbol);
        // A row may end before the last column; the values it does not reach are left alone, not
        // cleared.
        for (std::size_t i = 0; i < m_columns.size() && FixedColumns + qsizetype(i) < m_fields.size(); ++i) {
            const ValueColumn& column = m_columns[i];
            const QString& field = m_fields[FixedColumns + qsizetype(i)];
            // Just changed values are checked. A number that was emptied counts as changed and
            // refuses the row, since an empty field is not a number.
            if (column.name.isEmpty() || column.type == 0 || !Changed(column, field))
                continue;
            if ((column.type == CPrimitiveAttribute::TypeInteger && !wholeInt(field))
                || (column.type == CPrimitiveAttribute::TypeDouble && !wholeReal(field)))
                return QStringLiteral("%1 の値「%2」は数値ではありません").arg(column.name, field);
        }
        return {};
    }

    // Writes the changed groups of blocks; the first failure's reason, or empty.
    QString Apply(bool& changed)
    {
        // Groups are written one after another and nothing is rolled back. If a later group fails,
        // changed stays true for what was written before, and the caller both notes the error and
        // counts the file.
        changed = false;
        const auto differs = [&](int column) { return m_fixed[std::size_t(column)] != m_current.fixed[std::size_t(column)]; };
        if (std::any_of(std::begin(kPropertyColumns), std::end(kPropertyColumns), differs)) {
            if (const QString error = WriteProperties(differs); !error.isEmpty())
                return error;
            changed = true;
        }
        // The export leaves SYMBOL_NAME empty, so a name is a request to replace the symbol and is
        // carried out whenever present. The symbol width and depth of such a row are then not
        // applied.
        if (!m_fields[SymbolName].isEmpty()) {
            if (const QString error = WriteSymbolFile(); !error.isEmpty())
                return error;
            changed = true;
        } else if (differs(SymbolWidth) || differs(SymbolDepth)) {
            // Without a new symbol, a changed width or depth rescales the one in the file.
            QString error = RescaleSymbol();
            if (!error.isEmpty())
                return error;
            changed = true;
        }
        if (differs(RealArea) || differs(WorkArea) || differs(MoveArea) || differs(FileMeter)) {
            if (const QString error = WriteAreas(); !error.isEmpty())
                return error;
            changed = true;
        }
        bool valuesChanged = false;
        if (const QString error = WriteValues(valuesChanged); !error.isEmpty())
            return error;
        changed = changed || valuesChanged;
        return {};
    }

private:
    // The columns that WriteProperties stores. WIDTH, DEPTH and HEIGHT belong to no group that is
    // written: they are checked as numbers, but an edit to them has no effect.
    static constexpr int kPropertyColumns[] = {Maker, Name, Number, Remark, Price, HeightMethod, BaseHeight,
                                               SizeInfo, SymbolHeight, Watt, Total};

    // The messages are sentence endings, because the import puts them straight after the file's
    // name.
    static QString WriteError(int result)
    {
        switch (result) {
        case PartFileOk: return {};
        case PartFileReadOnly: return QStringLiteral("は書き込み禁止です");
        case PartFileMissing: return QStringLiteral("は存在しません");
        default: return QStringLiteral("に書き込めません");
        }
    }

    // Compares with what the export would have written. An item of another type was exported as
    // empty, so an empty field is no change there; for a key the part does not hold, any non-empty
    // field is one.
    bool Changed(const ValueColumn& column, const QString& field) const
    {
        for (const auto& [key, item] : m_current.items)
            if (key == column.name)
                return field != (item.first == column.type ? item.second : QString());
        return !field.isEmpty();
    }

    template <typename Differs>
    QString WriteProperties(const Differs& differs)
    {
        // Starts from what the file holds now, so properties without a CSV column are written back
        // as they were.
        skPartMaster master;
        if (ReadPartFileInfo(m_path, master) != PartFileOk)
            return QStringLiteral("の属性を読めません");
        // May dereference without a test, since Check() has parsed every real column of the row.
        const auto real = [&](int column) { return *wholeReal(m_fields[column]); };
        if (differs(Maker))
            master.Maker = m_fields[Maker];
        // A second name or number that followed the first follows it again; a different one stays.
        if (differs(Name)) {
            // Has to be compared before Name1 is replaced. With "Desk" in both, a new "Table" goes
            // into both; with "Oak" as the second name, "Oak" remains.
            if (master.Name2 == master.Name1)
                master.Name2 = m_fields[Name];
            master.Name1 = m_fields[Name];
        }
        if (differs(Number)) {
            if (master.Number2 == master.Number1)
                master.Number2 = m_fields[Number];
            master.Number1 = m_fields[Number];
        }
        if (differs(Remark))
            master.Spec = m_fields[Remark];
        // The price is held as text and is stored with six decimals: 1200 becomes 1200.000000.
        if (differs(Price))
            master.Price = realText(real(Price));
        if (differs(HeightMethod))
            master.PlacementKind = *wholeInt(m_fields[HeightMethod]);
        if (differs(BaseHeight))
            master.PlacementHeight = real(BaseHeight);
        if (differs(SizeInfo))
            master.SizeInfo = m_fields[SizeInfo];
        if (differs(SymbolHeight))
            master.Height = real(SymbolHeight);
        if (differs(Watt))
            master.Watt = real(Watt);
        if (differs(Total))
            master.Total = *wholeInt(m_fields[Total]);
        return WriteError(WritePartProperties(master, m_path, true));
    }

    QString WriteSymbolFile()
    {
        // The lookup ignores case and returns the entry's own spelling, which is then used to open
        // the file.
        const QString name = platform::paths::findEntryIgnoringCase(m_symbolFolder, m_fields[SymbolName] + QStringLiteral(".oss"));
        if (m_symbolFolder.isEmpty() || name.isEmpty())
            return QStringLiteral("の標準シンボル %1 が見つかりません").arg(m_fields[SymbolName]);
        skPrimitiveList list;
        double rect[4] = {};
        skCbsFile reader(nullptr);
        if (!reader.Read(list, QDir(m_symbolFolder).filePath(name), rect))
            return QStringLiteral("の標準シンボル %1 を読めません").arg(m_fields[SymbolName]);
        // The blocks written with the symbol (definition, sizes, properties) keep what the file holds.
        skPartMaster master;
        if (ReadPartFileInfo(m_path, master) != PartFileOk || ReadPartSizeBlock(m_path, master) != PartFileOk)
            return QStringLiteral("の属性を読めません");
        // The part gets clones, so emptying the list afterwards does not touch its new symbol.
        for (skPrimitive* object : list.GetAliveMembers())
            master.AddSymbol(object->Clone());
        list.DeleteAll();
        return WritePartFileBlocks(master, m_path, -1, 0, true) ? QString() : QStringLiteral("に書き込めません");
    }

    // Changes the plan symbol block in memory and writes it back only if the rescaling succeeded.
    // The unit factor goes along because the CSV sizes are already multiplied by it. Both sizes
    // are passed even if one changed.
    QString RescaleSymbol()
    {
        QByteArray block;
        if (PartBlockAccess::ReadBlock(m_path, PartFileBlock::PlanSymbol, block) != 0)
            return QStringLiteral("の平面シンボルを読めません");
        QString note;
        if (!RescalePlanSymbolBlock(block, *wholeReal(m_fields[SymbolWidth]), *wholeReal(m_fields[SymbolDepth]),
                                    m_current.unit, note))
            return QStringLiteral(": ") + note;
        return WriteError(PartBlockAccess::WriteBlock(m_path, -1, PartFileBlock::PlanSymbol, block));
    }

    // One changed area rewrites all four from the row. The block is read first so that its other
    // contents are kept.
    QString WriteAreas()
    {
        skPartMaster master;
        if (ReadPartSizeBlock(m_path, master) != PartFileOk)
            return QStringLiteral("の面積を読めません");
        master.SolidArea = *wholeReal(m_fields[RealArea]);
        master.WorkArea = *wholeReal(m_fields[WorkArea]);
        master.MovableArea = *wholeReal(m_fields[MoveArea]);
        master.AllowedStorage = *wholeReal(m_fields[FileMeter]);
        return WriteError(WritePartSizeBlock(master, m_path));
    }

    // Sets the changed items in one copy of the data block and writes it once at the end. The
    // conditions for skipping a column must stay the same as in Check(), or a field that was not
    // checked could be dereferenced here.
    QString WriteValues(bool& changed)
    {
        skPartMaster master;
        bool read = false;
        for (std::size_t i = 0; i < m_columns.size() && FixedColumns + qsizetype(i) < m_fields.size(); ++i) {
            const ValueColumn& column = m_columns[i];
            const QString& field = m_fields[FixedColumns + qsizetype(i)];
            if (column.name.isEmpty() || column.type == 0 || !Changed(column, field))
                continue;
            if (!read) {
                // Read at the first change, so a row without changed values does not touch the
                // block. A part that has no data block yet is accepted and gets one with the new
                // items.
                const int result = ReadPartDataBlock(m_path, master);
                if (result != PartFileOk && result != PartFileBlockMissing)
                    return QStringLiteral("の値を読めません");
                read = true;
            }
            // Just the number matching the column's type is parsed; the other is passed as 0, and
            // the type goes along to tell them apart.
            const std::int32_t integer = column.type == CPrimitiveAttribute::TypeInteger ? *wholeInt(field) : 0;
            const double real = column.type == CPrimitiveAttribute::TypeDouble ? *wholeReal(field) : 0.0;
            master.SetDataItem(column.name, integer, real, field, column.type);
        }
        if (!read)
            return {};
        changed = true;
        return WriteError(WritePartDataBlock(m_path, master));
    }

    const QStringList& m_fields;
    const std::vector<ValueColumn>& m_columns;
    QString m_path;
    QString m_symbolFolder;
    // The values from before the row was applied; they are not refreshed between the groups.
    PartAttributes m_current;
    std::array<QString, FixedColumns> m_fixed;
};

// The first tree whose name equals the LAYER field exactly, or null. The pointer refers into trees
// and is valid as long as that vector is unchanged.
const PartsLayerTree* treeNamed(const std::vector<PartsLayerTree>& trees, const QString& name)
{
    for (const PartsLayerTree& tree : trees)
        if (tree.name == name && tree.layer != kDoorLayer && !tree.root.isEmpty())
            return &tree;
    return nullptr;
}

} // namespace

// The first record that is not blank is taken as the header; its fixed names are not compared, so
// the fixed columns go by position alone. A row that cannot be used leaves a note and the import
// goes on with the next.
ImportResult ImportPartAttributes(const QString& text, const std::vector<PartsLayerTree>& trees,
                                  const QString& symbolFolder, const Step& step)
{
    ImportResult result;
    std::vector<ValueColumn> columns; // the key/value columns from the 27th on
    bool header = true;
    int next = 1;
    qsizetype position = 0;
    QStringList fields;
    for (qsizetype start = 0; ReadCsvRecord(text, position, fields); start = position) {
        // A record's first line; a quoted field may take it over several.
        const int line = next;
        next += int(QStringView(text).mid(start, position - start).count(u'\n'));
        if (fields.isEmpty() || (fields.size() == 1 && fields[0].isEmpty()))
            continue;
        if (header) {
            header = false;
            // Every header field after the fixed ones keeps its position, typed or not.
            for (qsizetype i = FixedColumns; i < fields.size(); ++i)
                if (!SplitTypedColumnName(columns, fields[i]))
                    columns.push_back({fields[i], 0});
            continue;
        }
        ++result.rows;
        const QString where = QStringLiteral("%1行目").arg(line);
        // The code below and RowImport index the fixed columns directly, so a shorter row must not
        // get past this point.
        if (fields.size() < FixedColumns) {
            result.notes.append(QStringLiteral("%1: 列が %2 個しかないため読み飛ばしました").arg(where).arg(fields.size()));
            continue;
        }
        const QString named = JoinRelativePartPath(fields[Layer], fields[Class1], fields[Class2], fields[Class3],
                                                   fields[FileName]);
        const QString file = QStringLiteral("%1: ファイル %2 ").arg(where, named);
        const ClassComponents classes{fields[Class1], fields[Class2], fields[Class3]};
        // Tested before any lookup: file name and classes must be single path components, so a row
        // cannot lead out of the layer's folder.
        bool plain = IsPlainPathComponent(fields[FileName]) && !fields[FileName].isEmpty();
        for (const QString& component : classes)
            plain = plain && IsPlainPathComponent(component);
        if (!plain) {
            result.notes.append(file + QStringLiteral("はパーツフォルダの外を指すため読み飛ばしました"));
            continue;
        }
        const PartsLayerTree* tree = treeNamed(trees, fields[Layer]);
        // An unknown layer gives an empty path and ends in the same note as a missing file.
        const QString path = tree ? FindPartFile(tree->root, classes, fields[FileName]) : QString();
        if (path.isEmpty()) {
            result.notes.append(file + QStringLiteral("は存在しません"));
            continue;
        }
        RowImport row(fields, columns, path, symbolFolder);
        if (const QString reason = row.Check(); !reason.isEmpty()) {
            result.notes.append(file + QStringLiteral("は読み飛ばしました: ") + reason);
            continue;
        }
        bool changed = false;
        if (const QString error = row.Apply(changed); !error.isEmpty())
            result.notes.append(file + error);
        if (changed)
            ++result.changed;
        // Asked after a row has been handled; rows skipped above do not reach it. Stopping keeps
        // the files already written.
        if (step && !step(fields[FileName])) {
            result.stopped = true;
            break;
        }
    }
    return result;
}

QString DecodeCsvFile(const QByteArray& bytes)
{
    using platform::text::TextEncoding;
    // Ansi as the answer means that no byte order mark was found.
    const TextEncoding marked = platform::text::encodingFromMark(bytes);
    if (marked != TextEncoding::Ansi)
        return platform::text::decodeText(bytes, marked);
    // Without a mark the bytes are tried as UTF-8 first, since text in an ANSI code page rarely
    // forms valid UTF-8. The ANSI reading accepts the rest, so it has to come last.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return platform::text::fromAnsi(bytes);
}

// The Unicode forms start with a byte order mark, by which DecodeCsvFile recognises them. Just the
// ANSI form can lose characters, so replaced stays 0 for the others; it may be null.
QByteArray EncodeCsvFile(const QString& text, platform::text::TextEncoding encoding, int* replaced)
{
    using platform::text::TextEncoding;
    if (replaced)
        *replaced = 0;
    switch (encoding) {
    case TextEncoding::Utf8: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE:
        return platform::text::byteOrderMark(encoding) + platform::text::encodeText(text, encoding);
    case TextEncoding::Ansi: break;
    }
    const QByteArray bytes = platform::text::toAnsi(text);
    if (replaced) {
        const QString back = platform::text::fromAnsi(bytes);
        // Counts the question marks that conversion added: if the text has one of its own and two
        // characters come back as question marks, that is 3 - 1 = 2.
        if (back != text)
            *replaced = int(back.count(u'?') - text.count(u'?'));
    }
    return bytes;
}

} // namespace PartAttrCsv
