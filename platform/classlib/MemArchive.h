#pragma once
// Archives over bytes in memory: the bytes a store function writes, and a load function run
// over given bytes.

#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemFile.h"

#include <QByteArray>

#include <utility>

template <class Store>
QByteArray StoreToBytes(Store&& store)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    std::forward<Store>(store)(ar);
    ar.Close();
    return file.Detach();
}

// False when the fields do not fit the bytes (or hold something else); nothing is thrown.
template <class Load>
bool LoadFromBytes(const QByteArray& bytes, Load&& load)
{
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        std::forward<Load>(load)(ar);
        return true;
    } catch (const CException&) {
        return false;
    }
}
