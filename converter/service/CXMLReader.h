// The service's XML replies as a document tree: root element, node names, texts, elements by
// tag name and attributes. The declared encoding (Shift_JIS or UTF-8) is honoured; replies are
// parsed from memory, take no external entities, and a text that is not well-formed leaves a
// document without root element. Copies share one document.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

class CXMLReader {
public:
    // The file parsed; true when the document then has a root element.
    bool LoadXML(const QString& path);
    // The text parsed; true once it was read, whatever the parse gave (see GetRootElement).
    bool ReadXML(const QByteArray& text);
    void SetTimeoutSec(int seconds) { m_nTimeoutSec = seconds; }
    int TimeoutSec() const { return m_nTimeoutSec; }
    QDomDocument GetDocument() const { return m_document; }
    // Null when the document has no root element.
    QDomElement GetRootElement() const { return m_document.documentElement(); }
    static QString GetNodeName(const QDomNode& node) { return node.nodeName(); }
    // The text of the node and all its descendants.
    static QString GetNodeText(const QDomNode& node);
    // The text of the first descendant element of that name, in document order; empty if none.
    static QString GetNodeText(const QDomElement& element, const QString& name);
    // The attribute's value, names compared case-sensitively; empty if none.
    static QString GetAttribute(const QDomNode& node, const QString& name);
    static QString GetNodeAttribute(const QDomNode& node, const QString& name) { return GetAttribute(node, name); }

private:
    QDomDocument m_document;
    int m_nTimeoutSec = 300;
};
