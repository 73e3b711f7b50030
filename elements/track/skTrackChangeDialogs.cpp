/*
 * Carries a track's line style, colour, eye height and view angle between dialog members and
 * controls, and finds a free name for a new track. Opening a dialog first installs the special
 * controls, then fills them through DoDataExchange; confirming runs the same exchange the other
 * way. The second dialog builds on the first and adds the name and the play flag around the shared
 * exchange. No track is changed here, though asking for a name updates the document's track list.
 */
#include "elements/track/skTrackChangeDialogs.h"

#include "elements/linepainter/LineStyleCombos.h"
#include "core/ModelServices.h"
#include "core/util/NumberText.h"
#include "elements/track/skTrack.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/Strings.h"
#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"
#include "uikit/DataExchange.h"
#include "uikit/ReadNumber.h"

#include <QComboBox>

#include <algorithm>

namespace {

constexpr unsigned kTrackName = 36310;   // "動線%d"
constexpr unsigned kPlainName = 38023;   // "動線"
constexpr int kMaxNumberText = 128;
constexpr int kMaxDefaultNumber = 999;

} // namespace

void DDX_ViewAngle(CDataExchange* pDX, double& angle)
{
    QWidget* edit = pDX->PrepareEditCtrl(skSingleTrackChangeDialog::IDC_VIEW_ANGLE);
    if (!pDX->m_bSaveAndValidate) {
        platform::ui::setControlText(edit, FormatNumberMinDecimals(angle));
        return;
    }
    // The number is stored before the range check, so a refused entry such as 150 is already in
    // angle.
    angle = ReadNumberOrFail(pDX, skSingleTrackChangeDialog::IDC_VIEW_ANGLE, kMaxNumberText);
    DDV_MinMaxDouble(pDX, angle, 20.0, 140.0);
}

QString MakeDefaultTrackName()
{
    const QString plain = platform::ui::LoadString(kPlainName);
    auto* tracks = dynamic_cast<ITrackDocument*>(ModelServices::Document());
    if (!tracks)
        return plain;
    skTrackIDArray& ids = tracks->GetTrackIDs();
    // Brings the list up to date first, so that names of deleted tracks are free again and tracks
    // not yet listed count as taken. With numbers 1 and 3 in use, the loop below answers number 2.
    ids.RemoveMissing();
    QStringList names;
    for (const std::uint64_t id : ids.IDs)
        if (const skTrack* track = FindTrackByID(id))
            names << track->GetName();
    const QString format = platform::ui::LoadString(kTrackName);
    for (int n = 1; n <= kMaxDefaultNumber; ++n) {
        QString name = format;
        name.replace(QStringLiteral("%d"), QString::number(n));
        if (!names.contains(name))
            return name;
    }
    return plain;
}

bool skSingleTrackChangeDialog::OnInitDialog()
{
    m_colorPicker = InstallColorPicker(*this, IDC_LINE_COLOR);
    m_lineStyleCombo = InstallLineStyleCombo(*this, IDC_LINE_STYLE);
    // The base call runs the first data exchange, which uses the colour picker and the style
    // combo, so both must be installed before it.
    const bool focus = CDialog::OnInitDialog();
    InstallEyeHeightButtons(*this, m_eyeHeight);
    return focus;
}

void skSingleTrackChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    // The exchange works on int references, which the byte members cannot bind to, hence the local
    // copies.
    int style = m_lineStyle;
    int width = m_lineWidth;
    DDX_LineStyle(pDX, m_lineStyleCombo, style, width);
    m_lineStyle = std::uint8_t(style);
    m_lineWidth = std::uint8_t(width);
    DDX_ColorPicker(pDX, m_colorPicker, m_lineColor);
    ExchangeEyeHeight(pDX, m_eyeHeight);
    DDX_ViewAngle(pDX, m_viewAngle);
}

skSingleTrackChangeDialog2::skSingleTrackChangeDialog2(const QString& caption, const QString& nameLabel,
                                                       QWidget* parent)
    : skSingleTrackChangeDialog(IDD, parent), m_name(MakeDefaultTrackName()), m_caption(caption),
      m_nameLabel(nameLabel)
{
}

bool skSingleTrackChangeDialog2::OnInitDialog()
{
    const bool focus = skSingleTrackChangeDialog::OnInitDialog();
    if (!m_caption.isEmpty())
        setWindowTitle(m_caption);
    if (!m_nameLabel.isEmpty())
        platform::ui::setControlText(GetDlgItem(IDC_NAME_LABEL), m_nameLabel);
    return focus;
}

void skSingleTrackChangeDialog2::DoDataExchange(CDataExchange* pDX)
{
    // These come before the shared fields, so a view angle refused there leaves the name and play
    // flag already taken over.
    DDX_Text(pDX, IDC_NAME, m_name);
    DDX_Check(pDX, IDC_PLAY_NOW, m_playNow);
    skSingleTrackChangeDialog::DoDataExchange(pDX);
}
