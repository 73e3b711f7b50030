/*
 * Moves a cursor through the nested storages of a compound-file image and reads or writes
 * length-prefixed texts in its streams. Creating or opening an image sets the root as the current
 * storage; entering a storage pushes the current one on m_parents and leaving pops it, so the two
 * calls must be paired. Streams are opened in the current storage and left in m_stream for the
 * caller. Storage calls record their outcome in m_result, but a refusal made before any such call
 * leaves the earlier value there.
 */
#include "core/persist/CCompoundStorage.h"

#include "platform/storage/CompoundFile.h"
#include "platform/text/CodePage.h"

#include <QSysInfo>
#include <QtEndian>

#include <algorithm>

using namespace platform::storage;

CCompoundStorage::CCompoundStorage() = default;

// m_lockBytes and m_result are kept: after Close the size can still be asked for and the outcome
// of the commit read.
void CCompoundStorage::forgetImage()
{
    m_root.reset();
    m_current.reset();
    m_stream.reset();
    for (StoragePtr& parent : m_parents)
        parent.reset();
    m_depth = 0;
}

void CCompoundStorage::Close()
{
    // Handles left open would otherwise keep the image alive after it was
    // closed; they are dropped together with the root.
    if (m_root)
        m_result = m_root->Commit(StgcDefault);
    forgetImage();
}

// Whatever image was attached before is dropped without a commit, so Close must come first if its
// changes matter. m_version is not set here, though ReadText and WriteText depend on it.
bool CCompoundStorage::attach(const MemoryBlockPtr& block, bool create, TreeReading reading)
{
    forgetImage();
    m_lockBytes.reset();
    m_result = LockBytes::CreateOnMemoryBlock(block, m_lockBytes);
    if (Failed(m_result))
        return false;
    // A new image is opened for reading and writing whatever m_mode says; an existing one follows
    // m_mode.
    if (create)
        m_result = createDocfileOnLockBytes(m_lockBytes, StgmCreate | StgmShareExclusive | StgmReadWrite, m_root);
    else
        m_result = openStorageOnLockBytes(m_lockBytes, m_mode | StgmShareExclusive, m_root, reading);
    m_current = m_root;
    m_stream.reset();
    return Succeeded(m_result);
}

bool CCompoundStorage::CreateOnHGlobal(const MemoryBlockPtr& block)
{
    return attach(block, true);
}

bool CCompoundStorage::OpenOnHGlobal(const MemoryBlockPtr& block, TreeReading reading)
{
    return attach(block, false, reading);
}

CCompoundStorage CCompoundStorage::ReaderForAnotherThread() const
{
    // The reader starts with depth 0 and no parents, so LeaveStorage fails in its starting
    // storage. It has no byte array either, and GetSize answers 0.
    CCompoundStorage reader;
    reader.m_current = m_current ? m_current->ForAnotherThread() : nullptr;
    reader.m_mode = StgmRead;
    reader.m_version = m_version;
    return reader;
}

CCompoundStorage CCompoundStorage::WriterForAnotherThread() const
{
    CCompoundStorage writer;
    writer.m_current = m_current ? m_current->WriterForAnotherThread() : nullptr;
    // Unlike the reader, the writer keeps the mode and the document's values, so what it writes
    // follows the same version and settings.
    writer.m_mode = m_mode;
    writer.m_version = m_version;
    writer.m_flag = m_flag;
    writer.m_extra = m_extra;
    return writer;
}

// The new storage has no name until AdoptStorage gives it one. Keep a copy of m_current before
// LeaveStorage, which drops the cursor's own handle to it.
bool CCompoundStorage::EnterDetachedStorage()
{
    if (!m_current || m_depth >= MaxDepth)
        return false;
    StoragePtr sub;
    m_result = m_current->CreateDetachedStorage(sub);
    if (Failed(m_result))
        return false;
    m_parents[m_depth++] = std::move(m_current);
    m_current = std::move(sub);
    return true;
}

// Places the storage under the current one without entering it; the cursor does not move.
bool CCompoundStorage::AdoptStorage(QStringView name, const Storage& detached)
{
    if (!m_current)
        return false;
    m_result = m_current->Adopt(name, detached);
    return Succeeded(m_result);
}

std::uint32_t CCompoundStorage::GetSize()
{
    if (!m_lockBytes)
        return 0;
    std::uint64_t size = 0;
    if (Failed(m_lockBytes->Stat(size)))
        return 0;
    return static_cast<std::uint32_t>(size);
}

void CCompoundStorage::rememberName(QStringView name)
{
    // Into the text's own buffer: a save names hundreds of thousands of
    // elements, and a fresh text for each is measurable.
    m_name.resize(name.size());
    std::copy(name.begin(), name.end(), m_name.begin());
}

