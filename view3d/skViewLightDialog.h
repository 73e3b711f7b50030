// The light settings window (template 1674): edits a working copy of the document's lights while
// the 3D view shows them. Preview hands the copy to the view, OK copies it into the document,
// Cancel puts the document's lights back into the view. The current light is marked in the
// scene while the window is open. It runs modeless beside the 3D window (OK and Cancel ask the
// frame to close it) or modal from the view-point edit dialog.
#pragma once

#include "elements/viewpoint/sk3DLight.h"
#include "platform/ui/Dialog.h"

#include <QPointer>

#include <array>
#include <functional>

class skViewChild;

class skViewLightDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 1674;
    enum Control : unsigned {
        IDC_AMBIENT = 1057, IDC_SPOT_ANGLE = 1007, IDC_BLUE = 1056, IDC_GREEN = 1055, IDC_AZIMUTH = 1098,
        IDC_RED = 1119, IDC_ELEVATION = 1108, IDC_X = 1023, IDC_Y = 1024, IDC_Z = 1101, IDC_ON = 1120,
        IDC_HEAD_LIGHT = 1290, IDC_KIND = 1030, IDC_ATTENUATION = 1069, IDC_NAMES = 1068,
        IDC_RED_SLIDER = 1694, IDC_GREEN_SLIDER = 1695, IDC_BLUE_SLIDER = 1696, IDC_AMBIENT_SLIDER = 1697,
        IDC_PALETTE = 1118, IDC_DETAIL = 1719, IDC_PREVIEW = 1105, IDC_ADD = 1106, IDC_DELETE = 1107,
        IDC_DEFAULTS = 1897,
    };
    static constexpr int kMaxLights = 16;

    // The view the window works on (null: none; Preview and the markers then do nothing).
    explicit skViewLightDialog(skViewChild* view, QWidget* parent = nullptr);
    ~skViewLightDialog() override;

    // Set by the opener before the window is built.
    int m_headLight = 0;
    float m_ambientBoost = 0.0f, m_diffuseBoost = 0.0f;
    int m_modal = 0;
    // The modeless window's end: the frame closes it (CloseLightDialog).
    std::function<void()> m_closeRequest;

    // The attenuation preset that stored factors show, and a preset's factors.
    static int AttenuationPreset(const std::array<float, 3>& factors);
    static std::array<float, 3> PresetFactors(int preset);
    // Switches off the lights that are on beyond the first `limit`; the number switched off.
    static int LimitLightsOn(sk3DLightArray& lights, int limit);

    // The plan light symbol was moved or turned: its position and azimuth become the current
    // light's, then Preview.
    void UpdateFromPlanLight(const sk3DLight& light);
    // Removes the markers and closes the window; the document's views are redrawn.
    void CloseModeless();

    const sk3DLightArray& WorkingLights() const { return m_lights; }
    int CurrentIndex() const { return m_current; }
    int DefaultLightCount() const { return m_defaultLights; }

    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    sk3DLight* CurrentLight() const;
    void LoadCurrent();
    bool StoreCurrent();
    void FillNames(int selection);
    void EnableByKind();
    void ShowMarkers();
    void RemoveMarkers();
    void ApplyToView(const sk3DLightArray& lights);
    void SyncSliders();
    void RedrawDocument();
    void Finish(int result);

    void OnNameChosen();
    void OnKindChosen();
    void OnPalette();
    void OnSlider(unsigned id);
    void OnColourEdit();
    void OnElevationChange();
    void OnPreview();
    void OnAdd();
    void OnDelete();
    void OnDefaults();
    void OnDetail();

    // The exchanged fields, in exchange order.
    float m_ambient = 0, m_spotAngle = 0;
    int m_blue = 0, m_green = 0;
    float m_azimuth = 0;
    int m_red = 0;
    float m_elevation = 0, m_x = 0, m_y = 0, m_z = 0;
    int m_on = 0, m_kind = 0;
    std::array<float, 3> m_attenuation{1, 0, 0};
    sk3DLightArray m_lights;
    int m_current = 0;
    int m_defaultLights = 4;
    QPointer<skViewChild> m_view;
    bool m_syncing = false;
    // The elevation is being checked as it is typed: the focus its refusal takes away is no
    // second reason to check it.
    bool m_checkingElevation = false;
};
