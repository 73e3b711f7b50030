#pragma once

#include "support/ArchiveBytes.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemFile.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <utility>

// Hex text to bytes; spaces and line breaks are ignored.
inline QByteArray hexBytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Runs f on a loading archive over the bytes and checks that it read them all.
template <class F>
void loaded(const QByteArray& bytes, F&& f)
{
    EXPECT_TRUE(unarchived(bytes, std::forward<F>(f))) << "bytes left unread";
}

// The cause of the CArchiveException that loading the bytes through f throws.
template <class F>
CArchiveException::Cause loadFailure(const QByteArray& bytes, F&& f)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    try {
        std::forward<F>(f)(ar);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    ADD_FAILURE() << "no CArchiveException";
    return CArchiveException::none;
}
