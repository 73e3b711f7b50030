// The model's XML document writer: the element calls of the objects, masters and lists over an
// ordered XML document (element and attribute order as written).
#pragma once

#include "core/SymbolFiles.h"
#include "platform/xml/CXMLWriter.h"

class XmlDocumentWriter : public IXmlDocumentWriter
{
public:
    XmlElementPtr CreateDocument(const QString& rootName, const QString& target, const QString& text) override;
    XmlElementPtr AddChild(const XmlElementPtr& parent, const QString& name) override;
    void SetNodeAttribute(const XmlElementPtr& element, const QString& name, const QString& value) override;
    // Written through a temporary file that replaces the target only when complete.
    bool SaveXML(const QString& path) override;

    QByteArray ToUtf8() const { return m_writer.ToUtf8(); }
    // Why the last save failed.
    QString ErrorString() const { return m_error; }

private:
    platform::xml::CXMLWriter m_writer;
    QString m_error;
};
