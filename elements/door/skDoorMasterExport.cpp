// The entry's "doormaster" XML element, alone in a file or in the layout's export.
#include "elements/door/skDoorMaster.h"

#include "core/SymbolFiles.h"
#include "platform/text/NumberFormat.h"

XmlElementPtr skDoorMaster::WriteXml(const XmlElementPtr& parent, IXmlWriter& writer)
{
    const XmlElementPtr element = writer.AddChild(parent, GetXmlName());
    writer.SetNodeAttribute(element, QStringLiteral("id"), platform::text::format(u"%I64u", XmlId));
    // The empty symbol stays with the entry, so exporting changes it: a later LoadModel finds a
    // plan symbol and reads only the model bytes.
    if (!PlanSymbol)
        PlanSymbol = std::make_unique<skSymbol>();
    // The rectangle is the entry's plan area, from the origin to its width and depth.
    PlanSymbol->WriteXml(element, writer, skRect(0, 0, Width, Depth));
    return element;
}

void skDoorMaster::SaveXmlFile()
{
    SymbolFiles::SaveXmlFile(QStringLiteral("TessaroData"), [this](IXmlWriter& writer, const XmlElementPtr& root) {
        WriteXml(root, writer);
    });
}
