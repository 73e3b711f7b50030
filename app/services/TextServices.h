// Small text and list services of the application that several features share.
#pragma once

#include "uikit/LayerRows.h"
#include "uikit/MarkedText.h"

#include <QString>
#include <QStringList>

// Puts the keyword first, once, and keeps the history exactly ten entries long.
void AddSearchKeywordHistory(QStringList& history, const QString& keyword);

// The file-dialog filter of layout documents.
QString GetDocumentFilter(int editionType, const QString& editionFilter, const QString& filterName,
                          const QString& dottedExtension);
