/*
 * Shows a list of pictures with names, in which each row owns its record. AddItem moves a record
 * into a row, and the delegate fetches it back by row number at each paint. DeleteAllItemData
 * frees the records but keeps the rows, so code that reads a record must expect null. The name
 * column follows the list's width only after InitColumns has been called.
 */
#include "uikit/ColorListCtrl.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// A row and the record it owns.
class ColorListRow : public QTreeWidgetItem
{
public:
    explicit ColorListRow(std::unique_ptr<ColorListItem> record) : m_record(std::move(record))
    {
        // Read through m_record, because the parameter is empty after the move. The record must
        // not be null; AddItem sees to that.
        setText(1, m_record->name);
    }
    ColorListItem* Record() const { return m_record.get(); }
    void FreeRecord() { m_record.reset(); }

private:
    std::unique_ptr<ColorListItem> m_record;
};

class ColorListDelegate : public QStyledItemDelegate
{
public:
    ColorListDelegate(CColorListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& colours = option.palette;
        QColor text = colours.color(QPalette::Text);
        if (selected) {
            // The selection is drawn in a duller colour while the list lacks the focus.
            painter->fillRect(option.rect, m_list->hasFocus() ? colours.highlight() : colours.mid());
            text = colours.color(QPalette::HighlightedText);
        } else {
            painter->fillRect(option.rect, colours.base());
        }
        const QRect cell = option.rect;
        if (index.column() == 0) {
            painter->setPen(text);
            // drawRect's outline reaches one pixel beyond the rectangle's width and height, so -2
            // leaves a margin of one pixel all round: in a cell 40 wide the frame runs from x = 1
            // to x = 38.
            painter->drawRect(cell.adjusted(1, 1, -2, -2));
            const ColorListItem* record = m_list->ItemAt(index.row());
            if (record && !record->picture.isNull()) {
                const QRect target = cell.adjusted(2, 2, -2, -2);
                const QImage& picture = record->picture;
                // Placement 0 shows the middle of the picture: one that is 20 pixels wider than
                // kSide is read from x = 10. Other placements start at its top left corner.
                const QPoint origin = record->placement == 0
                                          ? QPoint((picture.width() - kSide) / 2, (picture.height() - kSide) / 2)
                                          : QPoint(0, 0);
                // The source part has the size of the target, so a large picture is cropped rather
                // than scaled.
                painter->drawImage(target.topLeft(), picture, QRect(origin, target.size()));
            }
            return;
        }
        painter->setPen(text);
        const QRect area = cell.adjusted(2, 0, 0, 0);
        const QString shown = CColorListCtrl::CutToWidth(index.data().toString(), option.fontMetrics, area.width());
        const int align = index.data(Qt::TextAlignmentRole).isValid() ? index.data(Qt::TextAlignmentRole).toInt()
                                                                       : int(Qt::AlignLeft);
        painter->drawText(area, (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The fixed height suits the uniform row heights set by the list; only the width comes
        // from the base class.
        return {QStyledItemDelegate::sizeHint(option, index).width(), CColorListCtrl::kRowHeight};
    }

private:
    static constexpr int kSide = CColorListCtrl::kPictureColumnWidth;
    CColorListCtrl* m_list;
};

// The cast relies on AddItem being the way rows get in; a plain QTreeWidgetItem added to the list
// would break it.
ColorListRow* RowOf(QTreeWidgetItem* item)
{
    return static_cast<ColorListRow*>(item);
}

} // namespace

CColorListCtrl::CColorListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    header()->hide();
    setItemDelegate(new ColorListDelegate(this));
}

void CColorListCtrl::InitColumns()
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnWidth(0, kPictureColumnWidth);
    m_columnsSet = true;
    FitNameColumn();
}

void CColorListCtrl::FitNameColumn()
{
    // The scroll bar's width is set aside even while the bar is hidden, so its appearance does not
    // cover names. A viewport narrower than the deductions gives 0, not a negative width.
    setColumnWidth(1, std::max(0, viewport()->width() - verticalScrollBar()->sizeHint().width() - 40));
}

void CColorListCtrl::resizeEvent(QResizeEvent* event)
{
    // A list that was not shown yet learns its viewport's width only now.
    QTreeWidget::resizeEvent(event);
    if (m_columnsSet)
        FitNameColumn();
}

void CColorListCtrl::AddItem(std::unique_ptr<ColorListItem> record)
{
    if (record)
        addTopLevelItem(new ColorListRow(std::move(record)));
}

ColorListItem* CColorListCtrl::ItemAt(int row) const
{
    QTreeWidgetItem* item = topLevelItem(row);
    return item ? RowOf(item)->Record() : nullptr;
}

ColorListItem* CColorListCtrl::GetSelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // Null means either that no row is selected or that the row's record has been freed.
    return selected.isEmpty() ? nullptr : RowOf(selected.front())->Record();
}

void CColorListCtrl::SelectByName(const QString& name)
{
    // Cleared first, so an unknown name leaves nothing selected. Among equal names the first row
    // wins.
    clearSelection();
    setCurrentItem(nullptr);
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const ColorListItem* record = ItemAt(row);
        if (!record || record->name != name)
            continue;
        QTreeWidgetItem* item = topLevelItem(row);
        setCurrentItem(item);
        item->setSelected(true);
        scrollToItem(item, QAbstractItemView::EnsureVisible);
        return;
    }
}

void CColorListCtrl::DeleteAllItemData()
{
    // The rows and their texts stay; a second call does no harm, as resetting an empty pointer
    // does nothing.
    for (int row = 0; row < topLevelItemCount(); ++row)
        RowOf(topLevelItem(row))->FreeRecord();
}

QString CColorListCtrl::CutToWidth(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    QString cut = text;
    // The text may be cut away entirely, leaving just the dots, even where these are wider than
    // the column.
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut + dots) > width)
        cut.chop(1);
    return cut + dots;
}
