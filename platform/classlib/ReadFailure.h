#pragma once
// Where the last archive load on this thread broke off, so that whoever reports the failure can
// say which item, entry and class it could not read. The archive adds the class of every object
// whose reading the failure broke off; readers on the way add what they know (a list adds the
// entry). A new outermost object load starts an empty path.

#include <QString>
#include <QStringList>

#include <cstdint>

class CArchive;
class CObject;
class CRuntimeClass;

namespace platform::classlib {

// Outermost first.
QStringList ReadFailurePath();
void AddReadFailureContext(const QString& what);
void ClearReadFailurePath();

// CArchive::ReadNewObject for entry index (from 0) of a list of count entries: a failure
// names the entry in the path.
CObject* ReadNewEntry(CArchive& ar, const CRuntimeClass* requestedClass, std::uint64_t index, std::uint64_t count);

} // namespace platform::classlib
