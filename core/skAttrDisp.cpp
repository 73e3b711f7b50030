/*
 * Holds how a part's label is shown: its text, the items displayed, font, colour and position.
 * ResetToDefaults fills it from the application's settings, and GetLabelLines joins two given
 * texts according to the stored mode. The same fields go to an archive or to a stream of a
 * compound storage, in the same order. The stream form can hold its texts in either of two
 * encodings, chosen by the storage's version or by the caller.
 */
#include "core/skAttrDisp.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

TESSARO_IMPLEMENT_SERIAL(skAttrDisp, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Written first in both stored forms. The readers step over it without checking it, so raising it
// alone does not make them treat old data differently.
constexpr std::int32_t kVersion = 1;
constexpr unsigned IDS_PROPORTIONAL_GOTHIC = 37102;
constexpr unsigned IDS_FIXED_GOTHIC = 37103;
constexpr int kPartKindNumbered = 5;
constexpr std::int32_t kNumberDisplayItem = 99;

} // namespace

// The starting font name is a different resource string from the one ResetToDefaults falls back
// to.
skAttrDisp::skAttrDisp() : m_fontName(ModelServices::String(IDS_PROPORTIONAL_GOTHIC)) {}

// The fields are copied by the assignment operator alone, so a field added there is also carried
// by this constructor and by Clone.
skAttrDisp::skAttrDisp(const skAttrDisp& other) : CObject() { *this = other; }

skAttrDisp& skAttrDisp::operator=(const skAttrDisp& other)
{
    m_text = other.m_text;
    m_display1 = other.m_display1;
    m_display2 = other.m_display2;
    m_fontName = other.m_fontName;
    m_size = other.m_size;
    m_style = other.m_style;
    m_color = other.m_color;
    m_position = other.m_position;
    m_extra = other.m_extra;
    m_display2Mode = other.m_display2Mode;
    return *this;
}

// The caller owns the new object.
skAttrDisp* skAttrDisp::Clone() const { return new skAttrDisp(*this); }

void skAttrDisp::ResetToDefaults(int kind)
{
    const IModelApplication* application = ModelServices::Application();
    // Without an application the values of a default-constructed PartLabelDefaults are used.
    const PartLabelDefaults defaults = application ? application->GetPartLabelDefaults() : PartLabelDefaults();
    m_text.clear();
    m_display1 = 0;
    m_display2 = 0;
    m_display2Mode = defaults.display2Mode;
    m_color = defaults.color;
    m_style = defaults.style;
    // Must follow the reset of m_display2 above. Only kind 5, with part numbering on and a plug-in
    // mode other than 2, shows item 99; otherwise it stays 0.
    if (kind == kPartKindNumbered && defaults.partNumbering && defaults.pluginMode != 2)
        m_display2 = kNumberDisplayItem;
    m_fontName = defaults.fontName.isEmpty() ? ModelServices::String(IDS_FIXED_GOTHIC) : defaults.fontName;
    m_size = 315.0;
    m_position = defaults.position;
    m_extra = 0;
}

std::int32_t skAttrDisp::GetBackgroundColor() const
{
    // kDefaultBackground marks a label without a colour of its own. The application's colour is
    // then looked up on each call, so a changed setting takes effect without touching the label.
    if (m_backgroundColor != kDefaultBackground)
        return m_backgroundColor;
    const IModelApplication* application = ModelServices::Application();
    return (application ? application->GetPartLabelDefaults() : PartLabelDefaults()).backgroundColor;
}

void skAttrDisp::GetLabelLines(const QString& text1, const QString& text2, QString& line1, QString& line2) const
{
    line1 = text1;
    line2.clear();
    if (text2.isEmpty())
        return;
    // For "A-1" and "Desk", NextLine gives two lines, Appended gives "A-1Desk", and any other mode
    // value gives "A-1(Desk)". An empty second text has returned already, so empty brackets are
    // not added.
    switch (m_display2Mode) {
    case NextLine:
        line2 = text2;
        break;
    case Appended:
        line1 += text2;
        break;
    default:
        line1 += QStringLiteral("(") + text2 + QStringLiteral(")");
        break;
    }
}

void skAttrDisp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << m_text << m_display1 << m_display2 << m_fontName << m_size << m_style << m_color
           << m_position << m_extra << m_display2Mode;
        return;
    }
    std::int32_t version = 0; // not consulted
    ar >> version >> m_text >> m_display1 >> m_display2 >> m_fontName >> m_size >> m_style >> m_color
        >> m_position >> m_extra >> m_display2Mode;
}

bool skAttrDisp::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    // Storages above LastAnsiTextVersion hold their texts as UTF-16. A caller that needs a given
    // encoding can use LoadSaveOleSub directly.
    return LoadSaveOleSub(storage, save, index, storage.m_version > CCompoundStorage::LastAnsiTextVersion);
}

bool skAttrDisp::LoadSaveOleSub(CCompoundStorage& storage, bool save, int index, bool utf16)
{
    // A storage that cannot be entered still gives true, and there is nothing to leave.
    if (!skData::EnterStorage(storage, u"AttrDisp", save))
        return true;
    const IndexedName name = IndexedElementName(u"AttrDisp", index);
    if (const auto stream = skData::OpenStream(storage, name, save)) {
        if (save) {
            // The order and widths here, with the style as a single byte, must match the chain of
            // reads below.
            stream->WriteInt32(kVersion);
            CCompoundStorage::WriteTextAs(*stream, m_text, utf16);
            stream->WriteInt32(m_display1);
            stream->WriteInt32(m_display2);
            CCompoundStorage::WriteTextAs(*stream, m_fontName, utf16);
            stream->WriteDouble(m_size);
            stream->WriteByte(m_style);
            stream->WriteInt32(m_color);
            stream->WriteInt32(m_position);
            stream->WriteInt32(m_extra);
            stream->WriteInt32(m_display2Mode);
        } else {
            // Taken only when the stream holds every field.
            skAttrDisp read;
            std::int32_t version = 0;
            // The chain stops at the first failed read, and the assignment after it is the only
            // step that changes this object.
            if (stream->ReadInt32(version) && CCompoundStorage::ReadTextAs(*stream, read.m_text, utf16)
                && stream->ReadInt32(read.m_display1) && stream->ReadInt32(read.m_display2)
                && CCompoundStorage::ReadTextAs(*stream, read.m_fontName, utf16) && stream->ReadDouble(read.m_size)
                && stream->ReadByte(read.m_style) && stream->ReadInt32(read.m_color)
                && stream->ReadInt32(read.m_position) && stream->ReadInt32(read.m_extra)
                && stream->ReadInt32(read.m_display2Mode))
                *this = read;
        }
    }
    // Reached even when the stream could not be opened, so that each entered storage is left
    // again.
    storage.LeaveStorage();
    return true;
}
