#include "platform/storage/Stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <QtEndian>

#include "platform/storage/CompoundFile.h"

namespace platform::storage {

namespace {

// The room a stream's first write takes: with the array's header, a small block of the heap. A
// larger room made a large layout's save take more memory, a smaller one more instructions.
constexpr std::uint64_t FirstRoom = 48;

} // namespace

Stream::Stream(std::shared_ptr<CompoundFile> file, std::shared_ptr<StreamNode> node, bool writable)
    : m_file(std::move(file)), m_node(std::move(node)), m_writable(writable)
{
}

HRESULT Stream::Read(void* buffer, std::uint32_t count, std::uint32_t* read)
{
    if (read)
        *read = 0;
    if (m_node->removed)
        return StgReverted;
    if (!buffer && count)
        return StgInvalidPointer;
    const std::uint64_t n = std::min<std::uint64_t>(count, Remaining());
    // From the array's own pointer: that of an empty array's constData() is a shared null byte,
    // which a compiler that inlines this into a read of a few bytes sees the copy overrun.
    if (n)
        std::memcpy(buffer, m_node->data.data_ptr().data() + m_position, n);
    m_position += n;
    if (read)
        *read = static_cast<std::uint32_t>(n);
    return StgOk;
}

HRESULT Stream::Write(const void* buffer, std::uint32_t count, std::uint32_t* written)
{
    if (written)
        *written = 0;
    if (m_node->removed)
        return StgReverted;
    if (!m_writable)
        return StgAccessDenied;
    if (!buffer && count)
        return StgInvalidPointer;
    const std::uint64_t end = m_position + count;
    if (end > MaxStreamSize)
        return StgMediumFull;
    QByteArray& data = m_node->data;
    if (end > Size()) {
        // A stream is mostly written from its start to its end, a few bytes at a time: its room
        // grows ahead of the writes, doubling.
        if (end > std::uint64_t(data.capacity()) || !data.isDetached())
            data.reserve(qsizetype(std::max({end, std::uint64_t(data.capacity()) * 2, FirstRoom})));
        const qsizetype old = data.size();
        data.resize(qsizetype(end));
        if (m_position > std::uint64_t(old))
            std::memset(data.data() + old, 0, m_position - std::uint64_t(old));
    }
    if (count)
        std::memcpy(data.data() + m_position, buffer, count);
    m_position = end;
    m_file->markDirty();
    if (written)
        *written = count;
    return StgOk;
}

HRESULT Stream::Seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* newPosition)
{
    if (m_node->removed)
        return StgReverted;
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current)
        base = static_cast<std::int64_t>(m_position);
    else if (origin == SeekOrigin::End)
        base = static_cast<std::int64_t>(Size());
    const std::int64_t target = base + offset;
    if (target < 0 || static_cast<std::uint64_t>(target) > MaxStreamSize)
        return StgInvalidFunction;
    m_position = static_cast<std::uint64_t>(target);
    if (newPosition)
        *newPosition = m_position;
    return StgOk;
}

HRESULT Stream::SetSize(std::uint64_t size)
{
    if (m_node->removed)
        return StgReverted;
    if (!m_writable)
        return StgAccessDenied;
    if (size > MaxStreamSize)
        return StgMediumFull;
    const qsizetype old = m_node->data.size();
    m_node->data.resize(static_cast<qsizetype>(size));
    if (m_node->data.size() > old)
        std::memset(m_node->data.data() + old, 0, m_node->data.size() - old);
    m_file->markDirty();
    return StgOk;
}

HRESULT Stream::Commit(CommitFlags)
{
    return m_node->removed ? StgReverted : StgOk;
}

bool Stream::appendWithinRoom(const void* buffer, std::size_t count)
{
    // The array's own resize, called for every few bytes, cost more than the rest of a write;
    // within the room it has, growing it is its size moved on and its terminating null put back.
    QByteArray::DataPointer& data = m_node->data.data_ptr();
    if (m_node->removed || !m_writable || m_position != std::uint64_t(data.size) || data.needsDetach()
        || std::uint64_t(data.freeSpaceAtEnd()) < count || m_position + count > MaxStreamSize)
        return false;
    if (count)
        std::memcpy(data.data() + data.size, buffer, count);
    data.size += qsizetype(count);
    data.data()[data.size] = '\0';
    m_position = std::uint64_t(data.size);
    m_file->markDirty();
    return true;
}

template <typename T> bool Stream::writeLittleEndian(T value)
{
    T stored = qToLittleEndian(value);
    if (appendWithinRoom(&stored, sizeof stored))
        return true;
    std::uint32_t written = 0;
    return Succeeded(Write(&stored, sizeof stored, &written)) && written == sizeof stored;
}

template <typename T> bool Stream::readLittleEndian(T& value)
{
    T stored{};
    std::uint32_t read = 0;
    const bool ok = Succeeded(Read(&stored, sizeof stored, &read)) && read == sizeof stored;
    value = ok ? qFromLittleEndian(stored) : T{};
    return ok;
}

bool Stream::WriteByte(std::uint8_t value) { return writeLittleEndian(value); }
bool Stream::WriteInt16(std::int16_t value) { return writeLittleEndian(value); }
bool Stream::WriteInt32(std::int32_t value) { return writeLittleEndian(value); }
bool Stream::WriteUInt32(std::uint32_t value) { return writeLittleEndian(value); }
bool Stream::WriteInt64(std::int64_t value) { return writeLittleEndian(value); }
bool Stream::WriteUInt64(std::uint64_t value) { return writeLittleEndian(value); }
bool Stream::WriteFloat(float value) { return writeLittleEndian(std::bit_cast<std::uint32_t>(value)); }
bool Stream::WriteDouble(double value) { return writeLittleEndian(std::bit_cast<std::uint64_t>(value)); }

bool Stream::WriteBytes(QByteArrayView bytes)
{
    if (static_cast<std::uint64_t>(bytes.size()) > MaxStreamSize)
        return false;
    const auto count = static_cast<std::uint32_t>(bytes.size());
    if (appendWithinRoom(bytes.data(), count))
        return true;
    std::uint32_t written = 0;
    return Succeeded(Write(bytes.data(), count, &written)) && written == count;
}

bool Stream::ReadByte(std::uint8_t& value) { return readLittleEndian(value); }
bool Stream::ReadInt16(std::int16_t& value) { return readLittleEndian(value); }
bool Stream::ReadInt32(std::int32_t& value) { return readLittleEndian(value); }
bool Stream::ReadUInt32(std::uint32_t& value) { return readLittleEndian(value); }
bool Stream::ReadInt64(std::int64_t& value) { return readLittleEndian(value); }
bool Stream::ReadUInt64(std::uint64_t& value) { return readLittleEndian(value); }

bool Stream::ReadFloat(float& value)
{
    std::uint32_t bits = 0;
    const bool ok = readLittleEndian(bits);
    value = std::bit_cast<float>(bits);
    return ok;
}

bool Stream::ReadDouble(double& value)
{
    std::uint64_t bits = 0;
    const bool ok = readLittleEndian(bits);
    value = std::bit_cast<double>(bits);
    return ok;
}

bool Stream::ReadBytes(std::uint64_t count, QByteArray& bytes)
{
    bytes.clear();
    if (m_node->removed)
        return false;
    if (count > Remaining()) {
        m_position = std::max(m_position, Size());
        return false;
    }
    // A copy, never a share: the stream's data may lie in the file's image, which goes with the file.
    bytes = QByteArray(m_node->data.constData() + m_position, static_cast<qsizetype>(count));
    m_position += count;
    return true;
}

} // namespace platform::storage
