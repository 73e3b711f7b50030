#pragma once
// The parts list of the arrange page: picture tiles laid out in rows inside a
// rectangle of the owner window, drawn once into an off-screen picture that
// painting and scrolling only copy.

#include <QImage>
#include <QRect>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QPainter;

namespace carvelle {

class CListedItem
{
public:
    virtual ~CListedItem() = default;
    // The tile's body, into the off-screen picture.
    virtual void DrawBody(QPainter &painter, int left, int top);
    // What is drawn over the copied picture on screen: the selection frame.
    virtual void DrawOverlay(QPainter &painter, int left, int top);

    int width = 100;
    int height = 100;
    std::map<int, QString> paths; // 0 the part model file, 1 its data file
    int state = 0;                // 0 normal, 1 selected
};

class CListedM3DItem : public CListedItem
{
public:
    void DrawBody(QPainter &painter, int left, int top) override;

    QString picturePath;
    std::map<int, QString> captions; // by line number
    int captionFontHeight = 12;
};

class CItemList
{
public:
    virtual ~CItemList();

    // The content's size by the layout rule; empty for an empty list.
    QSize Measure() const;
    // Draws every tile once into the off-screen picture.
    void Render();
    // Copies the off-screen picture into the list rectangle, shifted by the
    // scroll offsets, and draws the selection over it.
    void Paint(QPainter &painter) const;
    // Selects the tile under the point (owner coordinates), or none.
    void Select(int x, int y);
    // Sets the offsets (0 or negative), kept so that the content never leaves a gap.
    void ScrollTo(int x, int y);
    void Clear();

    void AddItem(std::unique_ptr<CListedItem> item) { m_items.push_back(std::move(item)); }
    const std::vector<std::unique_ptr<CListedItem>> &items() const { return m_items; }
    CListedItem *selected() const { return m_selected; }
    const QImage &offscreen() const { return m_offscreen; }
    // The tile's rectangle relative to the content origin.
    QRect ItemRect(std::size_t index) const;

    QRect listRect{0, 0, 100, 100};
    int itemsPerRow = 1;
    int offsetX = 0;
    int offsetY = 0;
    int gapX = 0;
    int gapY = 0;

private:
    std::vector<QRect> Layout() const;

    QImage m_offscreen;
    std::vector<std::unique_ptr<CListedItem>> m_items;
    CListedItem *m_selected = nullptr;
};

} // namespace carvelle
