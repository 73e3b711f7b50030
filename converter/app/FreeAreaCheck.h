// The service's pre-check of an upload to the free area, shared by the main dialog and the
// upload dialog: a name clash offers to replace the stored item, a full area to delete the
// oldest one.
#pragma once

#include <QString>

class QWidget;

// True to go on. After a clash the user declined, the data name holds the service's message.
bool CheckFreeAreaUpload(QWidget* owner, const QString& registryKey, const QString& registrant, QString& dataName);
