/*
 * Shows colours as rows drawn by a delegate, with the data in a vector beside the list items: row
 * n belongs to entry n, and AddEntry and DeleteEntries change both sides together to keep it so.
 * The delegate asks the list for RowPicture and RowText by row number and ignores the item's own
 * text. MakeColorEntry reads and scales a picture once, when the entry is made, so that painting
 * just cuts a piece out of it.
 */
#include "Wizerd/Carvelle/ColorListCtrl.h"

#include "Wizerd/Carvelle/CabinetScene.h"
#include "Wizerd/Carvelle/DibFile.h"

#include <QFile>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace carvelle {

namespace {

constexpr int kPictureColumn = 36;
constexpr int kColorFileBox = 64;
constexpr int kTextureBox = 36;

class ColorRowDelegate : public QStyledItemDelegate
{
public:
    explicit ColorRowDelegate(CColorListCtrl &list) : QStyledItemDelegate(&list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {m_list.viewport()->width(), CColorListCtrl::kRowHeight};
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        // A selected row in a list without the focus takes the disabled text colour as its
        // background, which tells it from the highlight of a focused list.
        const QColor back = selected ? (m_list.hasFocus() ? palette.color(QPalette::Highlight)
                                                          : palette.color(QPalette::Disabled, QPalette::Text))
                                     : palette.color(QPalette::Base);
        painter->fillRect(option.rect, back);
        const QRect pictureCell(option.rect.left(), option.rect.top(), kPictureColumn, option.rect.height());
        painter->setPen(palette.color(QPalette::WindowText));
        // In a cell starting at 0 the one-pixel frame covers pixels 1 to 34, because drawRect
        // paints one pixel more than the rectangle's width. The 32-pixel picture starts at 2 and
        // ends at 33, just inside it.
        painter->drawRect(pictureCell.adjusted(1, 1, -2, -2));
        painter->drawImage(pictureCell.adjusted(2, 2, -2, -2).topLeft(), m_list.RowPicture(index.row()));
        painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
        const QRect textCell(option.rect.left() + kPictureColumn + 2, option.rect.top(),
                             option.rect.width() - kPictureColumn - 2, option.rect.height());
        painter->drawText(textCell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_list.RowText(index.row()));
    }

private:
    CColorListCtrl &m_list;
};

} // namespace

CColorListCtrl::CColorListCtrl(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new ColorRowDelegate(*this));
}

CColorListCtrl::~CColorListCtrl()
{
    // The owner page may already be gone: its reaction to the selection must not run for the
    // list's own teardown.
    const QSignalBlocker quiet(this);
    DeleteEntries();
}

void CColorListCtrl::AddEntry(std::unique_ptr<ColorListEntry> entry)
{
    // Constructing the item with the list as parent appends it, so the entry must go to the end of
    // the vector as well. The name is read before the entry is moved away.
    auto *item = new QListWidgetItem(entry->name, this);
    item->setSizeHint(QSize(0, kRowHeight));
    m_entries.push_back(std::move(entry));
}

ColorListEntry *CColorListCtrl::Entry(int row) const
{
    // Gives null for -1 and for rows past the end. The list keeps ownership, so the pointer is
    // good until DeleteEntries or the list's destruction.
    return row >= 0 && std::size_t(row) < m_entries.size() ? m_entries[std::size_t(row)].get() : nullptr;
}

ColorListEntry *CColorListCtrl::SelectedEntry() const
{
    const QList<QListWidgetItem *> items = selectedItems();
    return items.isEmpty() ? nullptr : Entry(row(items.first()));
}

void CColorListCtrl::SelectByName(const QString &name)
{
    // The first of several equal names wins; an unknown name leaves the selection as it is.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->name == name) {
            setCurrentRow(int(i));
            scrollToItem(item(int(i)));
            return;
        }
}

void CColorListCtrl::DeleteEntries()
{
    // The rows go first: clearing them can signal a selection change, and code reacting to it can
    // still look up entries.
    clear();
    m_entries.clear();
}

QImage CColorListCtrl::RowPicture(int row) const
{
    const ColorListEntry *entry = Entry(row);
    if (!entry || entry->picture.isNull())
        return {};
    // The side is 32, the column less two pixels at each edge. A 64 x 64 colour picture is cut
    // from (14, 14), while a 72 x 36 texture shows its left 32 columns and top 32 rows.
    const int side = kPictureColumn - 4;
    // A colour file's picture is shown from its middle, a texture from its corner.
    const QPoint from = entry->texture ? QPoint(0, 0)
                                       : QPoint((entry->picture.width() - kPictureColumn) / 2,
                                                (entry->picture.height() - kPictureColumn) / 2);
    return entry->picture.copy(QRect(from, QSize(side, side)));
}

QString CColorListCtrl::RowText(int row) const
{
    const ColorListEntry *entry = Entry(row);
    if (!entry)
        return {};
    // Uses the width of the delegate's text cell: a viewport of 200 pixels leaves 162 for the
    // name.
    return ElideColorName(entry->name, fontMetrics(), viewport()->width() - kPictureColumn - 2);
}

QString ElideColorName(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    QString shortened = text;
    // The dots are measured together with the text on every round. If even they are too wide, the
    // loop runs the text empty and the dots are returned alone.
    while (!shortened.isEmpty() && metrics.horizontalAdvance(shortened + dots) > width) {
        shortened.chop(1);
        // Never half of a character that takes two code units.
        if (!shortened.isEmpty() && shortened.back().isHighSurrogate())
            shortened.chop(1);
    }
    return shortened + dots;
}

std::unique_ptr<ColorListEntry> MakeColorEntry(const QString &name, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto entry = std::make_unique<ColorListEntry>();
    entry->name = name;
    entry->filePath = path;
    // Has to be known before scaling, since it selects the box.
    entry->texture = IsColorMaterialFile(path) ? 0 : 1;
    const int box = entry->texture ? kTextureBox : kColorFileBox;
    const QByteArray dib = ReadDibFile(file);
    // A file that opens but holds no readable bitmap still gives an entry, with a null picture;
    // its row shows an empty frame and the name.
    entry->picture = CreateFittedBitmap(dib, box, box);
    return entry;
}

} // namespace carvelle
