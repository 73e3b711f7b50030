/*
 * Gives the model's element calls a real XML tree: calls unwrap their handles to nodes, let
 * m_writer do the work and wrap any node that comes back.
 */
#include "core/XmlDocumentWriter.h"

#include "platform/paths/ReplacingFile.h"

namespace {

// An element handle: the node lives in the writer's tree as long as the writer does.
class XmlNodeElement : public IXmlElement
{
public:
    explicit XmlNodeElement(platform::xml::XmlNode* node) : m_node(node) {}
    platform::xml::XmlNode* m_node;
};

platform::xml::XmlNode* nodeOf(const XmlElementPtr& element)
{
    // An empty handle, or one of another class, yields a null node, which the callers pass on to
    // m_writer.
    const auto* handle = dynamic_cast<const XmlNodeElement*>(element.get());
    return handle ? handle->m_node : nullptr;
}

XmlElementPtr handleOf(platform::xml::XmlNode* node)
{
    return node ? std::make_shared<XmlNodeElement>(node) : XmlElementPtr();
}

} // namespace

XmlElementPtr XmlDocumentWriter::CreateDocument(const QString& rootName, const QString& target, const QString& text)
{
    return handleOf(m_writer.CreateDocument(rootName, target, text));
}

XmlElementPtr XmlDocumentWriter::AddChild(const XmlElementPtr& parent, const QString& name)
{
    return handleOf(m_writer.AddChild(nodeOf(parent), name));
}

void XmlDocumentWriter::SetNodeAttribute(const XmlElementPtr& element, const QString& name, const QString& value)
{
    m_writer.SetNodeAttribute(nodeOf(element), name, value);
}

bool XmlDocumentWriter::SaveXML(const QString& path)
{
    // Cleared first so that ErrorString does not repeat an earlier failure after a save that
    // succeeds.
    m_error.clear();
    return platform::paths::WriteFileReplacing(path, m_writer.ToUtf8(), &m_error);
}
