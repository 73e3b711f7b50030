// The run of a table over several layout files, shared by the area and cost table, the fixtures
// tally and the attribute table: the open layout saved first, the file list asked for, each
// file opened quietly in turn and its table joined under a label column (the file or office
// name), with a progress dialog whose Cancel asks before it stops. The layout that was open
// before (or a new one, when it had no file) is open again on every way out.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CCorbelDoc;
class QWidget;
class skTable;

// What the run needs of the program.
struct MultiFileHost
{
    std::function<QWidget*()> mainWindow;
    // Opens a layout file into the document; false when it does not open.
    std::function<bool(const QString& path)> open;
    // A new document, without the start wizard.
    std::function<void()> newDocument;
    std::function<QString()> documentFilter;
    std::function<QString()> dataFolder;
};

// The list and label choice the command keeps in its settings; `store` saves them after the
// file list dialog's OK.
struct MultiFileChoice
{
    QStringList& files;
    std::int32_t& officeName;
    std::function<void()> store;
};

// Builds the table of the open document, or null when the file gives nothing.
using MultiFileTableBuilder = std::function<std::unique_ptr<skTable>(CCorbelDoc& document)>;

// Null when the user stops before or during the run, or no file gave a table (after the message
// `nothingMessage`, a string number; 0 for none).
std::unique_ptr<skTable> RunMultiFileTable(CCorbelDoc& document, const MultiFileHost& host, MultiFileChoice choice,
                                           const MultiFileTableBuilder& build, unsigned nothingMessage);
