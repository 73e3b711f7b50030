#pragma once
// The office editions a package can update, as the installation registered them
// in the machine's registry.

#include "updater/DeletionList.h"

#include <QString>
#include <QStringView>

namespace updater {

// A text value of a key below the machine's root; empty when the key or the value is missing.
QString ReadRegistryString(QStringView subkey, QStringView valueName);

struct InstalledEditions {
    bool pro2 = false;
    bool pro3 = false;
};
InstalledEditions FindInstalledEditions();

// The folder an edition's content goes into: PRO 2's install folder, PRO 3's common data folder.
QString BaseFolder(Edition edition);

} // namespace updater
