#pragma once
// Finding the installed siblings in the machine's registry.

#include <QString>

namespace quayside {

struct ExchangeEntry {
    QString path;
    QString program;
};

// The key below the machine's root where the sibling of `type` (0 or 1) registers its exchange entries.
QString ExchangeKey(int type);

// Of the key's subkeys with a positive "Level" whose "Exe" exists, the one of
// the highest level (the first on equal levels): its "Path" without trailing
// backslashes and its "Exe". Both empty unless both are non-empty.
ExchangeEntry FindBestExchangeEntry(const QString &key);

// Flyleaf, when its program exists below its "InstallDir": its data folder and program.
ExchangeEntry FindFlyerProduct();

} // namespace quayside
