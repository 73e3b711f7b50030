// Small text and list services of the application that several features share.
#pragma once

#include <QString>
#include <QStringList>

// Splits a guide text marked with backslashes ("\1ab\2cd\3ef\") into its three parts: each
// backslash (with the digits right after it) starts the next part, a fourth ends the scan, and a
// part counts only when another backslash follows it.
void SplitMarkedText(const QString& text, QString& first, QString& second, QString& third);

// The layer number of a row of the classification dialog's layer list; 0 for other rows.
int LayerRowToLayerNumber(int row);

// Puts the keyword first, once, and keeps the history exactly ten entries long.
void AddSearchKeywordHistory(QStringList& history, const QString& keyword);

// The file-dialog filter of layout documents.
QString GetDocumentFilter(int editionType, const QString& editionFilter, const QString& filterName,
                          const QString& dottedExtension);
