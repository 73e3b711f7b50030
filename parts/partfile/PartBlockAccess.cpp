/*
 * Moves blocks between memory and a part file through ModelFileAccess and turns the library's
 * answers into small result codes. The archived forms wrap the plain ones: a read fetches all the
 * bytes before the caller's load runs over them, and a write collects everything store produces
 * before the library is called. Writers ask CheckWritable first. For several changes at once,
 * FileCopy is used in the order Open, Path, Commit, with the library working on the path in
 * between.
 */
#include "parts/partfile/PartBlockAccess.h"

#include "platform/classlib/MemArchive.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/paths/ReplacingFile.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace PartBlockAccess {

namespace {

// Both tests count: a file without any write bit is read-only even for an account, such as a
// superuser, that the system would let write to it.
bool readOnly(const QFileInfo& info)
{
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & anyWrite) || !info.isWritable();
}

} // namespace

int ReadBlock(const QString& path, int id, QByteArray& bytes)
{
    QFile file(path);
    // Opening the file only separates an unreadable file (1) from a missing block (2). It is
    // closed again because the library opens the file itself by path.
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    file.close();
    try {
        CCWSDKApi& api = ModelFileAccess();
        std::uint32_t size = 0;
        if (api.Mmi_GetExtendBlock(path, -1, id, &size) != 0 || size == 0)
            return 2;
        QByteArray data;
        if (api.Mmi_GetExtendBlockData(path, -1, id, &data) != 0 || data.isEmpty())
            return 2;
        // The caller's array changes only here, so every failure leaves it as it was.
        bytes = std::move(data);
        return 0;
    } catch (const std::bad_alloc&) {
        return 3;
    }
}

int ReadArchivedBlock(const QString& path, int id, const std::function<void(CArchive&)>& load)
{
    QByteArray bytes;
    if (const int result = ReadBlock(path, id, bytes))
        return result;
    return LoadFromBytes(bytes, load) ? 0 : 2;
}

int CheckWritable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return 3;
    return readOnly(info) ? 2 : 0;
}

int WriteResult(int answer)
{
    if (answer == 0)
        return 0;
    return answer == CCWSDKApi::kWriteProtected ? 2 : 1;
}

int WriteBlock(const QString& path, int modelIndex, int id, const QByteArray& bytes)
{
    if (const int result = CheckWritable(path))
        return result;
    return WriteResult(ModelFileAccess().Mmi_SetExtendBlockData(path, modelIndex, id, bytes));
}

int WriteArchivedBlock(const QString& path, int id, const std::function<void(CArchive&)>& store)
{
    if (const int result = CheckWritable(path))
        return result;
    return WriteResult(ModelFileAccess().Mmi_SetExtendBlockData(path, -1, id, StoreToBytes(store)));
}

FileCopy::FileCopy(const QString& path) : m_path(path) {}

// Defined here because the header only declares ReplacingFile, and unique_ptr needs the complete
// type to delete it.
FileCopy::~FileCopy() = default;

int FileCopy::Open()
{
    if (const int result = CheckWritable(m_path))
        return result;
    const QFileInfo info(m_path);
    // The copy is made beside the original, so a writable file in a write-protected folder is
    // still refused.
    if (!QFileInfo(info.absolutePath()).isWritable())
        return 2;
    QFile source(m_path);
    if (!source.open(QIODevice::ReadOnly))
        return 1;
    // The copy stays local until it is complete. After an early return m_copy is not set by this
    // call, so on a new object Path is empty and Commit gives 1.
    auto copy = std::make_unique<platform::paths::ReplacingFile>(m_path);
    if (!copy->Open())
        return 2;
    const QByteArray bytes = source.readAll();
    if (copy->File().write(bytes) != bytes.size() || !copy->File().flush())
        return 1;
    // The model library writes into the copy by its path.
    copy->File().close();
    m_copy = std::move(copy);
    return 0;
}

QString FileCopy::Path() const
{
    return m_copy ? m_copy->TemporaryPath() : QString();
}

int FileCopy::Commit()
{
    if (!m_copy)
        return 1;
    if (!m_copy->Commit())
        return 1;
    // Once committed the object is closed: Path is empty again and a second Commit returns 1.
    m_copy.reset();
    return 0;
}

LibrarySession::LibrarySession()
{
    ModelFileAccess().Mmi_Initialize();
}

LibrarySession::~LibrarySession()
{
    ModelFileAccess().Mmi_Terminate();
}

} // namespace PartBlockAccess
