/*
 * Wraps the platform XML writer in shared handles: CreateDocument starts a document and keeps its
 * root, AddChild grows the tree from a handle, and SaveXML writes the current document.
 */
#include "converter/service/CXMLWriter.h"

CXMLWriter::Element CXMLWriter::CreateDocument(const QString& rootName)
{
    return CreateDocument(rootName, QString(), QString());
}

CXMLWriter::Element CXMLWriter::CreateDocument(const QString& rootName, const QString& target, const QString& data)
{
    // Handles into an earlier document stay usable, since they own that document themselves.
    m_document = std::make_shared<platform::xml::CXMLWriter>();
    // The element handle shares the ownership of the document that holds the element.
    m_root = Element(m_document, m_document->CreateDocument(rootName, target, data));
    return m_root;
}

CXMLWriter::Element CXMLWriter::AddChild(const Element& parent, const QString& name)
{
    if (!parent)
        return nullptr;
    // The handle points at the child but shares the parent's ownership, so an element at any depth
    // keeps the document alive.
    return Element(parent, platform::xml::CXMLWriter::AddChild(parent.get(), name));
}

void CXMLWriter::SetNodeText(const Element& element, const QString& text)
{
    platform::xml::CXMLWriter::SetNodeText(element.get(), text);
}

void CXMLWriter::SetNodeAttribute(const Element& element, const QString& name, const QString& value)
{
    platform::xml::CXMLWriter::SetNodeAttribute(element.get(), name, value);
}

bool CXMLWriter::SaveXML(const QString& path) const
{
    return m_document && m_document->SaveXML(path);
}