bool CCompoundStorage::enter(QStringView name, Entry entry)
{
    // m_parents has MaxDepth places, so the depth is checked before anything is created that could
    // not be entered.
    if (!m_current || m_depth >= MaxDepth)
        return false;
    rememberName(name);
    StoragePtr sub;
    const Mode mode = m_mode | StgmShareExclusive;
    m_result = entry == Entry::Create ? m_current->CreateStorage(name, mode, sub)
               : entry == Entry::Open ? m_current->OpenStorage(name, mode, sub)
                                      : m_current->OpenOrCreateStorage(name, mode, sub);
    if (Failed(m_result))
        return false;
    // The cursor moves only after success; a failed call leaves it where it was. m_stream is not
    // touched and may still belong to another storage.
    m_parents[m_depth++] = std::move(m_current);
    m_current = std::move(sub);
    return true;
}

bool CCompoundStorage::CreateStorage(QStringView name)
{
    return enter(name, Entry::Create);
}

bool CCompoundStorage::OpenStorage(QStringView name)
{
    return enter(name, Entry::Open);
}

bool CCompoundStorage::OpenOrCreateStorage(QStringView name, bool create)
{
    // An element of the other kind under the name is left to the creation to answer for.
    return create ? enter(name, Entry::OpenOrCreate) || CreateStorage(name) : OpenStorage(name);
}

// Tests by opening, so m_name and m_result change even though the cursor stays; a failure code in
// m_result is the ordinary answer for a missing storage. At full depth the answer is false
// whatever exists.
bool CCompoundStorage::StorageExists(QStringView name)
{
    if (!m_current || m_depth >= MaxDepth)
        return false;
    rememberName(name);
    StoragePtr probe;
    m_result = m_current->OpenStorage(name, StgmRead | StgmShareExclusive, probe);
    return Succeeded(m_result);
}

bool CCompoundStorage::LeaveStorage()
{
    if (m_depth <= 0)
        return false;
    --m_depth;
    // Moving the handle out empties the slot, so m_parents holds no storage beyond m_depth.
    m_current = std::move(m_parents[m_depth]);
    return true;
}

bool CCompoundStorage::openStream(QStringView name, Entry entry)
{
    if (!m_current)
        return false;
    rememberName(name);
    StreamPtr stream;
    const Mode mode = m_mode | StgmShareExclusive;
    m_result = entry == Entry::Create ? m_current->CreateStream(name, mode | StgmCreate, stream)
               : entry == Entry::Open ? m_current->OpenStream(name, mode, stream)
                                      : m_current->OpenOrCreateStream(name, mode, stream);
    if (Failed(m_result))
        return false;
    // Replaced only on success. After a failure m_stream is still the earlier stream, so callers
    // must check the answer before using it.
    m_stream = std::move(stream);
    return true;
}

bool CCompoundStorage::CreateStream(QStringView name)
{
    return openStream(name, Entry::Create);
}

bool CCompoundStorage::OpenStream(QStringView name)
{
    return openStream(name, Entry::Open);
}

bool CCompoundStorage::OpenOrCreateStream(QStringView name, bool create)
{
    // A storage under the name is replaced by the creation.
    return create ? openStream(name, Entry::OpenOrCreate) || CreateStream(name) : OpenStream(name);
}

bool CCompoundStorage::WriteText(Stream& stream, QStringView text) const
{
    // Version 100 still writes ANSI; 101 is the first with UTF-16.
    return WriteTextAs(stream, text, m_version > LastAnsiTextVersion);
}

bool CCompoundStorage::ReadText(Stream& stream, QString& text) const
{
    return ReadTextAs(stream, text, m_version > LastAnsiTextVersion);
}

bool CCompoundStorage::WriteTextAs(Stream& stream, QStringView text, bool unicode)
{
    if (unicode) {
        // Counts UTF-16 units, not bytes: "AB" is stored as 2 and then four bytes, and a character
        // outside the basic plane counts as two. An empty text is just the zero length.
        if (!stream.WriteInt32(static_cast<std::int32_t>(text.size())))
            return false;
        // Here the units in memory already have the stored byte order and are written without a
        // copy; other machines swap them first.
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            return stream.WriteBytes(QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
        QByteArray units(text.size() * 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            qToLittleEndian<std::uint16_t>(text[i].unicode(), units.data() + 2 * i);
        return stream.WriteBytes(units);
    }
    // Converted before the length is written, because the ANSI length is in bytes and may differ
    // from the number of characters.
    const QByteArray ansi = platform::text::toAnsi(text);
    return stream.WriteInt32(static_cast<std::int32_t>(ansi.size())) && stream.WriteBytes(ansi);
}

bool CCompoundStorage::ReadTextAs(Stream& stream, QString& text, bool unicode)
{
    text.clear();
    std::int32_t length = 0;
    if (!stream.ReadInt32(length) || length < 0)
        return false;
    QByteArray bytes;
    // Multiplied in 64 bits, so the largest length, 2147483647, gives 4294967294 bytes without
    // overflow. The text is sized only once the bytes have been read.
    if (!stream.ReadBytes(std::uint64_t(length) * (unicode ? 2 : 1), bytes))
        return false;
    if (!unicode) {
        text = platform::text::fromAnsi(bytes);
        return true;
    }
    text.resize(length);
    for (std::int32_t i = 0; i < length; ++i)
        text[i] = QChar(qFromLittleEndian<std::uint16_t>(bytes.constData() + 2 * i));
    return true;
}
