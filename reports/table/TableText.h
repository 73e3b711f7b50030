// A table as comma- or tab-separated text: rows in order, the columns not left out of the
// export, every text quoted with its quotes doubled, a null cell as nothing but its separator,
// CR LF after each row. The text is built in one pass.
#pragma once

#include <QByteArray>

#include <optional>

class skTable;

enum class TableTextCode {
    Ansi, // the ANSI code page; characters it cannot hold become '?'
    Utf8,
};

// From `firstRow` on (the rows above it left out).
QByteArray SeparatedText(const skTable& table, char separator, TableTextCode code = TableTextCode::Ansi,
                         int firstRow = 0);

struct TableCell
{
    int column = 0;
    int row = 0;
};

// The first exported cell (row by row) whose text the ANSI code page cannot hold.
std::optional<TableCell> FindFirstCellOutsideAnsi(const skTable& table);
