/*
 * Strips product and maker data from a document at the user's request. Add registers a handler
 * with the document commands; for a document it maps the delete command, which asks for
 * confirmation and then calls Remove. Remove itself asks nothing, so other callers must do so
 * themselves.
 */
#include "exchange/commands/MakerAttributes.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "parts/master/skPartMaster.h"
#include "parts/master/skPartMasterArray.h"
#include "parts/part/skPart.h"
#include "planview/DocumentCommands.h"
#include "platform/ui/MessageBox.h"

void MakerAttributes::Remove(CCorbelDoc& document)
{
    skPartMasterArray& masters = document.GetPartMasters();
    for (qsizetype i = 0; i < masters.GetSize(); ++i) {
        // Masters are cleared whether or not a placed part uses them.
        skPartMaster* master = masters.GetAt(i);
        for (QString* text : {&master->Maker, &master->Name1, &master->Name2, &master->Number1, &master->Number2,
                              &master->Spec})
            text->clear();
        // The master keeps its price as text, while a part takes a number below.
        master->Price = QStringLiteral("0.0");
    }
    document.GetPrimitiveList()->ForEach([](skPrimitive* object) {
        // The list holds other primitives too; the cast yields null for those and they stay
        // unchanged.
        if (auto* part = dynamic_cast<skPart*>(object))
            part->SetPrice(0.0);
    });
    // The change cannot be undone, but it is the document's: saving must not pass it over.
    document.SetModifiedFlag(true);
}

void MakerAttributes::OnDeleteMakerAttributes(CCorbelDoc& document)
{
    using namespace platform::ui;
    // Any answer but Yes returns before the document is touched.
    if (AfxMessageBox(QStringLiteral("現在編集中の図面に配置されているパーツからメーカー属性を削除します。\r\n"
                                     "注意：この操作はアンドゥできません。\r\n\r\n削除を行いますか"),
                      MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    Remove(document);
    AfxMessageBox(QStringLiteral("メーカー属性を削除しました"), MB_OK | MB_ICONINFORMATION);
}

void MakerAttributes::Add()
{
    DocumentCommands::AddGroup("maker attributes", [](const DocCommandContext& context) {
        CCorbelDoc* document = &context.document;
        document->MapCommand(DocCmd::DeleteMakerAttributes, [document] { OnDeleteMakerAttributes(*document); });
    });
}
