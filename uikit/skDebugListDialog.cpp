/*
 * Shows the objects of a primitive list as text lines. Fill rebuilds the box from the list's
 * present state, and the dialog keeps only a pointer, so the list must outlive it.
 */
#include "uikit/skDebugListDialog.h"

#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"

#include <QListWidget>

QStringList skDebugListDialog::Lines(skPrimitiveList& list)
{
    QStringList lines;
    list.ForEachAt([&](POSITION, skPrimitive* object) {
        QString line = QString::fromLatin1(object->GetRuntimeClass()->GetClassName());
        // Visibility is tested first, so an object both invisible and dead shows only
        // "(invisible)".
        if (!object->IsVisible())
            line += QStringLiteral("(invisible)");
        else if (!object->IsAlive(list))
            line += QStringLiteral("(dead)");
        lines << line;
    });
    return lines;
}

bool skDebugListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    Fill();
    MapNotify(IDC_REFRESH, platform::ui::Notify::Clicked, [this] { Fill(); });
    return true;
}

void skDebugListDialog::Fill()
{
    auto* box = GetDlgItemAs<QListWidget>(IDC_LIST);
    if (!box)
        return;
    // Cleared before the list is tested, so a null list leaves an empty box.
    box->clear();
    if (m_list)
        box->addItems(Lines(*m_list));
}
