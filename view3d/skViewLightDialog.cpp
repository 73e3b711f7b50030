/*
 * Edits one light at a time out of the working array m_lights. LoadCurrent spreads the light at
 * m_current over the members and controls; StoreCurrent reads the controls back through
 * DoDataExchange and writes them into that light. Handlers that move m_current then refresh with
 * LoadCurrent, EnableByKind and ShowMarkers, in that order, because the later steps rely on the
 * kind and index just loaded. Sliders follow the members through SyncSliders, while the on state
 * and the attenuation factors bypass the exchange and are kept by their own notifications. The
 * document's lights are copied in by OnInitDialog and written back by OnOK.
 */
#include "view3d/skViewLightDialog.h"

#include "core/ModelServices.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/LightCustomizer.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/ComboFillers.h"
#include "uikit/DataExchange.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewLightSmallDialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QMouseEvent>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr unsigned kTooManyLightsOn = 36369; // "...一度にオンにできる光源の数は%d個までです..."
constexpr unsigned kNoMoreLights = 38406;    // "光源を17個以上作成することはできません"
constexpr unsigned kNewLight = 38097;        // "新規光源"
constexpr unsigned kLastLight = 38401;       // "光源をすべて削除することはできません"
constexpr unsigned kPresetTexts[] = {39165, 39166, 39167, 39168};
constexpr int kDefaultLightCount = 4;
// Height given to a light that has no position of its own yet: one just added, or one that stops
// being parallel.
constexpr double kNewLightHeight = 2300.0;

// Controls and the kinds that enable them: parallel, point, spot.
struct KindRule
{
    // Unused places are zero, and EnableByKind skips them, so a rule may name fewer than four
    // controls.
    unsigned ids[4];
    bool parallel, point, spot;
};
// A point light, for example, gets position and attenuation but no angles; a parallel light gets
// only the two angles; a spot light gets every control listed here.
constexpr KindRule kKindRules[] = {
    {{skViewLightDialog::IDC_ELEVATION, 1708, skViewLightDialog::IDC_AZIMUTH, 1709}, true, false, true},
    {{skViewLightDialog::IDC_SPOT_ANGLE, 1714}, false, false, true},
    {{skViewLightDialog::IDC_X, skViewLightDialog::IDC_Y, skViewLightDialog::IDC_Z, 1713}, false, true, true},
    {{1710, 1711, 1712}, false, true, true},
    {{skViewLightDialog::IDC_ATTENUATION}, false, true, true},
};

// Truncates rather than rounds, then clamps: 0.5 gives 127, 1.0 gives 255 and 1.2 also gives 255.
int toByte(double component) { return std::clamp(int(component * 255.0), 0, 255); }


} // namespace

skViewLightDialog::skViewLightDialog(skViewChild* view, QWidget* parent)
    : CDialog(IDD, parent), m_view(view)
{
    // A plug-in may say how many of the first lights are the fixed defaults.
    const int answer = LightCustomizer::Get() ? LightCustomizer::Get()->GetDefaultLightCount() : -1;
    // Both a missing customizer and an answer of -1 mean "no opinion" and lead to the built-in
    // count; an answer of 0 is taken as it is and leaves no light fixed.
    m_defaultLights = answer == -1 ? kDefaultLightCount : answer;
}

skViewLightDialog::~skViewLightDialog() = default;

// Compares for exact equality, which works because the factors set by PresetFactors survive the
// trip through the light's stored values and back to float. Factors that match no preset, such as
// ones typed in the detail dialog, are shown as preset 2.
int skViewLightDialog::AttenuationPreset(const std::array<float, 3>& f)
{
    if (f == PresetFactors(1))
        return 1;
    if (f == PresetFactors(0))
        return 0;
    if (f == PresetFactors(3))
        return 3;
    return 2;
}

std::array<float, 3> skViewLightDialog::PresetFactors(int preset)
{
    switch (preset) {
    case 0: return {1.0f, 0.0f, 0.0f};
    case 1: return {0.0f, 0.001f, 0.0f};
    case 2: return {0.0f, 0.002f, 0.0f};
    // Covers preset 3; the caller clamps the combo index to 0..3 beforehand.
    default: return {0.0f, 0.0f, 0.00001f};
    }
}

