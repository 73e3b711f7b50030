#pragma once
// The colour list of the colour page: one row per colour with its small picture
// and its name, cut with "..." when it does not fit.

#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QString>

namespace carvelle {

struct ColorListEntry
{
    QString name;
    QImage picture; // null when the file is not a bitmap picture
    QString filePath;
    int texture = 1; // 0 for a .cwc colour-material file
};

class CColorListCtrl : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;

    explicit CColorListCtrl(QWidget *parent = nullptr);
    ~CColorListCtrl() override;

    void AddEntry(std::unique_ptr<ColorListEntry> entry);
    ColorListEntry *SelectedEntry() const;
    ColorListEntry *Entry(int row) const;
    void SelectByName(const QString &name);
    void DeleteEntries();

    // A row's picture (36 x 36) and its name cut to the cell as the row shows them.
    QImage RowPicture(int row) const;
    QString RowText(int row) const;

private:
    std::vector<std::unique_ptr<ColorListEntry>> m_entries;
};

// The text shortened character by character until it and "..." fit `width`.
QString ElideColorName(const QString &text, const QFontMetrics &metrics, int width);

// The entry of a colour file: its picture fitted into 64 x 64 (a .cwc file) or
// 36 x 36 (a texture); null when the file cannot be opened.
std::unique_ptr<ColorListEntry> MakeColorEntry(const QString &name, const QString &path);

} // namespace carvelle
