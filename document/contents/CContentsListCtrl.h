// The list of a part's storage-contents rows in its contents dialog: one column per definition,
// each row showing one set (the row's data; the manager owns the sets). It draws its cells
// itself, shortening a text too wide for its cell to the characters that fit before "...", and
// link columns in an underlined dark-blue font; the selected rows are dragged to another part's
// dialog as the payload of ContentsDragData.
#pragma once

#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class CContentsDataSet;
class QFontMetrics;

class CContentsListCtrl : public QTreeWidget
{
public:
    explicit CContentsListCtrl(QWidget* parent = nullptr);

    void SetLinkColumn(int column);
    bool IsLinkColumn(int column) const { return m_linkColumns.contains(column); }

    // Appends a row showing the set; answers the row.
    QTreeWidgetItem* AddRow(CContentsDataSet* set, const QStringList& cells);
    static CContentsDataSet* SetOfRow(const QTreeWidgetItem* item);
    // The selected rows' sets in row order.
    std::vector<CContentsDataSet*> SelectedSets() const;

    // The drag payload of the selected rows.
    QByteArray BuildDragData() const;
    // This list's token in the payload, and the one of the dialog it stands in.
    std::uint64_t Token() const { return m_token; }
    void SetDialogToken(std::uint64_t token) { m_dialogToken = token; }
    // Called when a drag of the selected rows ended in a move.
    std::function<void()> onRowsMoved;

    // The text drawn in a cell `width` pixels wide: the text itself when it fits, else the longest
    // prefix of whole characters that fits together with "...", then "...".
    static QString ShortenText(const QString& text, const QFontMetrics& metrics, int width);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    std::set<int> m_linkColumns;
    std::uint64_t m_token;
    std::uint64_t m_dialogToken = 0;
};
