// An XML document written as it is built: elements and attributes keep the order in which they
// were added (an attribute set again keeps its first place), an element holds child elements or
// one text, and the document is serialised to UTF-8 by QXmlStreamWriter.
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
    QString text; // written when the element has no children
};

class CXMLWriter
{
public:
    // Starts a new document with the processing instruction (target "xml": the XML declaration,
    // always version 1.0 in UTF-8) and the root element; returns the root.
    XmlNode* CreateDocument(const QString& rootName, const QString& target, const QString& data);
    // These three work on the element alone, whichever document holds it.
    static XmlNode* AddChild(XmlNode* parent, const QString& name);
    static void SetNodeAttribute(XmlNode* node, const QString& name, const QString& value);
    // The element's content becomes the one text (its child elements are dropped).
    static void SetNodeText(XmlNode* node, const QString& text);
    XmlNode* Root() const { return m_root.get(); }

    // The document as UTF-8 bytes (empty before CreateDocument).
    QByteArray ToUtf8() const;
    // The document written to the path through a temporary file that replaces it only when
    // complete; false before CreateDocument or when the file cannot be written.
    bool SaveXML(const QString& path) const;

private:
    QString m_target;
    QString m_data;
    std::unique_ptr<XmlNode> m_root;
};

} // namespace platform::xml
