// The "partmaster" element of a master, alone in a file or in the layout's export.
#include "parts/master/skPartMasterArray.h"

#include "core/SymbolFiles.h"
#include "core/skPrimitive.h"
#include "platform/text/NumberFormat.h"

// Hands the new element back so that the caller can add to it. The reference box is only passed on
// to the symbols; the centre comes from the master's own PlanBox.
XmlElementPtr skPartMaster::WriteXml(IXmlWriter& writer, const XmlElementPtr& parent, const skRect& reference)
{
    const XmlElementPtr element = writer.AddChild(parent, GetXmlTag());
    writer.SetNodeAttribute(element, QStringLiteral("id"), platform::text::format(u"%I64u", XmlId));
    const XmlElementPtr symbols = writer.AddChild(element, QStringLiteral("Symbols"));
    for (qsizetype i = 0; i < Symbols.GetSize(); ++i)
        Symbols[i]->WriteXml(writer, symbols, &reference);
    const XmlElementPtr center = writer.AddChild(element, QStringLiteral("center"));
    // This is half the box's width and height, measured from its corner and not a position in the
    // plan: a box from 100,100 to 700,500 gives 300.000000,200.000000.
    writer.SetNodeAttribute(center, QStringLiteral("point"),
                            platform::text::format(u"%lf,%lf", (PlanBox.x2 - PlanBox.x1) / 2,
                                                   (PlanBox.y2 - PlanBox.y1) / 2));
    const auto number = [](std::int32_t value) { return platform::text::format(u"%d", value); };
    // Price is already text in the master and goes out unchanged, while the numbers are formatted
    // here.
    const std::pair<const char*, QString> attributes[] = {
        {"Reverse", number(Reverse)}, {"Kind", number(Kind)},   {"Class1", Class1},   {"Class2", Class2},
        {"Maker", Maker},             {"Name1", Name1},         {"Name2", Name2},     {"Number1", Number1},
        {"Number2", Number2},         {"Color", Color},         {"Spec", Spec},       {"Total", number(Total)},
        {"Price", Price},             {"SizeInfo", SizeInfo},   {"Watt", platform::text::format(u"%lf", Watt)},
        {"Remarks1", Remarks1},       {"Remarks2", Remarks2},
    };
    for (const auto& [name, value] : attributes)
        writer.SetNodeAttribute(element, QString::fromLatin1(name), value);
    return element;
}

// Uses the master's own plan box as the reference. The callback holds the master by reference, so
// it must run before this function returns.
void ExportPartMasterXml(skPartMaster& master)
{
    SymbolFiles::SaveXmlFile(QStringLiteral("TessaroData"), [&](IXmlWriter& writer, const XmlElementPtr& root) {
        master.WriteXml(writer, root, master.PlanBox);
    });
}
