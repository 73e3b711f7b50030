/*
 * Saves the selected plan objects as a standard symbol file. DefineStandardSymbol checks the
 * selection, asks for a file name, has MakeText build the text and writes it as UTF-16. MakeText
 * walks the live objects in list order and lets them write their own shapes, with placed parts
 * replaced by their master's symbols. Add registers the command with the document command groups,
 * so that it is mapped when a document sets up its commands.
 */
#include "exchange/cbs/StandardSymbol.h"

#include "core/util/CbsText.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "planview/DocumentCommands.h"
#include "platform/classlib/MemFile.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/text/Encoding.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "uikit/CTSFileDialog.h"

#include <QDir>

#include <memory>

QString StandardSymbol::MakeText(CCorbelDoc& document)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    CMemFile file;
    skRect bounds;
    list.GetSelectedBoundsEx(bounds, nullptr);
    bounds.Normalize();
    WriteCbsLine(file, QStringLiteral("[General]"));
    WriteCbsLine(file, QString::asprintf("Rect=%.3f,%.3f,%.3f,%.3f", bounds.x1, bounds.y1, bounds.x2, bounds.y2));
    for (skPrimitive* object : list.GetAliveMembers()) {
        if (!object->IsSelected())
            continue;
        auto* part = dynamic_cast<skPart*>(object);
        if (!part) {
            object->WriteCbsShape(file);
            continue;
        }
        // A part writes nothing of its own, so one without a master, or whose master has no
        // symbols, adds no shape to the file.
        if (skPartMaster* master = part->GetMaster())
            for (qsizetype i = 0; i < master->Symbols.GetSize(); ++i) {
                // The master's symbols are shared by the parts placed from it, so a copy is moved
                // to the part's position and freed after it has been written. Transforming the
                // original would shift the symbol for the other parts.
                const std::unique_ptr<skPrimitive> placed(master->Symbols[i]->Clone());
                placed->Transform(part->m_transform);
                placed->WriteCbsShape(file);
            }
    }
    const QByteArray& bytes = file.GetData();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

void StandardSymbol::DefineStandardSymbol(CCorbelDoc& document)
{
    using namespace platform::ui;
    // Checked before the dialog, so the user is not asked for a file name in vain.
    if (document.GetPrimitiveList()->CountSelected() == 0) {
        AfxMessageBox(QStringLiteral("図形が選択されていないため、標準シンボルを登録できません。\r\n"
                                     "パーツを表現するためのシンボルを、補助線\r\n"
                                     "などを利用して作成し、作成したシンボルを選択した状\r\n"
                                     "態で再度［標準シンボル定義］を実行してください。"),
                      MB_ICONEXCLAMATION);
        return;
    }
    CTSFileDialog dialog(false, QStringLiteral("oss"), QStringLiteral("無題.oss"),
                         QStringLiteral("標準ｼﾝﾎﾞﾙﾌｧｲﾙ(*.oss)|*.oss||"));
    dialog.m_request.title = QStringLiteral("標準シンボル定義");
    dialog.m_request.overwritePrompt = true;
    if (const IModelApplication* application = ModelServices::Application())
        dialog.m_request.startFolder = application->GetCommonDataFolder() + QStringLiteral("/stdsym");
    if (!dialog.DoModal())
        return;
    const QString path = dialog.GetPathName();
    QString text;
    {
        // The inner block ends the wait cursor before an error message can appear.
        WaitCursor wait;
        text = MakeText(document);
    }
    // With its mark, so that the part attribute import reads it as UTF-16 again.
    using platform::text::TextEncoding;
    const QByteArray bytes = platform::text::byteOrderMark(TextEncoding::Utf16LE)
                             + platform::text::encodeText(text, TextEncoding::Utf16LE);
    QString error;
    // The path and the error go in through one arg call, so a "%2" inside the path is not taken
    // for a placeholder.
    if (!platform::paths::WriteFileReplacing(path, bytes, &error))
        AfxMessageBox(QStringLiteral("ファイル %1 を開くことができません\n%2").arg(QDir::toNativeSeparators(path), error),
                      MB_ICONEXCLAMATION);
}

void StandardSymbol::Add()
{
    DocumentCommands::AddGroup("standard symbol", [](const DocCommandContext& context) {
        // The handler runs long after this call, so it captures the document's pointer and not the
        // context, which is only a parameter here.
        CCorbelDoc* document = &context.document;
        document->MapCommand(DocCmd::StandardSymbols, [document] { DefineStandardSymbol(*document); });
    });
}
