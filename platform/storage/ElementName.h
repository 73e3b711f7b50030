#pragma once

#include <QString>
#include <QStringView>

#include "platform/storage/Result.h"

// Names of storages and streams. A compound file holds at most 31 UTF-16
// characters per name, never '/', '\\', ':' or '!', and compares names without
// regard to case: shorter names first, then code unit by code unit upper-cased.
namespace platform::storage {

constexpr int MaxElementNameLength = 31;

// StgOk, or StgInvalidName for an empty, too long or forbidden name.
HRESULT checkElementName(QStringView name);

// The form under which names are looked up and ordered.
QString foldElementName(QStringView name);

// Strict weak order of folded names, as the directory tree of the file needs.
struct FoldedNameOrder {
    bool operator()(const QString& a, const QString& b) const;
};

} // namespace platform::storage
