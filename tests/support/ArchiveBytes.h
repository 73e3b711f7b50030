#pragma once
// Archives in memory, for tests that compare stored bytes or read them back.

#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"

#include <QByteArray>

#include <utility>

// The bytes that a storing archive writes through f.
template <class F>
QByteArray stored(F&& f)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    std::forward<F>(f)(ar);
    ar.Close();
    return file.Detach();
}

// Runs f on a loading archive over the bytes; true when every byte was read.
template <class F>
bool unarchived(const QByteArray& bytes, F&& f)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::forward<F>(f)(ar);
    return file.GetPosition() == file.GetLength();
}
