/*
 * Carries selected elements of a document storage through memory, from the image that was read to
 * the one being saved. Read matches the storage's direct elements against a fixed name list and
 * copies each match recursively into a KeptElement tree; Write recreates those trees in another
 * storage. Both rely on the version remembered by the last Read, so Read has to come first, and
 * Forget has to come between the two to have an effect on the save.
 */
#include "document/KeptEntries.h"

#include "platform/storage/Result.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stream.h"

#include <algorithm>

namespace {

using platform::storage::Storage;
using platform::storage::Stream;
using namespace platform::storage;

constexpr Mode kReadMode = StgmRead | StgmShareExclusive;
constexpr Mode kWriteMode = StgmReadWrite | StgmShareExclusive | StgmCreate;
// The text form changes between versions 100 and 101 (ANSI below, UTF-16 from 101 on).
constexpr int kFirstUnicodeVersion = 101;
// Storages nest no deeper than the storage cursor goes; a deeper element is damage.
constexpr int kMaxDepth = 100;

// Fills out depth first. On failure out may be partly filled, so callers drop it, and one
// unreadable descendant fails the whole top-level element.
bool copyIn(const Storage& storage, const ElementInfo& info, KeptElement& out, int depth = 0)
{
    // The top-level element has depth 0, so depths 0 to 99 are copied and an element at depth 100
    // fails the copy.
    if (depth >= kMaxDepth)
        return false;
    out.name = info.name;
    out.isStorage = info.isStorage;
    if (!info.isStorage) {
        std::shared_ptr<Stream> stream;
        if (Failed(const_cast<Storage&>(storage).OpenStream(info.name, kReadMode, stream)))
            return false;
        out.bytes.resize(qsizetype(stream->Size()));
        std::uint32_t read = 0;
        // A short read counts as failure, since the buffer was sized to the whole stream
        // beforehand.
        return Succeeded(stream->Read(out.bytes.data(), std::uint32_t(out.bytes.size()), &read))
               && read == std::uint32_t(out.bytes.size());
    }
    std::shared_ptr<Storage> child;
    if (Failed(const_cast<Storage&>(storage).OpenStorage(info.name, kReadMode, child)))
        return false;
    for (const ElementInfo& element : child->EnumElements()) {
        KeptElement kept;
        if (!copyIn(*child, element, kept, depth + 1))
            return false;
        out.children.push_back(std::move(kept));
    }
    return true;
}

// Stops at the first failing child; what was created before it stays in the target storage.
bool copyOut(Storage& storage, const KeptElement& element)
{
    if (!element.isStorage) {
        std::shared_ptr<Stream> stream;
        std::uint32_t written = 0;
        return Succeeded(storage.CreateStream(element.name, kWriteMode, stream))
               && Succeeded(stream->Write(element.bytes.constData(), std::uint32_t(element.bytes.size()), &written))
               && written == std::uint32_t(element.bytes.size());
    }
    std::shared_ptr<Storage> child;
    if (Failed(storage.CreateStorage(element.name, kWriteMode, child)))
        return false;
    return std::all_of(element.children.begin(), element.children.end(),
                       [&](const KeptElement& kept) { return copyOut(*child, kept); });
}

// The storage contents and extended information, which a save of the layout data only leaves out.
bool isContentsEntry(const QString& name)
{
    // All five names of KeptNames match: "ExpandFieldItem" by its ending, the others by
    // "Contents". A layout-only save therefore writes none of them.
    return name.contains(QLatin1String("Contents")) || name.endsWith(QLatin1String("FieldItem"));
}

// Versions 18 and 100 agree, as do 101 and 120; 100 and 101 do not.
bool sameTextForm(int a, int b) { return (a >= kFirstUnicodeVersion) == (b >= kFirstUnicodeVersion); }

} // namespace

const std::vector<QString>& KeptEntries::KeptNames()
{
    static const std::vector<QString> names{
        QStringLiteral("ExpandContentsField"),  QStringLiteral("StorageContentsField"),
        QStringLiteral("ContentsSet"),          QStringLiteral("ExpandFieldItem"),
        QStringLiteral("ContentsFieldItem"),
    };
    return names;
}

std::vector<QString> KeptEntries::Read(const Storage& storage, int fileVersion)
{
    std::vector<QString> damaged;
    m_elements.clear();
    m_fileVersion = fileVersion;
    const std::vector<QString>& names = KeptNames();
    for (const ElementInfo& info : storage.EnumElements()) {
        if (std::find(names.begin(), names.end(), info.name) == names.end())
            continue;
        KeptElement kept;
        // An element that cannot be read whole is not kept: half of it would be worse.
        if (copyIn(storage, info, kept))
            m_elements.push_back(std::move(kept));
        else
            damaged.push_back(info.name);
    }
    return damaged;
}

bool KeptEntries::Write(Storage& storage, int fileVersion, bool layoutOnly) const
{
    std::vector<const KeptElement*> written;
    for (const KeptElement& element : m_elements)
        if (!layoutOnly || !isContentsEntry(element.name))
            written.push_back(&element);
    // Tested before the text form, so a version change is no failure when nothing is to be
    // written.
    if (written.empty())
        return true;
    if (!sameTextForm(m_fileVersion, fileVersion))
        return false;
    bool whole = true;
    // copyOut stands first so that the remaining elements are still written after one has failed.
    for (const KeptElement* element : written)
        whole = copyOut(storage, *element) && whole;
    return whole;
}

void KeptEntries::Forget(const QString& name)
{
    std::erase_if(m_elements, [&](const KeptElement& element) { return element.name == name; });
}