// Counts in array order, so the earliest lights stay on. With a limit of 8 and ten lights on, the
// last two of those ten go off and 2 is returned; lights already off are not counted.
int skViewLightDialog::LimitLightsOn(sk3DLightArray& lights, int limit)
{
    int on = 0, switchedOff = 0;
    for (const auto& light : lights)
        if (light->On && ++on > limit)
            light->On = 0, ++switchedOff;
    return switchedOff;
}

sk3DLight* skViewLightDialog::CurrentLight() const
{
    // An index out of range names no light (never an exception out of the dialog).
    return m_current >= 0 && m_current < m_lights.GetSize() ? &m_lights.GetAt(m_current) : nullptr;
}

void skViewLightDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_AMBIENT, m_ambient);
    DDV_MinMaxFloat(pDX, m_ambient, 0.0f, 200.0f);
    DDX_Text(pDX, IDC_SPOT_ANGLE, m_spotAngle);
    DDV_MinMaxFloat(pDX, m_spotAngle, 0.01f, 90.0f);
    DDX_Text(pDX, IDC_BLUE, m_blue);
    DDV_MinMaxInt(pDX, m_blue, 0, 255);
    DDX_Text(pDX, IDC_GREEN, m_green);
    DDV_MinMaxInt(pDX, m_green, 0, 255);
    DDX_FloatOneDecimal(1.0, pDX, m_azimuth);
    DDV_MinMaxFloat(pDX, m_azimuth, -180.0f, 180.0f);
    DDX_Text(pDX, IDC_RED, m_red);
    DDV_MinMaxInt(pDX, m_red, 0, 255);
    DDX_Text(pDX, IDC_ELEVATION, m_elevation);
    DDV_MinMaxFloat(pDX, m_elevation, -90.0f, 90.0f);
    DDX_Text(pDX, IDC_X, m_x);
    DDX_Text(pDX, IDC_Y, m_y);
    DDX_Text(pDX, IDC_Z, m_z);
    DDX_Check(pDX, IDC_HEAD_LIGHT, m_headLight);
    DDX_CBIndex(pDX, IDC_KIND, m_kind);
    // The combo index is -1 when nothing is selected; parallel (0) then stands in, so that a value
    // read from the controls is always one of the three kinds.
    if (pDX->m_bSaveAndValidate && (m_kind < 0 || m_kind > 2))
        m_kind = 0;
}

// Fills the members first and then shows them, since UpdateData(false) and SyncSliders both read
// the members. Without a current light the controls keep what they show.
void skViewLightDialog::LoadCurrent()
{
    const sk3DLight* light = CurrentLight();
    if (!light)
        return;
    m_red = toByte(light->Color[0]), m_green = toByte(light->Color[1]), m_blue = toByte(light->Color[2]);
    // The dialog works in percent: a stored 0.25 shows as 25, and the accepted 0..200 corresponds
    // to 0..2 in the light.
    m_ambient = float(light->Ambient * 100.0);
    m_spotAngle = float(light->SpotAngle);
    m_azimuth = float(light->Azimuth);
    m_elevation = float(light->Elevation);
    m_x = float(light->Position[0]), m_y = float(light->Position[1]), m_z = float(light->Position[2]);
    m_on = light->On;
    m_kind = light->Kind;
    for (int i = 0; i < 3; ++i)
        m_attenuation[i] = float(light->Attenuation[i]);
    UpdateData(false);
    CheckDlgButton(IDC_ON, m_on);
    SyncSliders();
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_ATTENUATION))
        combo->setCurrentIndex(AttenuationPreset(m_attenuation));
}

