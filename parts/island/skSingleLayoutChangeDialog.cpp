/*
 * Lets the user edit the cell spans, gaps and part colour of one placed pattern beside a table of
 * its parts. Opening installs the colour picker, runs the first data exchange, fills the table and
 * only then hooks the six number edits. When one of these loses the focus, OnLeft reads the fields
 * through DoDataExchange, compares them with the values held before and adjusts the partner
 * fields, so that spans and gaps stay in step. The table is filled from the live parts in m_list
 * that share the pattern's group.
 */
#include "parts/island/skSingleLayoutChangeDialog.h"

#include "core/util/NumberText.h"
#include "core/skPrimitiveList.h"
#include "parts/island/skLayout.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"
#include "uikit/ColorPicker.h"
#include "uikit/DataExchange.h"

#include <QHeaderView>
#include <QTreeWidget>

using platform::ui::LoadString;
using platform::ui::Notify;

namespace {

constexpr unsigned IDS_YEN = 38001;       // "円"
constexpr unsigned IDS_SQUARE_METRES = 36301; // "%g㎡"

// The header is the number of a string resource, loaded when the table is filled.
struct PartColumn
{
    unsigned header;
    int width;
};
// partRow lists its texts in this same order, so a new column needs an entry here, a text there
// and a larger kColumns.
constexpr PartColumn kPartColumns[skSingleLayoutChangeDialog::kColumns] = {
    {34700, 60},  {34701, 100}, {34702, 100}, {40137, 100}, {35513, 50},
    {34703, 70},  {34704, 70},  {34705, 70},  {34706, 75},
};

// An area in square metres, empty when 0.
QString areaText(double area)
{
    return area != 0.0 ? platform::text::format(LoadString(IDS_SQUARE_METRES), area) : QString();
}

QString priceText(const QString& price)
{
    const double value = PriceOfText(price);
    // A price text that yields 0 leaves the cell empty instead of showing a zero amount.
    if (value == 0.0)
        return {};
    QString out;
    FormatNumberGrouped(out, 0, value, LoadString(IDS_YEN));
    return out;
}

QStringList partRow(skPart& part, const skPartMaster& master)
{
    // The master's areas are for the unscaled part and grow with both factors: 1.5 by 2 turns a
    // work area of 0.4 into 1.2. The solid area and the storage size are asked of the part itself
    // and not multiplied here.
    const double scale = part.m_widthScale * part.m_depthScale;
    const double storage = part.GetStorageSize();
    return {master.Maker,
            master.Name1,
            master.Number1,
            master.Spec,
            priceText(master.Price),
            areaText(part.ComputeSolidArea()),
            areaText(master.WorkArea * scale),
            areaText(master.MovableArea * scale),
            storage != 0.0 ? platform::text::format(u"%gfm", storage) : QString()};
}

} // namespace

bool skSingleLayoutChangeDialog::OnInitDialog()
{
    // The picker must exist before the base class call, which runs the first data exchange and
    // with it DDX_ColorPicker.
    m_picker = InstallColorPicker(*this, IDC_COLOR);
    if (m_picker)
        m_picker->SetAutomaticText(LoadString(CColorPicker::kIdsAutomatic));
    const bool focus = CDialog::OnInitDialog();
    FillParts();
    for (unsigned edit : {IDC_SPAN_X, IDC_SPAN_Y, IDC_GAP_LEFT, IDC_GAP_TOP, IDC_GAP_RIGHT, IDC_GAP_BOTTOM})
        MapNotify(edit, Notify::KillFocus, [this, edit] { OnLeft(edit); });
    return focus;
}

void skSingleLayoutChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    // Runs in both directions, for showing and for reading back. Only the spans have a range; the
    // gaps are taken as typed, negative ones included.
    DDX_TextScaled(IDC_SPAN_X, 1.0, pDX, m_spanX);
    DDV_MinMaxDouble(pDX, m_spanX, 0.01, 1000000.0);
    DDX_TextScaled(IDC_SPAN_Y, 1.0, pDX, m_spanY);
    DDV_MinMaxDouble(pDX, m_spanY, 0.01, 1000000.0);
    DDX_TextScaled(IDC_GAP_LEFT, 1.0, pDX, m_gapLeft);
    DDX_TextScaled(IDC_GAP_TOP, 1.0, pDX, m_gapTop);
    DDX_TextScaled(IDC_GAP_RIGHT, 1.0, pDX, m_gapRight);
    DDX_TextScaled(IDC_GAP_BOTTOM, 1.0, pDX, m_gapBottom);
    // The picker's automatic choice stands for -1.
    std::uint32_t color = m_color < 0 ? CColorPicker::kAutomatic : std::uint32_t(m_color);
    DDX_ColorPicker(pDX, m_picker, color);
    // Keeping the low 24 bits makes a chosen colour non-negative, so it cannot be mistaken for the
    // -1 of the automatic choice.
    m_color = color == CColorPicker::kAutomatic ? -1 : std::int32_t(color & 0xFFFFFF);
}

void skSingleLayoutChangeDialog::FillParts()
{
    auto* parts = GetDlgItemAs<QTreeWidget>(IDC_PARTS);
    if (!parts)
        return;
    QStringList headers;
    for (const PartColumn& column : kPartColumns)
        headers << LoadString(column.header);
    parts->setColumnCount(kColumns);
    parts->setHeaderLabels(headers);
    parts->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < kColumns; ++i)
        parts->setColumnWidth(i, kPartColumns[i].width);
    // The headers are already set, so without a pattern or a list the table appears empty but
    // complete.
    if (!m_layout || !m_list)
        return;
    m_list->ForEach([&](skPrimitive* object) {
        auto* part = dynamic_cast<skPart*>(object);
        // The list also holds deleted objects and parts of other groups; neither gets a row.
        if (!part || !m_list->IsLive(part) || part->m_group != m_layout->m_group)
            return;
        // A part without a master is left out, as most columns come from the master. The tree
        // takes ownership of each row added.
        if (const skPartMaster* master = part->GetMaster())
            parts->addTopLevelItem(new QTreeWidgetItem(partRow(*part, *master)));
    });
}

void skSingleLayoutChangeDialog::OnLeft(unsigned edit)
{
    // Copied before UpdateData overwrites the members, since the change is found as new value
    // minus old. The order is the one the index below relies on.
    const std::array<double, 6> before{m_spanX, m_spanY, m_gapLeft, m_gapTop, m_gapRight, m_gapBottom};
    if (!UpdateData(true))
        return;
    const auto show = [this](unsigned id, double value) {
        SetDlgItemText(id, platform::text::format(u"%.1lf", value));
    };
    switch (edit) {
    case IDC_SPAN_X:
    case IDC_SPAN_Y: {
        const bool x = edit == IDC_SPAN_X;
        // Half of the span's change goes to each of the two gaps, so the span less its gaps stays
        // the same: from 1000 to 1100, gaps of 50 and 50 become 100 and 100, leaving 900 as
        // before.
        const double d = (x ? m_spanX - before[0] : m_spanY - before[1]) / 2;
        if (d == 0.0)
            return;
        double& a = x ? m_gapLeft : m_gapTop;
        double& b = x ? m_gapRight : m_gapBottom;
        a += d;
        b += d;
        show(x ? IDC_GAP_LEFT : IDC_GAP_TOP, a);
        show(x ? IDC_GAP_RIGHT : IDC_GAP_BOTTOM, b);
        return;
    }
    default: {
        const bool x = edit == IDC_GAP_LEFT || edit == IDC_GAP_RIGHT;
        // The place of the edited gap in both arrays, after the two spans.
        const std::size_t index = edit == IDC_GAP_LEFT ? 2 : edit == IDC_GAP_TOP ? 3 : edit == IDC_GAP_RIGHT ? 4 : 5;
        const double now[] = {m_spanX, m_spanY, m_gapLeft, m_gapTop, m_gapRight, m_gapBottom};
        const double d = now[index] - before[index];
        // Leaving a field without changing it must not rewrite its partner.
        if (d == 0.0)
            return;
        double& span = x ? m_spanX : m_spanY;
        // A gap's change goes to the span in full and the opposite gap stays: a left gap going
        // from 50 to 80 takes a span of 1000 to 1030.
        span += d;
        show(x ? IDC_SPAN_X : IDC_SPAN_Y, span);
        return;
    }
    }
}
