// The document storage form of the named values.
#include "core/CPrimitiveData.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "core/skData.h"

namespace {

// These words name storages and streams inside saved documents; changing one makes existing
// documents' values unfindable.
const QString kDataWord = QStringLiteral("CBPrimitiveData");
const QString kAttrWord = QStringLiteral("CBPrimitiveAttr");

} // namespace

// Expects the item storage to be the current one, which the list's LoadSaveOle arranges. The
// result is 1 even when the stream does not open, so it says nothing about success.
int CPrimitiveAttributeEx::LoadSaveOle(CCompoundStorage& storage, bool storing, int index)
{
    const auto stream = skData::OpenStream(storage, kAttrWord + QStringLiteral(".%1").arg(index), storing);
    if (!stream)
        return 1;
    if (storing) {
        storage.WriteText(*stream, key);
        stream->WriteInt16(type);
        if (type == TypeInteger)
            stream->WriteInt32(intValue);
        else if (type == TypeDouble)
            stream->WriteDouble(doubleValue);
        else if (type == TypeText)
            storage.WriteText(*stream, textValue);
        return 1;
    }
    intValue = 0;
    doubleValue = 0;
    textValue.clear();
    storage.ReadText(*stream, key);
    // Starts from 0, a type without a value, rather than from the type of an item used before.
    type = 0;
    stream->ReadInt16(type);
    if (type == TypeInteger)
        stream->ReadInt32(intValue);
    else if (type == TypeDouble)
        stream->ReadDouble(doubleValue);
    else if (type == TypeText)
        storage.ReadText(*stream, textValue);
    return 1;
}

int CPrimitiveDataEx::LoadSaveOle(CCompoundStorage& storage, bool storing, int index)
{
    // From here on, each way out must pass the CommitAndLeave at the end, or later names would be
    // looked up in the wrong storage.
    if (!skData::EnterStorage(storage, kDataWord, storing))
        return 1;
    const IndexedName header = IndexedElementName(kDataWord, index);
    std::int32_t count = 0;
    bool haveHeader = false;
    if (const auto stream = skData::OpenStream(storage, header, storing)) {
        haveHeader = true;
        if (storing) {
            count = std::int32_t(m_items.size());
            // Loading replaces just this byte: a stored A of 0x1234 leaves 0x34, which read into
            // an A of 0x5600 gives 0x5634.
            stream->WriteByte(std::uint8_t(m_headerA & 0xFF));
            stream->WriteInt32(m_headerB);
            stream->WriteInt32(count);
        } else {
            std::uint8_t low = 0;
            // Loading replaces the items here, whereas Serialize appends. Without a header stream
            // the old items stay.
            Clear();
            // The reads stop at the first failure; the count then becomes 0, so no items are read
            // on the strength of a damaged header.
            if (stream->ReadByte(low) && stream->ReadInt32(m_headerB) && stream->ReadInt32(count))
                m_headerA = (m_headerA & ~0xFF) | low;
            else
                count = 0;
        }
    }
    // The item storage is entered and left once per item, so each round starts in the list's own
    // storage. Without a header no item is written or read.
    for (std::int32_t i = 0; haveHeader && i < count; ++i) {
        if (!skData::EnterStorage(storage, kAttrWord, storing))
            break;
        if (storing) {
            m_items[std::size_t(i)]->LoadSaveOle(storage, true, i);
            skData::CommitAndLeave(storage);
            continue;
        }
        // A count beyond the items stored ends at the first missing one.
        const bool present = storage.OpenStream(kAttrWord + QStringLiteral(".%1").arg(i));
        if (present) {
            auto item = std::make_unique<CPrimitiveAttributeEx>();
            item->LoadSaveOle(storage, false, i);
            m_items.push_back(std::move(item));
        }
        // Left before the loop can break, so that the final CommitAndLeave closes the list's
        // storage and not the item storage.
        skData::CommitAndLeave(storage);
        if (!present)
            break;
    }
    skData::CommitAndLeave(storage);
    return 1;
}