// Validates all exchanged fields before touching the light, so the light never ends up half
// updated. False also means that there is no current light.
bool skViewLightDialog::StoreCurrent()
{
    // A refused field stores nothing; the focus stays on it.
    if (!UpdateData(true))
        return false;
    sk3DLight* light = CurrentLight();
    if (!light)
        return false;
    light->Color = {m_red / 255.0, m_green / 255.0, m_blue / 255.0};
    // The second colour has no control here and follows the first; the spot exponent below is
    // likewise fixed, whatever the light held before.
    light->Color2 = light->Color;
    light->Ambient = m_ambient / 100.0;
    light->SpotAngle = m_spotAngle;
    light->SpotExponent = 5.0;
    light->Azimuth = m_azimuth;
    light->Elevation = m_elevation;
    light->Position = {m_x, m_y, m_z};
    for (int i = 0; i < 3; ++i)
        light->Attenuation[i] = m_attenuation[i];
    light->On = m_on;
    light->Kind = m_kind;
    // The angles say where the light stands and the direction points the opposite way, hence the
    // minus signs. Azimuth 0 with elevation 0 gives (-1, 0, 0); elevation 90 gives (0, 0, -1),
    // straight down, apart from rounding. The result has length 1.
    const double a = m_azimuth * std::numbers::pi / 180.0, e = m_elevation * std::numbers::pi / 180.0;
    light->Direction = {-std::cos(a) * std::cos(e), -std::sin(a) * std::cos(e), -std::sin(e)};
    return true;
}

// Adds the names in array order, so that a combo index is also an index into m_lights;
// OnNameChosen and OnDelete depend on this.
void skViewLightDialog::FillNames(int selection)
{
    auto* combo = GetDlgItemAs<QComboBox>(IDC_NAMES);
    if (!combo)
        return;
    combo->clear();
    for (const auto& light : m_lights)
        combo->addItem(light->Name);
    combo->setCurrentIndex(selection);
}

void skViewLightDialog::EnableByKind()
{
    const auto enable = [this](unsigned id, bool on) {
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
    };
    for (const KindRule& rule : kKindRules)
        for (const unsigned id : rule.ids)
            if (id)
                enable(id, m_kind == 0 ? rule.parallel : m_kind == 1 ? rule.point : rule.spot);
    // Only the first light can be the head light, and not while it is a point light, which has no
    // direction.
    enable(IDC_HEAD_LIGHT, m_kind != 1 && m_current == 0);
    // With four default lights, indexes 0 to 3 can neither be deleted nor change kind; index 4 is
    // the first that can.
    const bool fixed = m_current < m_defaultLights;
    enable(IDC_DELETE, !fixed);
    enable(IDC_KIND, !fixed);
}

// Without a current light this passes null, which is the same call RemoveMarkers makes.
void skViewLightDialog::ShowMarkers()
{
    if (m_view)
        m_view->MakeLightMarker(CurrentLight());
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_NAMES))
        FitComboDropWidth(combo);
}

void skViewLightDialog::RemoveMarkers()
{
    if (m_view)
        m_view->MakeLightMarker(nullptr);
}

void skViewLightDialog::ApplyToView(const sk3DLightArray& lights)
{
    if (m_view)
        m_view->ApplyLights(lights);
}

// The flag makes OnSlider ignore any scroll notification that setValue causes. Otherwise an
// ambient of 37.6, shown on the slider as 37, would be written back as 37.
void skViewLightDialog::SyncSliders()
{
    m_syncing = true;
    const std::pair<unsigned, int> positions[] = {
        {IDC_RED_SLIDER, m_red}, {IDC_GREEN_SLIDER, m_green}, {IDC_BLUE_SLIDER, m_blue},
        {IDC_AMBIENT_SLIDER, int(m_ambient)}};
    for (const auto& [id, position] : positions)
        if (auto* slider = GetDlgItemAs<QSlider>(id))
            slider->setValue(position);
    m_syncing = false;
}

void skViewLightDialog::RedrawDocument()
{
    if (IModelDocument* document = ModelServices::Document())
        document->RefreshViews();
}

