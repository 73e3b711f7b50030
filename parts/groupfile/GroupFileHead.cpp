#include "parts/groupfile/GroupFileHead.h"

#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemFile.h"

#include <cstdint>

namespace {

// The signature as the archive stores it, read without trusting its length.
std::optional<QString> readSignature(CArchive& ar)
{
    try {
        QString text;
        ar >> text;
        return text;
    } catch (const CException&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<GroupFileHead::Head> GroupFileHead::Read(QByteArrayView bytes)
{
    // The signature takes 28 bytes in the archive's form: a longer text is not ours.
    CMemFile file(bytes.first(std::min<qsizetype>(bytes.size(), 64)).toByteArray());
    CArchive ar(&file, CArchive::load);
    const std::optional<QString> signature = readSignature(ar);
    if (!signature || *signature != kSignature)
        return std::nullopt;
    Head head;
    std::int32_t offset = 0;
    try {
        ar >> head.version >> offset;
    } catch (const CException&) {
        return std::nullopt;
    }
    head.headEnd = qsizetype(file.GetPosition()); // the archive reads straight from the file
    if (offset < head.headEnd || offset > bytes.size())
        return std::nullopt;
    head.previewOffset = offset;
    return head;
}

bool GroupFileHead::HasSignature(QByteArrayView bytes)
{
    CMemFile file(bytes.first(std::min<qsizetype>(bytes.size(), 64)).toByteArray());
    CArchive ar(&file, CArchive::load);
    const std::optional<QString> signature = readSignature(ar);
    return signature && *signature == kSignature;
}

QByteArray GroupFileHead::Preview(QByteArrayView bytes)
{
    const std::optional<Head> head = Read(bytes);
    return head ? bytes.sliced(head->previewOffset).toByteArray() : QByteArray();
}
