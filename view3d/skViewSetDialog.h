// The view-point switch dialog (template 1672): lists the document's view points, shows one in
// the 3D view (Preview, double click, OK), deletes or edits them. Cancel after a preview puts
// the camera back to where it was when the dialog opened.
#pragma once

#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/ui/Dialog.h"

#include <QPointer>

class skViewChild;

class skViewSetDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 1672;
    enum Control : unsigned { IDC_LIST = 1045, IDC_PREVIEW = 1105, IDC_EDIT = 1692, IDC_DELETE = 1107 };

    explicit skViewSetDialog(skViewChild* view, QWidget* parent = nullptr);

    int m_applied = 0;
    sk3DViewPoint m_savedCamera;
    int m_chosen = -1;

    void OnOK() override;
    void OnCancel() override;

protected:
    bool OnInitDialog() override;

private:
    void FillList(int selection);
    void EnableButtons();
    int Selection() const;
    void ApplySelection(bool redraw);
    void OnDelete();
    void OnEdit();

    QPointer<skViewChild> m_view;
};
