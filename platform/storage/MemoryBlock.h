#pragma once

#include <memory>

#include <QByteArray>
#include <QByteArrayView>

// A growable block of bytes that a compound-file image lives in. Owners pass
// it around by shared pointer, the way a movable global memory handle is
// passed: everyone holding it sees the same bytes.
namespace platform::storage {

class MemoryBlock {
public:
    // A zero-filled block of the given size (0 gives an empty block).
    static std::shared_ptr<MemoryBlock> allocate(qsizetype size = 0);
    // A block holding a copy of the given bytes.
    static std::shared_ptr<MemoryBlock> fromBytes(QByteArrayView bytes);

    qsizetype size() const { return m_bytes.size(); }
    const char* data() const { return m_bytes.constData(); }
    char* data() { return m_bytes.data(); }
    const QByteArray& bytes() const { return m_bytes; }

    // Grows with zeros or shrinks; false when the size is negative.
    bool resize(qsizetype size);
    void assign(QByteArray bytes) { m_bytes = std::move(bytes); }

private:
    QByteArray m_bytes;
};

} // namespace platform::storage
