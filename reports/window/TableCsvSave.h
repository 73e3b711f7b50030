// Saving the shown table as a CSV file: the save dialog from the last table folder with its
// 詳細設定 (the header form, kept in the document), a warning naming the first cell the ANSI
// code page cannot hold (with the offer to write that file in UTF-8 instead), and the write
// through a temporary file, whose failure is reported with the file's name.
#pragma once

#include <QString>

#include <optional>

class QWidget;
class skTable;
struct AppSettings;

enum class CsvHeaderMode { None = 0, Standard = 1, HeaderFile = 2 };

// The file's bytes: the header file's text (mode 2) and the table, its header rows left out in
// modes 0 and 2.
QByteArray TableCsvBytes(const skTable& table, CsvHeaderMode mode, const QByteArray& headerText, bool utf8);

// The text of a header file up to its first zero byte; nothing, with the message, when it cannot
// be read.
std::optional<QByteArray> ReadCsvHeaderFile(const QString& path, QString* error);

// True when a file was written.
bool SaveTableCsv(skTable& table, QWidget* parent, AppSettings& settings);
