/*
 * Exports the layout as a packed text file: the XML is built in memory, turned into base64 and
 * preceded by a digest of 32 characters. The command asks for the path, Write joins the steps, and
 * nothing goes to disk unless packing succeeded. Pack reports failure by an empty array, which
 * Write turns into an error text.
 */
#include "exchange/xml/XmlExport.h"

#include "core/util/CBase64.h"
#include "core/util/MD5HexString.h"
#include "core/XmlDocumentWriter.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/contents/CContentsSetManager.h"
#include "elements/door/skDoorMaster.h"
#include "elements/door/skDoorMasterArray.h"
#include "parts/master/skPartMaster.h"
#include "parts/master/skPartMasterArray.h"
#include "planview/DocumentCommands.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/ui/MessageBox.h"
#include "uikit/CTSFileDialog.h"

#include <QDir>

#include <array>
#include <limits>

QByteArray XmlExport::MakeLayoutXml(CCorbelDoc& document)
{
    XmlDocumentWriter writer;
    const XmlElementPtr root =
        writer.CreateDocument(QStringLiteral("TessaroData"), QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
    skPartMasterArray& parts = document.GetPartMasters();
    for (qsizetype i = 0; i < parts.GetSize(); ++i) {
        skPartMaster* master = parts.GetAt(i);
        // The number is the master's index in its own array, so a part and a door can share one.
        // All masters are numbered before the primitives and contents sets are written.
        master->XmlId = std::uint64_t(i);
        master->WriteXml(writer, root, master->PlanBox);
    }
    skDoorMasterArray& doors = document.GetDoorMasters();
    for (qsizetype i = 0; i < doors.GetSize(); ++i) {
        skDoorMaster* master = doors.GetAt(i);
        master->XmlId = std::uint64_t(i);
        master->WriteXml(root, writer);
    }
    document.GetPrimitiveList()->WriteXml(writer, root);
    document.GetContentsSets().WriteXml(writer, root);
    return writer.ToUtf8();
}

QByteArray XmlExport::Pack(const QByteArray& xml)
{
    // Base64 makes four characters of three bytes, so the largest accepted input, 1,073,741,823
    // bytes, grows to about 1.43 billion, still within the int sizes used below.
    if (xml.size() > std::numeric_limits<int>::max() / 2)
        return {};
    QByteArray base64(int(CBase64::RequiredSize(xml.size())), '\0');
    if (!CBase64().Encode(base64.data(), xml.constData(), int(base64.size()), int(xml.size())))
        return {};
    // Cuts the buffer at the first zero byte so that no unused bytes reach the file.
    base64.truncate(int(qstrlen(base64.constData())));
    std::array<char, 33> digest{};
    // Taken over the base64 text, not the XML. No length is passed, so the zero that QByteArray
    // keeps behind its data marks the end.
    MD5HexString(base64.constData(), digest.data());
    // The array's 33rd character is room for a closing zero and stays out of the file.
    return QByteArray(digest.data(), 32) + base64;
}

bool XmlExport::Write(CCorbelDoc& document, const QString& path, QString* error)
{
    const QByteArray packed = Pack(MakeLayoutXml(document));
    if (packed.isEmpty()) {
        if (error)
            *error = QStringLiteral("レイアウトが大きすぎます");
        return false;
    }
    return platform::paths::WriteFileReplacing(path, packed, error);
}

void XmlExport::OnExportXml(CCorbelDoc& document)
{
    CTSFileDialog dialog(false, QStringLiteral("xml"), QString(), QString());
    dialog.m_request.overwritePrompt = true;
    if (!dialog.DoModal())
        return;
    const QString path = dialog.GetPathName();
    QString error;
    // The two-argument form of arg fills both places at once, so a "%2" in the path is not taken
    // for the place of the error text.
    if (!Write(document, path, &error))
        AfxMessageBox(QStringLiteral("ファイル %1 に出力できませんでした。\n%2").arg(QDir::toNativeSeparators(path), error),
                      platform::ui::MB_ICONEXCLAMATION);
}

void XmlExport::Add()
{
    DocumentCommands::AddGroup("xml export", [](const DocCommandContext& context) {
        CCorbelDoc* document = &context.document;
        // Captures the pointer by value, because the handler runs later, when the context
        // parameter is gone.
        document->MapCommand(DocCmd::XmlWrite, [document] { OnExportXml(*document); });
    });
}