bool skViewLightDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_ATTENUATION)) {
        combo->clear();
        for (const unsigned text : kPresetTexts)
            combo->addItem(platform::ui::LoadString(text));
    }
    auto* kinds = GetDlgItemAs<QComboBox>(IDC_KIND);
    if (kinds)
        FillLightTypeCombo(kinds);
    if (IViewPointDocument* document = skViewChild::ViewDocument())
        m_lights.CopyFrom(document->GetLights());
    m_current = 0;
    FillNames(0);
    if (m_modal)
        if (QWidget* on = GetDlgItem(IDC_ON))
            on->hide();
    for (const unsigned id : {IDC_RED_SLIDER, IDC_GREEN_SLIDER, IDC_BLUE_SLIDER, IDC_AMBIENT_SLIDER})
        if (auto* slider = GetDlgItemAs<QSlider>(id)) {
            const bool ambient = id == IDC_AMBIENT_SLIDER;
            // Must come before LoadCurrent: a QSlider starts with the range 0..99 and would cut a
            // colour of 255 down to 99.
            slider->setRange(0, ambient ? 200 : 255);
            slider->setTickInterval(ambient ? 25 : 32);
        }
    LoadCurrent();
    EnableByKind();
    ShowMarkers();
    if (kinds)
        FitComboDropWidth(kinds);

    // Connected last, after the controls have been filled, so that the filling above does not run
    // these handlers.
    MapNotify(IDC_NAMES, platform::ui::Notify::SelChange, [this] { OnNameChosen(); });
    MapNotify(IDC_KIND, platform::ui::Notify::SelChange, [this] { OnKindChosen(); });
    MapNotify(IDC_ATTENUATION, platform::ui::Notify::SelChange, [this] {
        // Changes only the member; the light receives the factors with the next StoreCurrent. An
        // empty selection (-1) is clamped to preset 0.
        if (auto* combo = GetDlgItemAs<QComboBox>(IDC_ATTENUATION))
            m_attenuation = PresetFactors(std::clamp(combo->currentIndex(), 0, 3));
    });
    MapNotify(IDC_ON, platform::ui::Notify::Clicked, [this] {
        m_on = IsDlgButtonChecked(IDC_ON) ? 1 : 0;
        CheckDlgButton(IDC_ON, m_on);
    });
    for (const unsigned id : {IDC_RED_SLIDER, IDC_GREEN_SLIDER, IDC_BLUE_SLIDER, IDC_AMBIENT_SLIDER})
        MapNotify(id, platform::ui::Notify::Scroll, [this, id] { OnSlider(id); });
    for (const unsigned id : {IDC_RED, IDC_GREEN, IDC_BLUE, IDC_AMBIENT})
        MapNotify(id, platform::ui::Notify::Change, [this] { OnColourEdit(); });
    MapNotify(IDC_ELEVATION, platform::ui::Notify::Change, [this] { OnElevationChange(); });
    // Leaving the field stores the whole dialog into the light, not just the elevation, and a
    // refusal brings the focus back.
    MapNotify(IDC_ELEVATION, platform::ui::Notify::KillFocus, [this] {
        if (!m_checkingElevation && !StoreCurrent())
            if (QWidget* edit = GetDlgItem(IDC_ELEVATION))
                GotoDlgCtrl(edit);
    });
    MapNotify(IDC_PALETTE, platform::ui::Notify::Clicked, [this] { OnPalette(); });
    MapNotify(IDC_DETAIL, platform::ui::Notify::Clicked, [this] { OnDetail(); });
    MapNotify(IDC_PREVIEW, platform::ui::Notify::Clicked, [this] { OnPreview(); });
    MapNotify(IDC_ADD, platform::ui::Notify::Clicked, [this] { OnAdd(); });
    MapNotify(IDC_DELETE, platform::ui::Notify::Clicked, [this] { OnDelete(); });
    MapNotify(IDC_DEFAULTS, platform::ui::Notify::Clicked, [this] { OnDefaults(); });
    return true;
}

void skViewLightDialog::OnNameChosen()
{
    // The combo already shows the new name while m_current still points to the old light. Storing
    // after the index had moved would write the old light's fields into the new one.
    if (!StoreCurrent())
        return;
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_NAMES); combo && combo->currentIndex() >= 0)
        m_current = combo->currentIndex();
    LoadCurrent();
    EnableByKind();
    ShowMarkers();
}

