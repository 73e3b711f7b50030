/*
 * Stores a text in an archive and in a compound document storage, and writes it as tagged chunks
 * into a shape block. The archive and the storage each have one function for both directions, with
 * the base class part handled first, so the field order in the two branches is the format and must
 * be changed in both together. The shape block is only written here. The class words "String" and
 * "StringW" both create a skString.
 */
#include "elements/string/skString.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/storage/Stream.h"
#include "platform/text/CodePage.h"

TESSARO_REGISTER_CLASS_WORD("String", skString)
// Entries under the wide word make texts too.
[[maybe_unused]] static const ClassWords::Factory tessaroClassWord_skStringW =
    ClassWords::Register(u"StringW", []() -> skData* { return new skString; });

void skString::Serialize(CArchive& ar)
{
    skPrimitive::Serialize(ar);
    if (ar.IsStoring())
        ar << m_width << m_height << m_angle << m_style << m_alignment << m_color << m_x << m_y << m_fontFace
           << m_text;
    else
        ar >> m_width >> m_height >> m_angle >> m_style >> m_alignment >> m_color >> m_x >> m_y >> m_fontFace
            >> m_text;
}

bool skString::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"String", index);
    // A storage that cannot be entered leaves the text unchanged and still yields true.
    // CommitAndLeave is skipped then, because it belongs to a successful entry.
    if (!EnterStorage(storage, name, save))
        return true;
    skPrimitive::LoadSaveOle(storage, save, 0);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            stream->WriteDouble(m_width);
            stream->WriteDouble(m_height);
            stream->WriteDouble(m_angle);
            stream->WriteByte(m_style);
            stream->WriteByte(m_alignment);
            stream->WriteUInt32(m_color);
            stream->WriteDouble(m_x);
            stream->WriteDouble(m_y);
            storage.WriteText(*stream, m_fontFace);
            storage.WriteText(*stream, m_text);
        } else {
            // Taken only when the stream holds every field.
            skString read;
            // The && chain reads the fields in the order they were written and stops at the first
            // failure, so a stream that ends within the face name leaves even the width as it was.
            if (stream->ReadDouble(read.m_width) && stream->ReadDouble(read.m_height)
                && stream->ReadDouble(read.m_angle) && stream->ReadByte(read.m_style)
                && stream->ReadByte(read.m_alignment) && stream->ReadUInt32(read.m_color)
                && stream->ReadDouble(read.m_x) && stream->ReadDouble(read.m_y)
                && storage.ReadText(*stream, read.m_fontFace) && storage.ReadText(*stream, read.m_text)) {
                // Copied field by field: assigning the whole temporary would also overwrite the
                // base class part loaded above.
                m_width = read.m_width;
                m_height = read.m_height;
                m_angle = read.m_angle;
                m_style = read.m_style;
                m_alignment = read.m_alignment;
                m_color = read.m_color;
                m_x = read.m_x;
                m_y = read.m_y;
                m_fontFace = read.m_fontFace;
                m_text = read.m_text;
            }
        }
    }
    CommitAndLeave(storage);
    return true;
}

namespace {

// A record of a shape chunk: tag, length of what follows, then the payload.
void appendAnsiText(CArchive& ar, const QString& text)
{
    // The length counts the converted bytes, not the characters, and no terminator is written.
    const QByteArray bytes = platform::text::toAnsi(text);
    ar << std::int32_t(bytes.size());
    ar.Write(bytes.constData(), bytes.size());
}

// Builds a chunk in a memory archive and appends it at the end of the block.
template <class F>
void appendChunk(CMemFile& block, F&& fill)
{
    CMemFile chunk;
    {
        CArchive ar(&chunk, CArchive::store);
        fill(ar);
        // The archive buffers, so it has to be closed before the bytes are taken from the memory
        // file.
        ar.Close();
    }
    QByteArray bytes = chunk.Detach();
    block.SeekToEnd();
    block.Write(bytes.constData(), bytes.size());
}

} // namespace

void skString::WriteShapeBlock(CMemFile& block)
{
    // Converted ahead because a record's length comes before its payload: "Arial" gives 5 bytes
    // plus the 4 of the inner length, 9 in all.
    const QByteArray face = platform::text::toAnsi(m_fontFace);
    appendChunk(block, [&](CArchive& ar) {
        ar.Write("PCOL", 4);
        // Three bytes, lowest first: a colour of 0x00030201 is written as 1, 2, 3.
        ar << std::uint32_t(3) << std::uint8_t(m_color & 0xFF) << std::uint8_t((m_color >> 8) & 0xFF)
           << std::uint8_t((m_color >> 16) & 0xFF);
        ar.Write("FONT", 4);
        ar << std::uint32_t(face.size() + 4);
        appendAnsiText(ar, m_fontFace);
        ar.Write("CHGT", 4);
        ar << std::uint32_t(8) << m_height / kDrawingScale;
    });
    BoxPoints box;
    skPoint topLeft;
    GetBoxPoints(box, topLeft);
    const QByteArray text = platform::text::toAnsi(m_text);
    appendChunk(block, [&](CArchive& ar) {
        ar.Write("CHAR", 4);
        // Two doubles, one zero byte, the inner length and the text: 10 bytes of text make a
        // record length of 31.
        ar << std::uint32_t(16 + 1 + 4 + text.size()) << topLeft.x << topLeft.y << std::uint8_t(0);
        appendAnsiText(ar, m_text);
    });
}
