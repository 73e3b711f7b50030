/*
 * Packs storage-contents sets into one byte array for dragging and unpacks them again. Build
 * writes a fixed little-endian header in front of a class-library archive; Parse checks that
 * header against the real size before it reads a set. ListToken reads the source list's token
 * without unpacking the sets.
 */
#include "document/contents/ContentsDragData.h"

#include "platform/classlib/MemArchive.h"

#include <QCoreApplication>
#include <QtEndian>

#include <atomic>

namespace ContentsDragData {

namespace {

// The smallest stored set: its two IDs and its record count.
constexpr std::uint32_t kSmallestSet = 8 + 8 + 4;

} // namespace

QByteArray Build(const std::vector<CContentsDataSet*>& sets, std::uint64_t listToken, std::uint64_t dialogToken)
{
    // The archive is built first because the header holds its length: two sets in 100 bytes give a
    // length of 100, a count of 2 and 124 bytes in all.
    const QByteArray archive = StoreToBytes([&](CArchive& ar) {
        for (CContentsDataSet* set : sets)
            set->Serialize(ar);
    });
    QByteArray bytes(kHeaderSize, '\0');
    char* head = bytes.data();
    qToLittleEndian<std::uint32_t>(std::uint32_t(archive.size()), head);
    qToLittleEndian<std::uint64_t>(listToken, head + 4);
    qToLittleEndian<std::uint64_t>(dialogToken, head + 12);
    qToLittleEndian<std::uint32_t>(std::uint32_t(sets.size()), head + 20);
    return bytes + archive;
}

std::uint64_t ListToken(const QByteArray& bytes)
{
    return bytes.size() < kHeaderSize ? 0 : qFromLittleEndian<std::uint64_t>(bytes.constData() + 4);
}

bool Parse(const QByteArray& bytes, Payload& payload)
{
    payload = Payload{};
    if (bytes.size() < kHeaderSize)
        return false;
    const char* head = bytes.constData();
    const auto length = qFromLittleEndian<std::uint32_t>(head);
    const auto count = qFromLittleEndian<std::uint32_t>(head + 20);
    // The length must be what follows the header, and the count what that length can hold.
    if (length != std::uint64_t(bytes.size() - kHeaderSize) || count > length / kSmallestSet)
        return false;
    // The sets gather in a local vector, so a failed read leaves the payload empty.
    std::vector<std::unique_ptr<CContentsDataSet>> sets;
    const bool read = LoadFromBytes(bytes.mid(kHeaderSize), [&](CArchive& ar) {
        for (std::uint32_t i = 0; i < count; ++i) {
            auto set = std::make_unique<CContentsDataSet>();
            set->Serialize(ar);
            sets.push_back(std::move(set));
        }
    });
    if (!read)
        return false;
    payload.listToken = qFromLittleEndian<std::uint64_t>(head + 4);
    payload.dialogToken = qFromLittleEndian<std::uint64_t>(head + 12);
    payload.sets = std::move(sets);
    return true;
}

std::uint64_t NewToken()
{
    static std::atomic<std::uint32_t> next{0};
    // The process ID fills the upper half and an atomic counter the lower. The counter starts at
    // 1: process 5 first gets 5 * 2^32 + 1 = 21474836481.
    return (std::uint64_t(QCoreApplication::applicationPid()) << 32) | ++next;
}

} // namespace ContentsDragData