void skViewLightDialog::OnKindChosen()
{
    // Must be taken before UpdateData, which overwrites m_kind with the new choice.
    const int previous = m_kind;
    if (!UpdateData(true))
        return;
    sk3DLight* light = CurrentLight();
    if (!light)
        return;
    // A parallel light is described by its angles alone, so on becoming a point or spot light it
    // is placed at the camera's x and y. A change between point and spot keeps the position.
    if (previous == sk3DLight::Parallel && m_kind != previous && m_view) {
        platform::engine3d::CameraView camera;
        m_view->Engine().EngineGetCamera(camera);
        m_x = camera.eye.x, m_y = camera.eye.y, m_z = float(kNewLightHeight);
        light->Position = {m_x, m_y, m_z};
    }
    light->Kind = m_kind;
    UpdateData(false);
    EnableByKind();
    ShowMarkers();
}

void skViewLightDialog::OnPalette()
{
    const auto component = [this](unsigned id) { return std::clamp(GetDlgItemInt(id), 0, 255); };
    const QColor chosen = QColorDialog::getColor(QColor(component(IDC_RED), component(IDC_GREEN), component(IDC_BLUE)), this);
    // An invalid colour means that the colour dialog was cancelled.
    if (!chosen.isValid())
        return;
    SetDlgItemText(IDC_RED, QString::number(chosen.red()));
    SetDlgItemText(IDC_GREEN, QString::number(chosen.green()));
    SetDlgItemText(IDC_BLUE, QString::number(chosen.blue()));
    OnColourEdit();
}

void skViewLightDialog::OnSlider(unsigned id)
{
    if (m_syncing)
        return;
    auto* slider = GetDlgItemAs<QSlider>(id);
    if (!slider)
        return;
    const int position = slider->value();
    switch (id) {
    case IDC_RED_SLIDER: m_red = position; break;
    case IDC_GREEN_SLIDER: m_green = position; break;
    case IDC_BLUE_SLIDER: m_blue = position; break;
    default: m_ambient = float(position); break;
    }
    // Rewrites all exchanged fields from the members, not only the one that belongs to the slider.
    UpdateData(false);
}

// The sliders move only once every field is valid; during a refused entry they stay where they
// were.
void skViewLightDialog::OnColourEdit()
{
    if (UpdateData(true))
        SyncSliders();
}

void skViewLightDialog::OnElevationChange()
{
    const QString text = GetDlgItemText(IDC_ELEVATION);
    // An empty field or a lone minus sign is a number still being typed; validating it would
    // refuse "-" before "-30" could be finished.
    if (text.isEmpty() || text == QStringLiteral("-"))
        return;
    m_checkingElevation = true;
    UpdateData(true);
    m_checkingElevation = false;
}

void skViewLightDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The attenuation details are offered to whoever looks for them.
    if (QWidget* detail = GetDlgItem(IDC_DETAIL)) {
        detail->show();
        detail->setEnabled(true);
    }
    CDialog::mouseDoubleClickEvent(event);
}

void skViewLightDialog::OnDetail()
{
    skViewLightDialog2 detail;
    detail.m_factors = m_attenuation;
    if (detail.DoModal() == platform::ui::IDOK)
        m_attenuation = detail.m_factors;
}

void skViewLightDialog::OnPreview()
{
    StoreCurrent();
    if (!m_view)
        return;
    // The lights go first, then the boosts and the head light, and the redraw comes last so that
    // it shows all of them.
    m_view->ApplyLights(m_lights);
    m_view->Engine().EngineSetLightBoost(m_ambientBoost, m_diffuseBoost);
    ShowMarkers();
    m_view->SetHeadLight(m_headLight != 0);
    if (m_headLight)
        m_view->UpdateHeadLight();
    m_view->Redraw();
}

