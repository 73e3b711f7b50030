/*
 * Shows contents sets as rows of a flat tree widget, with a delegate that paints the cells. Each
 * row keeps a borrowed pointer to its set in the user data of column 0, and selection and dragging
 * work back from the rows to the sets through it. A drag packs the selected sets together with the
 * tokens of the list and its dialog, and reports back through onRowsMoved when it ended as a move.
 */
#include "document/contents/CContentsListCtrl.h"

#include "document/contents/CContentsDataSet.h"
#include "document/contents/ContentsDragData.h"

#include <QDrag>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

const QColor kLinkColor(0, 0, 127);

// Draws a row's cells as the list wants them: the whole cell filled with the row's background,
// the text on one line, vertically centred and shortened to the cell, link cells underlined.
class ContentsCellDelegate : public QStyledItemDelegate
{
public:
    explicit ContentsCellDelegate(CContentsListCtrl& list) : QStyledItemDelegate(&list), m_list(list) {}

    // Replaces the base painting entirely, so nothing but background and text appears in a cell.
    // The painter is shared between cells, hence the save and restore around the changes.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = m_list.palette();
        QColor background = palette.color(QPalette::Base);
        QColor text = palette.color(QPalette::Text);
        if (selected) {
            // A list without the focus shows its selection greyed.
            background = m_list.hasFocus() ? palette.color(QPalette::Highlight)
                                           : palette.color(QPalette::Disabled, QPalette::Text);
            text = palette.color(QPalette::HighlightedText);
        }
        painter->save();
        painter->fillRect(option.rect, background);
        QFont font = option.font;
        // Comes after the selection colours, so a link cell keeps its blue text in a selected row
        // too.
        if (m_list.IsLinkColumn(index.column())) {
            font.setUnderline(true);
            text = kLinkColor;
        }
        painter->setFont(font);
        painter->setPen(text);
        QRect cell = option.rect;
        // Moving the left edge also narrows the cell: one 100 pixels wide leaves 98 for the text,
        // the width it is shortened to.
        cell.setLeft(cell.left() + 2);
        const int alignment = m_list.headerItem()->textAlignment(index.column()) & Qt::AlignHorizontal_Mask;
        const QString shown =
            CContentsListCtrl::ShortenText(index.data().toString(), QFontMetrics(font), cell.width());
        // Not clipped: a "..." wider than its cell reaches beyond it.
        painter->drawText(cell, Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip
                                    | (alignment ? alignment : int(Qt::AlignLeft)),
                          shown);
        painter->restore();
    }

private:
    CContentsListCtrl& m_list;
};

} // namespace

CContentsListCtrl::CContentsListCtrl(QWidget* parent)
    : QTreeWidget(parent), m_token(ContentsDragData::NewToken())
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows leave by drag; drops go to the dialog.
    setDragDropMode(QAbstractItemView::DragOnly);
    setDragEnabled(true);
    // The view does not take ownership of a delegate; the list, passed as its parent, deletes it.
    setItemDelegate(new ContentsCellDelegate(*this));
    header()->setStretchLastSection(false);
}

void CContentsListCtrl::SetLinkColumn(int column) { m_linkColumns.insert(column); }

// The item's constructor appends it to the list, which then owns it. The set is not owned or
// tracked, so the row must go, or no longer be used, once its set is deleted.
QTreeWidgetItem* CContentsListCtrl::AddRow(CContentsDataSet* set, const QStringList& cells)
{
    auto* item = new QTreeWidgetItem(this, cells);
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(set));
    return item;
}

// Null for no item and for a row without a stored set.
CContentsDataSet* CContentsListCtrl::SetOfRow(const QTreeWidgetItem* item)
{
    return item ? static_cast<CContentsDataSet*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

std::vector<CContentsDataSet*> CContentsListCtrl::SelectedSets() const
{
    std::vector<CContentsDataSet*> sets;
    // Walks the rows themselves because the order of Qt's selectedItems() is not that of the rows.
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected())
            if (CContentsDataSet* set = SetOfRow(topLevelItem(row)))
                sets.push_back(set);
    return sets;
}

QByteArray CContentsListCtrl::BuildDragData() const
{
    return ContentsDragData::Build(SelectedSets(), m_token, m_dialogToken);
}

// Say each letter takes 10 pixels, "..." takes 15 and the width is 60: "Storage" needs 70, the
// room is 45, so "Stor" (40) fits, "Stora" (50) does not, and "Stor..." is drawn.
QString CContentsListCtrl::ShortenText(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("...");
    const int room = width - metrics.horizontalAdvance(ellipsis);
    // The cut falls between whole characters (surrogate pairs and combining marks stay whole);
    // the widths grow with the prefix, so the longest one that fits is found by halving.
    std::vector<qsizetype> cuts{0};
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype next = boundaries.toNextBoundary(); next > 0; next = boundaries.toNextBoundary())
        cuts.push_back(next);
    // The search starts after the cut at 0, so there is always a cut before the result: with no
    // room, even a negative one, the text becomes just "...".
    const auto fits = std::partition_point(cuts.begin() + 1, cuts.end(), [&](qsizetype cut) {
        return metrics.horizontalAdvance(text.left(cut)) <= room;
    });
    const qsizetype keep = *(fits - 1);
    return text.left(keep) + ellipsis;
}

void CContentsListCtrl::startDrag(Qt::DropActions supportedActions)
{
    (void)supportedActions;
    if (SelectedSets().empty())
        return;
    auto* data = new QMimeData;
    data->setData(ContentsDragData::kFormat, BuildDragData());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // exec returns only when the drag has ended. As the base class's startDrag is not called, no
    // row is removed here; updating the list is left to onRowsMoved.
    if (drag->exec(Qt::MoveAction) == Qt::MoveAction && onRowsMoved)
        onRowsMoved();
}
