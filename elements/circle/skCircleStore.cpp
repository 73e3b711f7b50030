#include "elements/circle/skCircle.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/storage/Stream.h"

#include <array>

// Circles are stored under a word of their own, so that they load as circles.
TESSARO_REGISTER_CLASS_WORD("Circle", skCircle)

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
    const QString name = index == -1 ? QStringLiteral("Circle") : QStringLiteral("Circle.%1").arg(index);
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
