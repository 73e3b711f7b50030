/*
 * Saves and loads leaders in two ways: as a sequence of values in an archive, and as a named
 * stream inside a compound storage. In both, the polyline handles its own data before the leader's
 * fields follow. The values carry no names, so reading depends on the same order and types as
 * writing.
 */
#include "elements/leader/skLeader.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

TESSARO_REGISTER_CLASS_WORD("Leader", skLeader)

void skLeader::Serialize(CArchive& ar)
{
    skPolyline::Serialize(ar);
    // A field added, dropped or moved must change in both branches alike, or the values after it
    // are read from the wrong place.
    if (ar.IsStoring())
        ar << m_text << m_textStyle << m_fontFace << m_textHeight << m_textColor << m_leaderEndStyle
           << m_stringDistance << m_leaderEndSize;
    else
        ar >> m_text >> m_textStyle >> m_fontFace >> m_textHeight >> m_textColor >> m_leaderEndStyle
            >> m_stringDistance >> m_leaderEndSize;
}

bool skLeader::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Leader", index);
    // A storage that cannot be entered is not reported as a failure; the leader just keeps its
    // values.
    if (!EnterStorage(storage, name, save))
        return true;
    skPolyline::LoadSaveOle(storage, save, index);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            storage.WriteText(*stream, m_text);
            stream->WriteByte(m_textStyle);
            storage.WriteText(*stream, m_fontFace);
            stream->WriteDouble(m_textHeight);
            stream->WriteUInt32(m_textColor);
            stream->WriteByte(m_leaderEndStyle);
            stream->WriteDouble(m_stringDistance);
            stream->WriteDouble(m_leaderEndSize);
        } else {
            // Taken only when the stream holds every field.
            skLeader read;
            // The chain reads in the order of the save branch and stops at the first failure. A
            // stream that ends after the font name, for example, leaves the leader's text and
            // style as they were too.
            if (storage.ReadText(*stream, read.m_text) && stream->ReadByte(read.m_textStyle)
                && storage.ReadText(*stream, read.m_fontFace) && stream->ReadDouble(read.m_textHeight)
                && stream->ReadUInt32(read.m_textColor) && stream->ReadByte(read.m_leaderEndStyle)
                && stream->ReadDouble(read.m_stringDistance) && stream->ReadDouble(read.m_leaderEndSize)) {
                m_text = read.m_text;
                m_textStyle = read.m_textStyle;
                m_fontFace = read.m_fontFace;
                m_textHeight = read.m_textHeight;
                m_textColor = read.m_textColor;
                m_leaderEndStyle = read.m_leaderEndStyle;
                m_stringDistance = read.m_stringDistance;
                m_leaderEndSize = read.m_leaderEndSize;
            }
        }
    }
    // Reached also when the stream did not open or was too short, so a storage that was entered is
    // left again.
    CommitAndLeave(storage);
    return true;
}
