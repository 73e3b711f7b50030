/*
 * Builds a tree of elements in memory and turns it into UTF-8 XML in one pass at the end.
 * CreateDocument replaces the tree and frees the old nodes, the static methods change single
 * nodes, and SaveXML writes what ToUtf8 returns. The node pointers handed out are borrowed from
 * the tree.
 */
#include "platform/xml/CXMLWriter.h"

#include "platform/paths/ReplacingFile.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace platform::xml {

namespace {

void writeNode(QXmlStreamWriter& out, const XmlNode& node)
{
    out.writeStartElement(node.name);
    for (const auto& [name, value] : node.attributes)
        out.writeAttribute(name, value);
    for (const std::unique_ptr<XmlNode>& child : node.children)
        writeNode(out, *child);
    // Text set on an element that has children stays stored but is not written.
    if (node.children.empty() && !node.text.isEmpty())
        out.writeCharacters(node.text);
    out.writeEndElement();
}

} // namespace

XmlNode* CXMLWriter::CreateDocument(const QString& rootName, const QString& target, const QString& data)
{
    m_target = target;
    m_data = data;
    m_root = std::make_unique<XmlNode>();
    m_root->name = rootName;
    return m_root.get();
}

XmlNode* CXMLWriter::AddChild(XmlNode* parent, const QString& name)
{
    if (!parent)
        return nullptr;
    // Each child has its own heap allocation, so pointers handed out earlier stay valid when the
    // vector grows.
    parent->children.push_back(std::make_unique<XmlNode>());
    parent->children.back()->name = name;
    return parent->children.back().get();
}

void CXMLWriter::SetNodeAttribute(XmlNode* node, const QString& name, const QString& value)
{
    if (!node)
        return;
    const auto found = std::find_if(node->attributes.begin(), node->attributes.end(),
                                    [&](const auto& attribute) { return attribute.first == name; });
    if (found != node->attributes.end())
        found->second = value;
    else
        node->attributes.emplace_back(name, value);
}

void CXMLWriter::SetNodeText(XmlNode* node, const QString& text)
{
    if (!node)
        return;
    // Pointers to the dropped children and their descendants dangle from here on.
    node->children.clear();
    node->text = text;
}

QByteArray CXMLWriter::ToUtf8() const
{
    QByteArray bytes;
    if (!m_root)
        return bytes;
    QXmlStreamWriter out(&bytes);
    // The target xml gives the declaration and leaves m_data unused; an empty target writes
    // neither declaration nor instruction.
    if (m_target.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
        out.writeStartDocument(QStringLiteral("1.0"));
    else if (!m_target.isEmpty())
        out.writeProcessingInstruction(m_target, m_data);
    writeNode(out, *m_root);
    out.writeEndDocument();
    return bytes;
}

bool CXMLWriter::SaveXML(const QString& path) const
{
    if (!m_root)
        return false;
    return paths::WriteFileReplacing(path, ToUtf8());
}

} // namespace platform::xml
