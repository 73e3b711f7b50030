/*
 * Asks for an arc's radius over a fixed chord, either directly or through the bulge. The click
 * handlers set m_byBulge and ApplyMode enables the matching edit; each change handler then
 * recomputes the partner edit, and the data exchange reads the chosen one on OK. m_initialising
 * holds the change handlers back until the first values are shown. The derived dialog lays a
 * choice of arc or circle over this and reuses the base handlers and exchange.
 */
#include "planview/dialogs/CArcRadiusDialog.h"

#include "core/util/NumberText.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"
#include "uikit/DataExchange.h"

#include <QLineEdit>

#include <cmath>

namespace {

constexpr unsigned kMinRadiusNote = 33352;
constexpr unsigned kVariantNote = 40060;

// The number an edit shows, and whether it holds one.
bool editNumber(const QString& text, double& value)
{
    bool ok = false;
    // Qt also parses "inf" and "nan" as numbers, hence the separate finiteness test.
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

CArcRadiusDialog::CArcRadiusDialog(double halfChord, QWidget* parent)
    : CArcRadiusDialog(IDD, kMinRadiusNote, halfChord, parent)
{
}

// m_minValue is parsed back from m_minText, so the limit checked is exactly the number the note
// shows, even if formatting rounded it. This relies on m_minText being declared before m_minValue.
CArcRadiusDialog::CArcRadiusDialog(unsigned templateId, unsigned noteString, double halfChord, QWidget* parent)
    : CDialog(templateId, parent), m_radius(halfChord), m_bulge(halfChord), m_halfChord(halfChord),
      m_noteString(noteString), m_minText(FormatNumberMinDecimals(halfChord)), m_minValue(m_minText.toDouble())
{
    MapNotify(IDC_BY_RADIUS, platform::ui::Notify::Clicked, [this] {
        m_byBulge = 0;
        ApplyMode();
    });
    MapNotify(IDC_BY_BULGE, platform::ui::Notify::Clicked, [this] {
        m_byBulge = 1;
        ApplyMode();
    });
    MapNotify(IDC_RADIUS, platform::ui::Notify::Change, [this] { OnRadiusChange(); });
    MapNotify(IDC_BULGE, platform::ui::Notify::Change, [this] { OnBulgeChange(); });
}

// From r² = h² + (r - b)², with h half the chord and b the bulge. For h = 3 and b = 1 this is 10 /
// 2 = 5. The bulge must not be 0.
double CArcRadiusDialog::RadiusOfBulge(double halfChord, double bulge)
{
    return (halfChord * halfChord + bulge * bulge) / (2 * bulge);
}

// The inverse, giving the smaller of the two possible bulges: h = 3 and r = 5 give 5 - 4 = 1. A
// radius below half the chord would put a negative number under the root, so callers test for it
// first.
double CArcRadiusDialog::BulgeOfRadius(double halfChord, double radius)
{
    return radius - std::sqrt(radius * radius - halfChord * halfChord);
}

double CArcRadiusDialog::GetRadius() const
{
    return m_byBulge ? RadiusOfBulge(m_halfChord, m_bulge) : m_radius;
}

bool CArcRadiusDialog::OnInitDialog()
{
    SetDlgItemText(IDC_NOTE, platform::ui::LoadString(m_noteString).replace(QLatin1String("%s"), m_minText));
    m_byBulge = 0;
    ApplyMode();
    // Both start at half the chord, the semicircle, where radius and bulge are equal.
    m_radius = m_bulge = m_halfChord;
    CDialog::OnInitDialog();
    m_initialising = false;
    return false;
}

// The unchosen edit is disabled before the chosen one is enabled and focused, so at most one of
// them takes input.
void CArcRadiusDialog::ApplyMode()
{
    QWidget* active = GetDlgItem(m_byBulge ? IDC_BULGE : IDC_RADIUS);
    QWidget* other = GetDlgItem(m_byBulge ? IDC_RADIUS : IDC_BULGE);
    if (other)
        other->setEnabled(false);
    if (!active)
        return;
    active->setEnabled(true);
    if (auto* edit = qobject_cast<QLineEdit*>(active))
        edit->selectAll();
    GotoDlgCtrl(active);
}

// Writing the bulge text raises that edit's own change notice; OnBulgeChange ignores it because
// m_byBulge is 0, so the two handlers cannot chase each other.
void CArcRadiusDialog::OnRadiusChange()
{
    double radius = 0;
    if (m_initialising || m_byBulge || !editNumber(GetDlgItemText(IDC_RADIUS), radius))
        return;
    if (radius < m_halfChord) {
        SetDlgItemText(IDC_BULGE, QString());
        return;
    }
    m_bulge = BulgeOfRadius(m_halfChord, radius);
    SetDlgItemText(IDC_BULGE, platform::text::format(u"%.3f", m_bulge));
}

void CArcRadiusDialog::OnBulgeChange()
{
    double bulge = 0;
    if (m_initialising || !m_byBulge || !editNumber(GetDlgItemText(IDC_BULGE), bulge))
        return;
    // Zero would divide by zero, and above half the chord the radius is no longer unique: with h =
    // 3 a bulge of 9 gives 5, just as 1 does. The partner is blanked and m_radius keeps its last
    // value.
    if (bulge <= 0 || bulge >= m_halfChord) {
        SetDlgItemText(IDC_RADIUS, QString());
        return;
    }
    m_radius = RadiusOfBulge(m_halfChord, bulge);
    SetDlgItemText(IDC_RADIUS, platform::text::format(u"%.3f", m_radius));
}

// Loading fills both edits, saving reads and checks just the chosen one. The limits applied first
// keep the value that is not read in range. The radio comes last, so the tests above it use the
// mode set by the click handlers.
void CArcRadiusDialog::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate) {
        m_radius = std::max(m_radius, m_halfChord);
        m_bulge = std::min(m_bulge, m_halfChord);
    }
    if (!m_byBulge || m_initialising || !pDX->m_bSaveAndValidate) {
        DDX_TextScaled(IDC_RADIUS, 1.0, pDX, m_radius);
        if (pDX->m_bSaveAndValidate)
            DDV_MinMaxDouble(pDX, m_radius, m_minValue, kMaxRadius);
    }
    if (m_byBulge || m_initialising || !pDX->m_bSaveAndValidate) {
        DDX_TextScaled(IDC_BULGE, 1.0, pDX, m_bulge);
        if (pDX->m_bSaveAndValidate)
            DDV_MinMaxDouble(pDX, m_bulge, kMinBulge, m_minValue);
    }
    DDX_Radio(pDX, IDC_BY_RADIUS, m_byBulge);
}

