/*
 * Fills combo boxes with fixed choices from string resources, with angles, ratios and font names,
 * or with the string history. Each filler clears the combo first, so it can be called again, and
 * ends with FitComboDropWidth, which widens the drop-down to the longest text. The history comes
 * through two replaceable functions, which must be set before it can be read or added to.
 */
#include "uikit/ComboFillers.h"

#include "platform/text/NumberFormat.h"
#include "platform/ui/Strings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>

#include <initializer_list>

using platform::ui::LoadString;

namespace {

constexpr unsigned IDS_ANGLE_ITEM = 36302; // "%.1lf度"
constexpr int kDropMargin = 6;

// An item's index is the place of its id in the list, so reordering the ids changes what a given
// index selects.
void fill(QComboBox* combo, std::initializer_list<unsigned> stringIds)
{
    combo->clear();
    for (unsigned id : stringIds)
        combo->addItem(LoadString(id));
    FitComboDropWidth(combo);
}

// Holds the reader of the history for the whole program; it is empty until SetSource is called.
std::function<QString(int)>& historySource()
{
    static std::function<QString(int)> source;
    return source;
}

std::function<void(const QString&)>& historyAdder()
{
    static std::function<void(const QString&)> adder;
    return adder;
}

} // namespace

void FillHeightModeCombo(QComboBox* combo)
{
    fill(combo, {38307, 38308});
}

void FillCeilingHeightModeCombo(QComboBox* combo)
{
    fill(combo, {38361, 38362});
}

void FillBeamHeightModeCombo(QComboBox* combo)
{
    fill(combo, {38493, 38494});
}

void FillPlacementModeCombo(QComboBox* combo)
{
    fill(combo, {38126, 38127, 38128, 38129, 38130});
}

void FillLightTypeCombo(QComboBox* combo)
{
    fill(combo, {38066, 38067, 38068});
}

void FillHatchStyleCombo(QComboBox* combo)
{
    fill(combo, {33368, 35100, 35101, 35102, 35103, 35104, 35105, 35106});
}

void FillLineTypeCombo(QComboBox* combo)
{
    fill(combo, {35000, 35001, 35002, 35003, 35004});
}

void FillFloorNameDisplayCombo(QComboBox* combo)
{
    fill(combo, {39000, 39001, 39002});
}

void FillAngleCombo(QComboBox* combo)
{
    combo->clear();
    const QString format = LoadString(IDS_ANGLE_ITEM);
    // Gives 25 items. The angle of an index is -180 + 15 * index.
    for (int angle = -180; angle <= 180; angle += 15)
        combo->addItem(platform::text::format(format, double(angle)));
    FitComboDropWidth(combo);
    // Index 12 is -180 + 12 * 15 = 0 degrees, so the step and the start above must change together
    // with it.
    combo->setCurrentIndex(12);
}

void FillRatioCombo(QComboBox* combo)
{
    combo->clear();
    // Two decimals are shown, so 1.5 reads "1.50".
    for (double ratio : {1.5, 2.0, 2.5, 3.0, 5.0, 7.0, 10.0, 15.0, 20.0, 30.0})
        combo->addItem(platform::text::format(u"%.2lf", ratio));
    FitComboDropWidth(combo);
}

void FillFontCombo(QComboBox* combo)
{
    combo->clear();
    for (const QString& family : QFontDatabase::families()) {
        // Takes scalable families only, and each name once; names that differ in case count as
        // different.
        if (QFontDatabase::isSmoothlyScalable(family) && combo->findText(family, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            combo->addItem(family);
    }
    FitComboDropWidth(combo);
}

void FillStringHistoryCombo(QComboBox* combo)
{
    combo->clear();
    for (int n = 0; n < StringHistory::kEntries; ++n) {
        const QString entry = StringHistory::Entry(n);
        // The first empty entry ends the history, so without a source the list stays empty.
        if (entry.isEmpty())
            break;
        combo->addItem(entry);
    }
    FitComboDropWidth(combo);
}

// Measures in the parent's font and starts from the combo's present width, so that width should be
// settled first. In a combo 100 wide, a text of 120 gives 126, while one of 94 or less changes
// nothing. A combo without a parent is left alone.
void FitComboDropWidth(QComboBox* combo)
{
    QWidget* parent = combo->parentWidget();
    if (!parent)
        return;
    const QFontMetrics metrics(parent->font());
    int width = combo->width();
    bool grew = false;
    for (int i = 0; i < combo->count(); ++i) {
        const int extent = metrics.horizontalAdvance(combo->itemText(i));
        if (extent > width - kDropMargin) {
            width = extent + kDropMargin;
            grew = true;
        }
    }
    // A list longer than the drop-down shows gets a scroll bar beside the texts.
    if (grew && combo->count() > combo->maxVisibleItems())
        width += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    // Only the list gets wider; the combo keeps its size.
    combo->view()->setMinimumWidth(width);
}

namespace StringHistory {

void SetSource(std::function<QString(int)> source)
{
    historySource() = std::move(source);
}

// A null string when no source is set, which the filler reads as the end of the history.
QString Entry(int n)
{
    const auto& source = historySource();
    return source ? source(n) : QString();
}

void SetAdder(std::function<void(const QString&)> adder) { historyAdder() = std::move(adder); }

// Does nothing until an adder is set.
void Add(const QString& text)
{
    if (historyAdder())
        historyAdder()(text);
}

} // namespace StringHistory
