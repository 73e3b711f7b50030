// The one download routine of the program: an address fetched into a folder behind the
// progress dialog, whose Cancel stops it; a password, where a server asks for one over https,
// is asked in a dialog of the program's own and kept nowhere.
#pragma once

#include <QString>

class QWidget;

// 1 when the file arrived whole under `name` in the folder; 0 after a failure (shown in the
// dialog for a moment) or a cancel, with nothing left in the folder.
int DownloadUrlToFile(const QString& folder, QWidget* parent, const QString& url, QString& name);
