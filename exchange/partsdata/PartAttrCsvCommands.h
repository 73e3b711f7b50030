// The commands of the part attribute CSV: every part file's attributes written into one CSV file
// (33144) and an edited file written back into the part files (33147).
#pragma once

#include "exchange/partsdata/PartsDataFolders.h"

#include <QString>

#include <optional>

namespace PartAttrCsvCommands {

// A CSV file chosen in the open dialog of that title: its path, and its text (decoded as the
// part data tools read CSV) or none when it cannot be read.
struct ChosenCsv
{
    QString path;
    std::optional<QString> text;
};
// None after cancel. The dialog starts in the tool's folder and keeps the chosen one for it. A
// panel template, when given, is shown under the file list.
std::optional<ChosenCsv> ChooseAndReadCsv(const QString& title, PartsDataFolders::Tool tool, unsigned panelTemplate = 0);

// Adds the command group (installed with the document's other groups).
void Add();

void ExportPartAttrCsv();
void ImportPartAttrCsv();

} // namespace PartAttrCsvCommands
