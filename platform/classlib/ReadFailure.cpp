/*
 * Keeps, for each thread, the texts that say where a load broke off; they are prepended as the
 * exception travels outward, so the outermost comes first.
 */
#include "platform/classlib/ReadFailure.h"

#include "platform/classlib/Archive.h"

namespace platform::classlib {

namespace {

QStringList& path()
{
    thread_local QStringList failure;
    return failure;
}

} // namespace

QStringList ReadFailurePath() { return path(); }

void AddReadFailureContext(const QString& what) { path().prepend(what); }

void ClearReadFailurePath() { path().clear(); }

CObject* ReadNewEntry(CArchive& ar, const CRuntimeClass* requestedClass, std::uint64_t index, std::uint64_t count)
{
    try {
        return ar.ReadNewObject(requestedClass);
    } catch (...) {
        // The text counts from 1: index 2 of 5 gives "entry 3 of 5".
        AddReadFailureContext(QStringLiteral("entry %1 of %2").arg(index + 1).arg(count));
        throw;
    }
}

} // namespace platform::classlib
