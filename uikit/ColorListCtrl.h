// The list of colour samples: a picture sample and a name on each 36-pixel row.
// Each row owns its ColorListItem, which goes with the row.
#pragma once

#include <QImage>
#include <QString>
#include <QTreeWidget>

#include <memory>

class QFontMetrics;

struct ColorListItem
{
    QString name;       // shown in the second column; the key of SelectByName
    QImage picture;     // the sample of the first column; null for none
    QString secondText; // free for the owner
    // 0: the picture is cut out around its centre; any other value: from its top-left corner.
    int placement = 0;
};

class CColorListCtrl : public QTreeWidget
{
public:
    static constexpr int kRowHeight = 36;
    static constexpr int kPictureColumnWidth = 36;

    explicit CColorListCtrl(QWidget* parent = nullptr);

    // Single selection, the picture column and the name column over the rest of the width.
    void InitColumns();
    // A row for the record, which the list owns from now on.
    void AddItem(std::unique_ptr<ColorListItem> record);
    // The record of the selected row (still the list's), or null.
    ColorListItem* GetSelectedItem() const;
    // The record of a row, or null.
    ColorListItem* ItemAt(int row) const;
    // Selects the first row whose record has exactly the name and scrolls it into view; nothing
    // selected when none has.
    void SelectByName(const QString& name);
    // Frees every row's record; the rows stay, without records.
    void DeleteAllItemData();

    // A text that fits the width: whole characters followed by "..." when it is too wide.
    static QString CutToWidth(const QString& text, const QFontMetrics& metrics, int width);

protected:
    // The name column follows the list's width once the columns are set up.
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitNameColumn();

    bool m_columnsSet = false;
};
