// The part attribute CSV: one row per part file of the parts folder trees, written from the
// files' blocks and written back into them. Standard CSV both ways (quotes doubled, commas and
// line breaks inside quotes, rows of any length); columns are matched by the header's
// positions. The import changes in a part file only what the row changes against the file's
// own values, and lists every row it leaves out with the reason.
#pragma once

#include "exchange/partsdata/PartsDataHost.h"
#include "platform/text/Encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace PartAttrCsv {

enum Column : int {
    Layer, Class1, Class2, Class3, FileName, Maker, Name, Number, Remark, Price, HeightMethod, BaseHeight, Width,
    Depth, Height, SizeInfo, SymbolWidth, SymbolDepth, SymbolHeight, SymbolName, RealArea, WorkArea, MoveArea,
    FileMeter, Watt, Total, FixedColumns
};
const QString& ColumnName(int column);

// Key/value column types: 1 integer (":N"), 2 real (":D"), 3 text (":S"), 0 none.
struct ValueColumn
{
    QString name;
    std::int16_t type = 0;
};
// "NAME:T": the name before the first colon and the type of the letter after it; false (nothing
// appended) without a colon.
bool SplitTypedColumnName(std::vector<ValueColumn>& columns, const QString& typedName);
// The index of the first column of that exact name; appended (added set) when there is none.
int FindOrAddColumnName(std::vector<ValueColumn>& columns, const QString& name, bool& added);

// One record from position on (moved past it): its fields, quotes undone; a CR before a line
// end is dropped. False at the end of the text.
bool ReadCsvRecord(QStringView text, qsizetype& position, QStringList& fields);
// A field in double quotes with its quotes doubled.
QString QuotedField(const QString& text);

// What the export writes of one part file (LAYER and the class components left empty) and its
// key/value items.
struct PartAttributes
{
    std::array<QString, FixedColumns> fixed;
    std::vector<std::pair<QString, std::pair<std::int16_t, QString>>> items; // key, type, value text
    double unit = 1.0;
};
PartAttributes ReadPartAttributes(const QString& path);

// Called after each part file with its name; false stops the run.
using Step = std::function<bool(const QString& fileName)>;

struct ExportResult
{
    QString text; // header and rows, CR LF after each
    int rows = 0;
    bool stopped = false;
};
// Every part file of the trees but the doors and windows' (layer 4).
ExportResult ExportPartAttributes(const std::vector<PartsLayerTree>& trees, const Step& step = {});
int CountPartFiles(const std::vector<PartsLayerTree>& trees);

struct ImportResult
{
    QStringList notes; // one line per row left out or only partly written
    int rows = 0;      // rows read
    int changed = 0;   // part files changed
    bool stopped = false;
};
ImportResult ImportPartAttributes(const QString& text, const std::vector<PartsLayerTree>& trees,
                                  const QString& symbolFolder, const Step& step = {});

// The file's text: by its mark, else as UTF-8 when it is valid UTF-8, else the ANSI code page.
QString DecodeCsvFile(const QByteArray& bytes);
// The bytes in the encoding, UTF-8 and UTF-16 with their marks; replaced counts the characters
// the ANSI code page could not hold (written as "?").
QByteArray EncodeCsvFile(const QString& text, platform::text::TextEncoding encoding, int* replaced = nullptr);

} // namespace PartAttrCsv
