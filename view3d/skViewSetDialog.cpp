/*
 * Keeps the list of view points, the document's array and the 3D view in step. Rows are filled in
 * array order, so a row number serves directly as the array index, and FillList must follow each
 * change to the array. ApplySelection is the common route for Preview, double click and OK; it
 * sets m_applied, which tells OnCancel whether the saved camera has to be restored. Deleting and
 * editing act on the document at once, so Cancel does not undo them.
 */
#include "view3d/skViewSetDialog.h"

#include "core/ModelServices.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "platform/ui/MessageBox.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewPointEditDialog.h"

#include <QListWidget>

namespace {


void markModified()
{
    if (IModelDocument* document = ModelServices::Document())
        document->SetModifiedFlag();
}

} // namespace

skViewSetDialog::skViewSetDialog(skViewChild* view, QWidget* parent) : CDialog(IDD, parent), m_view(view) {}

bool skViewSetDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Must be read before any view point can be applied, since OnCancel goes back to this camera.
    if (m_view)
        m_view->GetViewPoint(m_savedCamera);
    FillList(0);
    MapNotify(IDC_LIST, platform::ui::Notify::SelChange, [this] { EnableButtons(); });
    MapNotify(IDC_LIST, platform::ui::Notify::DoubleClicked, [this] {
        ApplySelection(true);
        EndDialog(platform::ui::IDOK);
    });
    MapNotify(IDC_PREVIEW, platform::ui::Notify::Clicked, [this] { ApplySelection(true); });
    MapNotify(IDC_DELETE, platform::ui::Notify::Clicked, [this] { OnDelete(); });
    MapNotify(IDC_EDIT, platform::ui::Notify::Clicked, [this] { OnEdit(); });
    return true;
}

int skViewSetDialog::Selection() const
{
    const auto* list = GetDlgItemAs<QListWidget>(IDC_LIST);
    // Qt can keep a current item that is not selected; that counts as no selection and gives -1.
    return list && list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
}

void skViewSetDialog::FillList(int selection)
{
    if (auto* list = GetDlgItemAs<QListWidget>(IDC_LIST)) {
        // Clearing and refilling would otherwise report selection changes on a half-built list;
        // with signals blocked, EnableButtons has to be called explicitly at the end.
        const QSignalBlocker block(list);
        list->clear();
        if (IViewPointDocument* document = skViewChild::ViewDocument())
            for (const auto& viewPoint : document->GetViewPoints())
                list->addItem(viewPoint->Name);
        if (selection >= 0 && selection < list->count())
            list->setCurrentRow(selection);
    }
    EnableButtons();
}

void skViewSetDialog::EnableButtons()
{
    const bool selected = Selection() >= 0;
    for (const unsigned id : {IDC_PREVIEW, IDC_EDIT, IDC_DELETE})
        if (QWidget* button = GetDlgItem(id))
            button->setEnabled(selected);
}

void skViewSetDialog::ApplySelection(bool redraw)
{
    const int s = Selection();
    IViewPointDocument* document = skViewChild::ViewDocument();
    if (s < 0 || !document || s >= document->GetViewPoints().GetSize())
        return;
    m_chosen = s;
    if (m_view) {
        m_view->ApplyViewPointWithLights(document->GetViewPoints().GetAt(s));
        if (redraw)
            m_view->Redraw();
    }
    m_applied = 1;
}

void skViewSetDialog::OnOK()
{
    ApplySelection(false);
    EndDialog(platform::ui::IDOK);
}

void skViewSetDialog::OnCancel()
{
    if (m_applied && m_view) {
        m_view->ApplyViewPointWithLights(m_savedCamera);
        m_view->Redraw();
    }
    EndDialog(platform::ui::IDCANCEL);
}

void skViewSetDialog::OnDelete()
{
    const int s = Selection();
    IViewPointDocument* document = skViewChild::ViewDocument();
    if (s < 0 || !document || s >= document->GetViewPoints().GetSize())
        return;
    document->GetViewPoints().RemoveAt(s);
    markModified();
    const int count = document->GetViewPoints().GetSize();
    // The row that moves up takes the selection: of three, deleting row 0 selects row 0 again,
    // deleting row 2 selects row 1. Deleting the sole remaining one gives -1, which selects
    // nothing.
    FillList(s < count ? s : s - 1);
}

void skViewSetDialog::OnEdit()
{
    const int s = Selection();
    IViewPointDocument* document = skViewChild::ViewDocument();
    if (s < 0 || !document || s >= document->GetViewPoints().GetSize())
        return;
    skViewPointEditDialog edit(m_view, this);
    edit.m_name = document->GetViewPoints().GetAt(s).Name;
    edit.m_viewPointIndex = s;
    if (edit.DoModal() != platform::ui::IDOK)
        return;
    // The edit dialog's OnOK has already stored the light switches; the name is written here.
    document->GetViewPoints().GetAt(s).Name = edit.m_name;
    markModified();
    FillList(s);
}
