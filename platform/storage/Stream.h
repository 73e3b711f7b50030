#pragma once

#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QByteArrayView>

#include "platform/storage/Mode.h"
#include "platform/storage/Result.h"
#include "platform/storage/Tree.h"

// A handle on one stream of a compound file, with its own seek position, and
// the fixed-width little-endian reads and writes that stored data is made of.
namespace platform::storage {

class CompoundFile;

enum class SeekOrigin { Set, Current, End };

// A stream of a compound file of version 3 holds at most 4 GiB - 1 bytes.
constexpr std::uint64_t MaxStreamSize = 0xFFFFFFFFu;

class Stream {
public:
    Stream(std::shared_ptr<CompoundFile> file, std::shared_ptr<StreamNode> node, bool writable);

    // Reads up to count bytes; reading at the end gives 0 bytes and StgOk.
    HRESULT Read(void* buffer, std::uint32_t count, std::uint32_t* read = nullptr);
    HRESULT Write(const void* buffer, std::uint32_t count, std::uint32_t* written = nullptr);
    HRESULT Seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* newPosition = nullptr);
    HRESULT SetSize(std::uint64_t size);
    HRESULT Commit(CommitFlags flags = StgcDefault);

    std::uint64_t Size() const { return static_cast<std::uint64_t>(m_node->data.size()); }
    std::uint64_t Position() const { return m_position; }
    // Bytes between the position and the end.
    std::uint64_t Remaining() const { return m_position < Size() ? Size() - m_position : 0; }

    // Each returns true when the whole value was transferred. A short read
    // leaves the value 0 (or empty) and the position at the end.
    bool WriteByte(std::uint8_t value);
    bool WriteInt16(std::int16_t value);
    bool WriteInt32(std::int32_t value);
    bool WriteUInt32(std::uint32_t value);
    bool WriteInt64(std::int64_t value);
    bool WriteUInt64(std::uint64_t value);
    bool WriteFloat(float value);
    bool WriteDouble(double value);
    bool WriteBytes(QByteArrayView bytes);

    bool ReadByte(std::uint8_t& value);
    bool ReadInt16(std::int16_t& value);
    bool ReadInt32(std::int32_t& value);
    bool ReadUInt32(std::uint32_t& value);
    bool ReadInt64(std::int64_t& value);
    bool ReadUInt64(std::uint64_t& value);
    bool ReadFloat(float& value);
    bool ReadDouble(double& value);
    // Reads exactly count bytes; fails without allocating when fewer remain.
    bool ReadBytes(std::uint64_t count, QByteArray& bytes);

private:
    // Appends count bytes at the end within the room the stream has already taken, as most of a
    // stream is written, a few bytes at a time; false, having done nothing, when the write needs
    // Write's general path.
    inline bool appendWithinRoom(const void* buffer, std::size_t count);
    template <typename T> bool writeLittleEndian(T value);
    template <typename T> bool readLittleEndian(T& value);

    std::shared_ptr<CompoundFile> m_file;
    std::shared_ptr<StreamNode> m_node;
    bool m_writable;
    std::uint64_t m_position = 0;
};

} // namespace platform::storage
