#include "elements/circle/skCircle.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/storage/Stream.h"

#include <array>

namespace {

// Circles are stored under the pick point's names, the five values in its stream; a reader that
// knows only pick points takes the centre. This program tells a circle by its longer stream, and
// still reads the word "Circle", under which it once stored them.
constexpr QStringView kStoredWord = u"PickPoint";
constexpr QStringView kOldWord = u"Circle";
constexpr std::uint64_t kCircleStreamSize = 5 * sizeof(double);

IndexedName StorageName(QStringView word, int index)
{
    return IndexedElementName(word, index);
}

bool IsCircleEntry(CCompoundStorage& entry)
{
    if (!skData::EnterStorage(entry, kStoredWord, false))
        return false;
    const auto stream = skData::OpenStream(entry, kStoredWord, false);
    const bool circle = stream && stream->Size() >= kCircleStreamSize;
    skData::CommitAndLeave(entry);
    return circle;
}

} // namespace

TESSARO_REGISTER_CLASS_WORD("Circle", skCircle)
TESSARO_REGISTER_CLASS_VARIANT("PickPoint", skCircle, IsCircleEntry)

void skCircle::Serialize(CArchive& ar)
{
    // Only the five values, none of the base part. Archive errors reach the
    // caller, who abandons the load.
    if (ar.IsStoring())
        ar << m_x << m_y << m_third << m_width << m_height;
    else
        ar >> m_x >> m_y >> m_third >> m_width >> m_height;
}

bool skCircle::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    // Saved under the pick point's word; read from it or from the old word.
    QStringView word = kStoredWord;
    if (!save && !storage.StorageExists(StorageName(word, index)) && storage.StorageExists(StorageName(kOldWord, index)))
        word = kOldWord;
    const IndexedName name = StorageName(word, index);
    if (!EnterStorage(storage, name, save))
        return true;
    skPrimitive::LoadSaveOle(storage, save, index);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            for (double value : {m_x, m_y, m_third, m_width, m_height})
                stream->WriteDouble(value);
        } else {
            // A stream cut short leaves the circle as it was.
            std::array<double, 5> values{};
            bool complete = true;
            for (double& value : values)
                complete = complete && stream->ReadDouble(value);
            if (complete) {
                m_x = values[0];
                m_y = values[1];
                m_third = values[2];
                m_width = values[3];
                m_height = values[4];
            }
        }
    }
    CommitAndLeave(storage);
    return true;
}

void skCircle::WriteShapeBlock(CMemFile& block)
{
    // One line-shape chunk: closed and filled, with no points.
    CMemFile chunk;
    {
        CArchive ar(&chunk, CArchive::store);
        ar.Write("LINS", 4);
        ar << std::uint32_t(2) << std::uint8_t(1) << std::uint8_t(1);
        ar.Close();
    }
    const QByteArray bytes = chunk.Detach();
    block.Write(bytes.constData(), bytes.size());
}
