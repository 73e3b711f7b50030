// Opening the value of a link field (type 3). Link values come from imported files and opened
// layouts, so only what cannot start a program is handed to the desktop: an http, https or
// mailto address, or a document file that exists and is not executable.
#pragma once

#include <QString>
#include <QUrl>

namespace ContentsLinks {

// What the value opens: the address, the document's file address, or an empty address when the
// value may not be opened. A relative file name is taken from `baseFolder`.
QUrl LinkTarget(const QString& value, const QString& baseFolder = {});
// Opens the value's target through the desktop; false (and nothing started) when it may not be
// opened or the desktop did not take it.
bool OpenLink(const QString& value, const QString& baseFolder = {});

} // namespace ContentsLinks
