#include "converter/service/CXMLReader.h"

#include "platform/text/CodePage.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The text of the bytes by the encoding their declaration names; CP932 where none or another
// Japanese name is given, UTF-8 for UTF-8.
QString decodeDeclared(const QByteArray& bytes)
{
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(bytes.left(200)));
    const QString encoding = m.hasMatch() ? m.captured(1).toLower() : QString();
    if (encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8") ||
        (encoding.isEmpty() && !bytes.isEmpty() && QString::fromUtf8(bytes).toUtf8() == bytes))
        return QString::fromUtf8(bytes);
    return platform::text::fromAnsi(bytes);
}

bool parse(QDomDocument& document, const QByteArray& bytes)
{
    document = QDomDocument();
    // The text is handed over already decoded; a DTD with entity declarations is refused, so
    // that nothing outside the reply and no expansion of entities is ever read.
    const QString text = decodeDeclared(bytes);
    if (text.contains(QLatin1String("<!ENTITY")))
        return false;
    if (document.setContent(text))
        return true;
    document = QDomDocument();  // no half-read tree: a text that is not well-formed has no root
    return false;
}

}  // namespace

bool CXMLReader::LoadXML(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_document = QDomDocument();
        return false;
    }
    parse(m_document, file.readAll());
    return !GetRootElement().isNull();
}

bool CXMLReader::ReadXML(const QByteArray& text)
{
    parse(m_document, text);
    return true;
}

QString CXMLReader::GetNodeText(const QDomNode& node)
{
    if (node.isElement())
        return node.toElement().text();
    return node.nodeValue();
}

QString CXMLReader::GetNodeText(const QDomElement& element, const QString& name)
{
    const QDomNodeList found = element.elementsByTagName(name);
    return found.isEmpty() ? QString() : found.at(0).toElement().text();
}

QString CXMLReader::GetAttribute(const QDomNode& node, const QString& name)
{
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        if (attribute.nodeName() == name)
            return attribute.nodeValue();
    }
    return {};
}
