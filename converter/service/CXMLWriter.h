// The converter's XML writer: a new document built element by element and saved to a file.
// Documents and elements are shared handles: an element keeps its document alive, and copies
// of a writer share one document and root element. Elements and attributes are written in the
// order they were added (an attribute set again keeps its place); the file is UTF-8 and
// replaces the one at the path only when it was written whole.
#pragma once

#include "platform/xml/CXMLWriter.h"

#include <QString>

#include <memory>

class CXMLWriter {
public:
    using Document = std::shared_ptr<platform::xml::CXMLWriter>;
    using Element = std::shared_ptr<platform::xml::XmlNode>;

    // A fresh document with its root element, which is returned and kept as the root.
    Element CreateDocument(const QString& rootName);
    // The same, with a processing instruction before the root; the target "xml" gives the XML
    // declaration (always version 1.0 in UTF-8, whatever `data` names).
    Element CreateDocument(const QString& rootName, const QString& target, const QString& data);
    // The new last child of `parent`; null when `parent` is null.
    Element AddChild(const Element& parent, const QString& name);
    // The element's content becomes the one text.
    void SetNodeText(const Element& element, const QString& text);
    // An attribute of that name is overwritten.
    void SetNodeAttribute(const Element& element, const QString& name, const QString& value);
    // False, with the file at the path as it was, when there is no document or the file could
    // not be written whole.
    bool SaveXML(const QString& path) const;

    Document GetDocument() const { return m_document; }
    // The root element made by the last CreateDocument stays as it is.
    void SetDocument(const Document& document) { m_document = document; }
    Element GetRootElement() const { return m_root; }

private:
    Document m_document;
    Element m_root;
};
