// One value of a contents set: the field's name, the value's type and the value as text.
#pragma once

#include "core/ModelServices.h"
#include "document/contents/CStorageContentsField.h"

#include <QString>

#include <cstdint>

class CArchive;
class CCompoundStorage;

class CStorageContentsData
{
public:
    // The first format version whose records always hold their value as text; the earlier
    // versions hold an int32 for an integer record and a double for a real one.
    static constexpr int kFirstTextValueVersion = 103;

    CStorageContentsData() = default;
    CStorageContentsData(QString name, std::uint16_t type, QString value)
        : m_name(std::move(name)), m_type(type), m_value(std::move(value))
    {
    }
    virtual ~CStorageContentsData() = default;

    // Text name, u16 type, text value.
    virtual void Serialize(CArchive& ar);
    // Text name, u16 type, then a double (0.0; skipped on reading) for integer and real records,
    // else the text value.
    virtual void SerializeTyped(CArchive& ar);
    // The record in the storage "StorageContentsData", stream "StorageContentsData.<index>"
    // (index -1: the storage's name). Returns 1, or 0 when the stored record could not be
    // read whole (it is then left as it was).
    virtual int LoadSaveOle(CCompoundStorage& storage, bool save, int index);
    virtual int LoadSaveOleEx(CCompoundStorage& storage, bool save, int index, bool unicode);
    // Adds the element "data" with the attributes name, type and val to the parent.
    virtual XmlElementPtr WriteXml(IXmlWriter& writer, const XmlElementPtr& parent);
    virtual void ReadXml(const XmlElementPtr& element) { (void)element; }
    virtual QString GetXmlTag() const { return QStringLiteral("data"); }

    QString GetValue() const { return m_value; }

    QString m_name;
    std::uint16_t m_type = ContentsText;
    QString m_value;
};
