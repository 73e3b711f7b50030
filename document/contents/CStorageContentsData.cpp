/*
 * Stores one record of name, type and value in three forms: a class-library archive, a stream of a
 * compound storage, and an XML element. In memory the value is text whatever its type; in a
 * storage stream it becomes an int32 or a double only for numeric records of versions before 103.
 * The stream does not say which form it holds, so the reading and writing branches must keep the
 * same field order and the same version test.
 */
#include "document/contents/CStorageContentsData.h"

#include "core/persist/CCompoundStorage.h"
#include "document/contents/ContentsStorage.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

namespace {

bool isNumberType(std::uint16_t type) { return type == ContentsInteger || type == ContentsReal; }

// The value in the form the format version keeps it: the older versions hold numbers as numbers.
void writeValue(platform::storage::Stream& stream, const CStorageContentsData& record, int version, bool unicode)
{
    // This test must match the one in readValue: if the two differed, the reader would take a
    // number's bytes for text, or the reverse.
    if (version >= CStorageContentsData::kFirstTextValueVersion || !isNumberType(record.m_type)) {
        CCompoundStorage::WriteTextAs(stream, record.m_value, unicode);
    } else if (record.m_type == ContentsInteger) {
        // A value that is no integer (or does not fit) is written as 0, as those versions cannot hold it.
        stream.WriteInt32(record.m_value.trimmed().toInt());
    } else {
        stream.WriteDouble(record.m_value.trimmed().toDouble());
    }
}

bool readValue(platform::storage::Stream& stream, std::uint16_t type, int version, bool unicode, QString& value)
{
    if (version >= CStorageContentsData::kFirstTextValueVersion || !isNumberType(type))
        return CCompoundStorage::ReadTextAs(stream, value, unicode);
    if (type == ContentsInteger) {
        std::int32_t number = 0;
        if (!stream.ReadInt32(number))
            return false;
        value = QString::number(number);
        return true;
    }
    double number = 0;
    if (!stream.ReadDouble(number))
        return false;
    // Six decimals are always written out, so "1.5" saved in an older version comes back as
    // "1.500000", and anything smaller than half a millionth comes back as zero.
    value = QString::number(number, 'f', 6);
    return true;
}

} // namespace

void CStorageContentsData::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_name << m_type << m_value;
    else
        ar >> m_name >> m_type >> m_value;
}

void CStorageContentsData::SerializeTyped(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_name << m_type;
        // The typed form does not carry a numeric value; the 0.0 only holds its place, and it must
        // stay a double because the reader skips exactly one double.
        if (isNumberType(m_type))
            ar << 0.0;
        else
            ar << m_value;
        return;
    }
    ar >> m_name >> m_type;
    // The type just read decides what follows. A numeric record keeps the m_value it had before
    // the call.
    if (isNumberType(m_type)) {
        double skipped = 0;
        ar >> skipped;
    } else {
        ar >> m_value;
    }
}

int CStorageContentsData::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    return LoadSaveOleEx(storage, save, index, storage.m_version > CCompoundStorage::LastAnsiTextVersion);
}

int CStorageContentsData::LoadSaveOleEx(CCompoundStorage& storage, bool save, int index, bool unicode)
{
    return ContentsStorage::WithStream(storage, u"StorageContentsData", index, save, [&](platform::storage::Stream& stream) {
        if (save) {
            CCompoundStorage::WriteTextAs(stream, m_name, unicode);
            // The cast keeps the 16 bits, and the cast back on loading restores them: a type of
            // 40000 is written as -25536 and read as 40000.
            stream.WriteInt16(std::int16_t(m_type));
            writeValue(stream, *this, storage.m_version, unicode);
            return 1;
        }
        QString name;
        QString value;
        std::int16_t type = 0;
        // The order name, type, value is fixed, since readValue needs the type. Everything goes
        // into locals first, so a stream that ends early cannot leave the record half replaced.
        if (!CCompoundStorage::ReadTextAs(stream, name, unicode) || !stream.ReadInt16(type)
            || !readValue(stream, std::uint16_t(type), storage.m_version, unicode, value))
            return 0;
        m_name = name;
        m_type = std::uint16_t(type);
        m_value = value;
        return 1;
    });
}

XmlElementPtr CStorageContentsData::WriteXml(IXmlWriter& writer, const XmlElementPtr& parent)
{
    XmlElementPtr element = writer.AddChild(parent, GetXmlTag());
    writer.SetNodeAttribute(element, QStringLiteral("name"), m_name);
    writer.SetNodeAttribute(element, QStringLiteral("type"), QString::number(m_type));
    writer.SetNodeAttribute(element, QStringLiteral("val"), m_value);
    return element;
}