void skViewLightDialog::OnAdd()
{
    // Keeps the edits of the light shown so far, since LoadCurrent below replaces the fields with
    // those of the new light.
    StoreCurrent();
    if (m_lights.GetSize() >= kMaxLights) {
        AfxMessageBox(kNoMoreLights);
        return;
    }
    skViewLightNameDialog name(this);
    m_lights.MakeUniqueName(platform::ui::LoadString(kNewLight), name.m_name);
    if (name.DoModal() != platform::ui::IDOK)
        return;
    auto light = std::make_unique<sk3DLight>();
    light->Ambient = 0.0;
    light->Kind = sk3DLight::Point;
    light->Position[2] = kNewLightHeight;
    if (m_view) {
        platform::engine3d::CameraView camera;
        m_view->Engine().EngineGetCamera(camera);
        light->Position[0] = camera.eye.x, light->Position[1] = camera.eye.y;
    }
    light->Name = name.m_name;
    m_lights.Add(std::move(light));
    m_current = m_lights.GetSize() - 1;
    FillNames(m_current);
    LoadCurrent();
    EnableByKind();
    ApplyToView(m_lights);
    ShowMarkers();
}

void skViewLightDialog::OnDelete()
{
    // At least one light must remain. The fixed default lights are kept by EnableByKind, which
    // disables the button for them.
    if (m_lights.GetSize() <= 1) {
        AfxMessageBox(kLastLight);
        return;
    }
    auto* combo = GetDlgItemAs<QComboBox>(IDC_NAMES);
    const int s = combo ? combo->currentIndex() : -1;
    if (s < 0 || s >= m_lights.GetSize())
        return;
    m_lights.RemoveAt(s);
    // The follower moves into the freed place; only after the last light does the selection step
    // back. With six lights, deleting index 4 selects the former 5, now at 4, and deleting index 5
    // also selects 4.
    m_current = s < m_lights.GetSize() ? s : s - 1;
    FillNames(m_current);
    LoadCurrent();
    EnableByKind();
    ApplyToView(m_lights);
    ShowMarkers();
}

void skViewLightDialog::OnDefaults()
{
    m_current = 0;
    m_lights.CreateDefaultLights();
    FillNames(m_current);
    LoadCurrent();
    EnableByKind();
    ApplyToView(m_lights);
    ShowMarkers();
}

void skViewLightDialog::UpdateFromPlanLight(const sk3DLight& planLight)
{
    sk3DLight* light = CurrentLight();
    if (!light)
        return;
    light->Position = planLight.Position;
    light->Azimuth = planLight.Azimuth;
    m_x = float(light->Position[0]), m_y = float(light->Position[1]), m_z = float(light->Position[2]);
    m_azimuth = float(light->Azimuth);
    // Needed before OnPreview, which starts by reading the controls back into the light: old text
    // left in the fields would undo the new position and azimuth.
    UpdateData(false);
    OnPreview();
}

void skViewLightDialog::OnOK()
{
    if (!StoreCurrent())
        return;
    // The limit counts lights that are on, not lights that exist; it is applied to the working
    // copy before that is copied into the document.
    const int limit = m_view && m_view->LibraryKind() == 1 ? 8 : 16;
    if (LimitLightsOn(m_lights, limit) > 0)
        AfxMessageBox(platform::ui::LoadString(kTooManyLightsOn).replace(QStringLiteral("%d"), QString::number(limit)));
    if (IViewPointDocument* document = skViewChild::ViewDocument())
        document->GetLights().CopyFrom(m_lights);
    RemoveMarkers();
    Finish(platform::ui::IDOK);
}

void skViewLightDialog::OnCancel()
{
    // Earlier previews may have changed the view, so it gets the document's lights again; the
    // working copy is simply left behind.
    if (IViewPointDocument* document = skViewChild::ViewDocument())
        ApplyToView(document->GetLights());
    RemoveMarkers();
    Finish(platform::ui::IDCANCEL);
}

// A modeless window leaves its closing to m_closeRequest if one is set; otherwise it ends like a
// modal one.
void skViewLightDialog::Finish(int result)
{
    if (m_modal)
        EndDialog(result);
    else if (m_closeRequest)
        m_closeRequest();
    else
        EndDialog(result);
    RedrawDocument();
}

// Hides the window without storing the fields or giving the document's lights back to the view.
void skViewLightDialog::CloseModeless()
{
    RemoveMarkers();
    hide();
    RedrawDocument();
}