CArcRadiusDialog_CSS::CArcRadiusDialog_CSS(double halfChord, QWidget* parent)
    : CArcRadiusDialog(IDD, kVariantNote, halfChord, parent)
{
    for (const unsigned id : {IDC_ARC, IDC_CIRCLE})
        MapNotify(id, platform::ui::Notify::Clicked, [this, id] {
            m_circle = id == IDC_CIRCLE ? 1 : 0;
            ApplyShape();
        });
}

bool CArcRadiusDialog_CSS::OnInitDialog()
{
    // Set before the base call, which shows the fields through the overridden exchange.
    m_circle = 0;
    m_vertices = kMaxVertices;
    CArcRadiusDialog::OnInitDialog();
    ApplyShape();
    return false;
}

// For the arc all four controls are enabled first; ApplyMode must follow to switch the unchosen
// edit off again.
void CArcRadiusDialog_CSS::ApplyShape()
{
    for (const unsigned id : {IDC_BY_RADIUS, IDC_BY_BULGE, IDC_RADIUS, IDC_BULGE})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(!m_circle);
    if (!m_circle)
        ApplyMode();
}

void CArcRadiusDialog_CSS::DoDataExchange(CDataExchange* pDX)
{
    CArcRadiusDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_ARC, m_circle);
    DDX_Text(pDX, IDC_VERTICES, m_vertices);
    DDV_MinMaxInt(pDX, m_vertices, kMinVertices, kMaxVertices);
}
