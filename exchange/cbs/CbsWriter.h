// The CBS writer: the header and tables of a layout, then every visible object's section.
// The document is not changed: the tables are numbered as the document's masters stand.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class CCorbelDoc;
class CFile;
class skPartDB;

// "[Header]", "[FittingTable]", "[PartTable]" (when the layout has part masters) and
// "[AttribTable]", as UTF-16 lines. A part master without a path is written with the path the
// index finds for its model data (empty without an index or when it finds none); the master is
// left as it is.
void WriteCbsTables(CCorbelDoc& document, CFile& file, const skPartDB* index = nullptr);

struct CbsText
{
    // The whole file; a line break inside a value stands as U+2028.
    QString text;
    // The first object section the ANSI code page cannot hold as it stands (a character it
    // lacks, or a line break inside a value): its header and the line; empty when none.
    QString firstUnwritable;
    // The progress was told to stop: the text is empty.
    bool stopped = false;
};

// Told how far the making has come, in percent; false stops it.
using CbsProgress = std::function<bool(int percent)>;

// The tables and sections; when a part master has no path the parts folder index is filled from
// the trees the parts data host names, the progress told after each tree (15 to 96) and at the end (100).
CbsText MakeCbsText(CCorbelDoc& document, const CbsProgress& progress = {});

struct EncodedCbsText
{
    QByteArray bytes;
    // Characters that became "?" and line breaks that became a space (ANSI only).
    int changed = 0;
};

// The file's bytes: UTF-8 with its byte-order mark (line breaks in values stay U+2028), or the
// ANSI code page without a mark.
EncodedCbsText EncodeCbsText(const QString& text, bool utf8);

// True when the ANSI code page holds the text as it stands.
bool AnsiHolds(QStringView text);
