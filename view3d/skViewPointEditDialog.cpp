/*
 * Edits one view point's name and light switches. On opening it copies the document's lights into
 * m_lights, and FillLights turns that copy into a list with one check box per light; the row
 * number links a list row, a light and an IntList entry. Preview writes the check marks into the
 * copy and hands it to the view, while OK writes them to the view point. The caller sets m_name
 * and m_viewPointIndex before DoModal and stores the name itself afterwards.
 */
#include "view3d/skViewPointEditDialog.h"

#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewLightDialog.h"

#include <QListWidget>

namespace {

constexpr unsigned kNameTaken = 38404; // "同じ視点名がすでに登録されています。"


// Looked up afresh at each use; null without a document or when the index is -1 or past the end,
// so callers must test the result.
sk3DViewPoint* editedViewPoint(int index)
{
    IViewPointDocument* document = skViewChild::ViewDocument();
    if (!document || index < 0 || index >= document->GetViewPoints().GetSize())
        return nullptr;
    return &document->GetViewPoints().GetAt(index);
}

} // namespace

skViewPointEditDialog::skViewPointEditDialog(skViewChild* view, QWidget* parent)
    : CDialog(IDD, parent), m_view(view)
{
}

void skViewPointEditDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, kMaxName);
    // The duplicate check runs on saving alone; a taken name fails the exchange, which OnOK sees
    // as UpdateData returning false.
    if (pDX->m_bSaveAndValidate) {
        IViewPointDocument* document = skViewChild::ViewDocument();
        if (document && document->GetViewPoints().NameExists(m_name, m_viewPointIndex)) {
            AfxMessageBox(kNameTaken, platform::ui::MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    }
}

bool skViewPointEditDialog::OnInitDialog()
{
    if (IViewPointDocument* document = skViewChild::ViewDocument())
        m_lights.CopyFrom(document->GetLights());
    FillLights();
    MapNotify(IDC_PREVIEW, platform::ui::Notify::Clicked, [this] { OnPreview(); });
    MapNotify(IDC_LIGHT_SETTINGS, platform::ui::Notify::Clicked, [this] { OnLightSettings(); });
    return CDialog::OnInitDialog();
}

void skViewPointEditDialog::FillLights()
{
    auto* list = GetDlgItemAs<QListWidget>(IDC_LIGHTS);
    if (!list)
        return;
    list->clear();
    const sk3DViewPoint* viewPoint = editedViewPoint(m_viewPointIndex);
    int j = 0;
    for (const auto& light : m_lights) {
        auto* item = new QListWidgetItem(light->Name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // With IntList {1, 0} and three lights, rows 0 and 1 show on and off, and row 2, having no
        // entry, takes its light's own On.
        const bool on = viewPoint && j < int(viewPoint->IntList.size()) ? viewPoint->IntList[j] != 0 : light->On != 0;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        ++j;
    }
}

bool skViewPointEditDialog::ListMatchesLights() const
{
    const auto* list = GetDlgItemAs<QListWidget>(IDC_LIGHTS);
    if (!list || list->count() != m_lights.GetSize())
        return false;
    int i = 0;
    for (const auto& light : m_lights)
        if (list->item(i++)->text() != light->Name)
            return false;
    return true;
}

void skViewPointEditDialog::OnPreview()
{
    const auto* list = GetDlgItemAs<QListWidget>(IDC_LIGHTS);
    if (!m_view || !list)
        return;
    int i = 0;
    for (const auto& light : m_lights) {
        if (i < list->count())
            light->On = list->item(i)->checkState() == Qt::Checked ? 1 : 0;
        ++i;
    }
    m_view->ApplyLights(m_lights);
    m_view->Redraw();
}

void skViewPointEditDialog::OnLightSettings()
{
    if (!m_view)
        return;
    skViewLightDialog lights(m_view);
    lights.m_modal = 1;
    lights.m_headLight = m_view->HeadLight() ? 1 : 0;
    if (lights.DoModal() != platform::ui::IDOK)
        return;
    IViewPointDocument* document = skViewChild::ViewDocument();
    if (!document)
        return;
    // Retaking the copy drops any On values a preview wrote into it. The check marks in the list
    // survive as long as the names and their order still match.
    m_lights.CopyFrom(document->GetLights());
    m_view->ApplyLights(document->GetLights());
    // Lights may have been added, renamed or deleted: the list follows them.
    if (!ListMatchesLights())
        FillLights();
}

void skViewPointEditDialog::OnOK()
{
    // A refused name stores nothing, the light switches included.
    if (!UpdateData(true))
        return;
    // IntList is rebuilt from the rows, one entry each in list order. The name is left to the
    // caller, which reads m_name after IDOK.
    if (sk3DViewPoint* viewPoint = editedViewPoint(m_viewPointIndex)) {
        const auto* list = GetDlgItemAs<QListWidget>(IDC_LIGHTS);
        viewPoint->IntList.clear();
        for (int i = 0; list && i < list->count(); ++i)
            viewPoint->IntList.push_back(list->item(i)->checkState() == Qt::Checked ? 1 : 0);
    }
    EndDialog(platform::ui::IDOK);
}
