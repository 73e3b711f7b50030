// The view-point edit dialog (template 1673): the view point's name and, per light, whether the
// light is on when the view point is recalled. Preview shows the switches in the 3D view without
// touching the document's lights; the light settings button opens the light settings modal.
#pragma once

#include "elements/viewpoint/sk3DLight.h"
#include "platform/ui/Dialog.h"

#include <QPointer>

class skViewChild;

class skViewPointEditDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 1673;
    enum Control : unsigned { IDC_NAME = 1068, IDC_LIGHTS = 1693, IDC_PREVIEW = 1105, IDC_LIGHT_SETTINGS = 1106 };
    static constexpr int kMaxName = 120;

    explicit skViewPointEditDialog(skViewChild* view, QWidget* parent = nullptr);

    QString m_name;
    int m_viewPointIndex = -1;
    sk3DLightArray m_lights;

    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

private:
    // The list from the working lights, checked by the view point's switches (a light beyond
    // them by its own state).
    void FillLights();
    // Whether the list shows exactly the working lights' names in order.
    bool ListMatchesLights() const;
    void OnPreview();
    void OnLightSettings();

    QPointer<skViewChild> m_view;
};
