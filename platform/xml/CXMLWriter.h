// An XML document written as it is built: elements and attributes keep the order in which they
// were added (an attribute set again keeps its first place), and the document is serialised to
// UTF-8 by QXmlStreamWriter.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace platform::xml {

struct XmlNode
{
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<std::unique_ptr<XmlNode>> children;
};

class CXMLWriter
{
public:
    // Starts a new document with the processing instruction (target "xml": the XML declaration,
    // always version 1.0 in UTF-8) and the root element; returns the root.
    XmlNode* CreateDocument(const QString& rootName, const QString& target, const QString& data);
    XmlNode* AddChild(XmlNode* parent, const QString& name);
    void SetNodeAttribute(XmlNode* node, const QString& name, const QString& value);
    XmlNode* Root() const { return m_root.get(); }

    // The document as UTF-8 bytes (empty before CreateDocument).
    QByteArray ToUtf8() const;

private:
    QString m_target;
    QString m_data;
    std::unique_ptr<XmlNode> m_root;
};

} // namespace platform::xml
