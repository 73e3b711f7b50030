// The scrolling grid of small pictures with a title under (or over) each that the thumbnail
// palettes show: part thumbnails of a catalogue folder, door and window models, island patterns.
// Items are added without reading their files; each picture is read (once, on a worker, through
// the thumbnail cache) when the grid first paints after the item was added. The grid knows
// nothing of what the pictures stand for: it tells its owner what happens through `notify`
// codes, delivered after the grid's own processing (queued).
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <vector>

class CTitledPicsWnd : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Notification codes.
    enum Code {
        SelectionChanged = 1,
        DoubleClicked = 2,
        LeftPressed = 3,
        RightPressed = 4,
        LeftDragBegun = 5,
        RightDragBegun = 6,
        LeftReleased = 7,
        RightReleased = 8,
        DownloadStored = 9,
        RightPressedWhileLeft = 10,
        Activity = 11,
    };
    static constexpr int kTitleFontHeight = 12;
    static constexpr int kTitleLines = 3;         // lines of a title under its picture
    static constexpr int kTitleModeOffset = 14;  // title mode 1 draws the picture this far down

    explicit CTitledPicsWnd(QWidget* parent = nullptr);
    ~CTitledPicsWnd() override;

    // Builds the title font, takes the rectangle and the control id; the first paint is pending.
    bool Create(const QRect& rect, QWidget* parent, int controlId);

    int AddItem(const QString& title, unsigned value, const QString& picturePath, const QImage* picture);
    void InsertItem(const QString& title, unsigned value, const QString& picturePath, int index);
    // Empties the items; the selection index stays (owners clear it first).
    void RemoveAll();
    void SetSelection(int index);
    void EnsureVisible(int index);
    // Throws std::invalid_argument for an index outside the items.
    QString GetItemTitle(int index) const;
    QString GetPicturePath(int index) const;
    QString GetSecondText(int index) const;
    bool IsItemLoaded(int index) const;
    QImage GetItemPicture(int index) const;
    // The item's picture rectangle in scroll coordinates.
    QRect GetItemRect(int index) const;
    int GetSelection() const { return m_selection; }
    int GetCount() const { return int(m_titles.size()); }
    int GetColumns() const { return int(m_columns); }
    // The cell size of the current layout (the owner's, or the one computed from the pictures).
    QSize GetCellSize() const { return m_cell; }
    const QFont& GetTitleFont() const { return m_font; }
    // The item under a viewport point, -1 for none.
    int HitTest(QPoint point) const;
    void NotifyParent(int code);
    // Recomputes the layout from the pictures (computed layout only) and the scroll sizes.
    void RecalcLayout();

    // A title wider than `width` in lines of at most that width ("\r\n" between them), broken
    // at blanks and where one kind of script meets another (平机 / W1200×D700), never inside a
    // word unless the word alone is wider than a line, and then outside its numbers and sizes
    // (KF-D0820L- / W1000×D700) unless one of them alone is wider; at most kTitleLines lines,
    // the last one ending with an ellipsis when the title runs on. A title that fits is returned as it is.
    static QString BreakTitle(const QString& title, const QFontMetrics& metrics, int width);
    // The width of the widest run of a title that is never broken: a number or a size such as
    // W1000×D700 (0 for none). Titles are laid out at least this wide.
    static int UnbreakableWidth(const QString& title, const QFontMetrics& metrics);
    // Fetches the dropped link into the extraction folder and tells the owner (code 9) when a
    // part arrived there.
    void DownloadDroppedUrl();
    const QString& GetDroppedUrl() const { return m_droppedUrl; }

    // Public settings (set before Create or right after, as the owners do).
    int m_titleMode = 0;
    bool m_firstPaintPending = true;
    bool m_acceptsDrops = false;
    bool m_relayoutOnSize = true;
    bool m_stretch = false;
    bool m_ownsPictures = false;
    int m_stretchMargin = 6;
    int m_cellWidth = -1, m_cellHeight = -1;
    int m_pictureWidth = 64, m_pictureHeight = 40;
    // Titles from the files' properties; the size text format of title mode 1 (empty: none).
    bool m_readTitles = true;
    QString m_sizeFormat;

signals:
    void notify(int code);
    // After the first paint since creation or a refill: the palette repaints itself once.
    void firstPainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Right presses: which item, and whether a miss still tracks (the island pattern grid).
    virtual int HitTestRight(QPoint point) const { return HitTest(point); }
    virtual bool TracksRightMiss() const { return false; }

private:
    void OnThumbnailReady(const QString& path);
    void UpdateScrollSizes();
    QSize ItemPictureSize(int index) const;
    QPoint ScrollOffset() const;
    void RequestPicture(int index, bool visible);
    bool TakeCachedPicture(int index);
    void UpdateItemArea(int index);
    // The width of a title under its picture: the picture's, or the widest number's.
    int TitleWidth(const QRect& picture) const { return std::max(picture.width(), m_titleWidth); }
    // The dropped link when the grid takes drops and the data hold a part link; else empty.
    QString DropUrl(const class QMimeData* data) const;

    QFont m_font;
    unsigned m_columns = 1;
    QSize m_cell{0, 0};
    int m_titleWidth = 0; // the widest unbreakable run of the titles, as far as the grid is wide
    bool m_layoutDone = false;
    bool m_leftTracking = false, m_rightTracking = false;
    QPoint m_leftPoint, m_rightPoint;
    int m_selection = -1;
    QString m_droppedUrl;
    int m_controlId = 0;

    std::vector<unsigned> m_kinds;
    std::vector<unsigned char> m_loaded;
    std::vector<QString> m_paths;
    std::vector<QString> m_titles;
    std::vector<QString> m_secondTexts;
    std::vector<QImage> m_pictures;
    std::vector<unsigned> m_values;
};

// The island pattern palette's grid: a right press is hit-tested by whole cells, posts no
// activity and is tracked even when it hits nothing.
class CTitledPicsWndLayout : public CTitledPicsWnd
{
    Q_OBJECT
public:
    using CTitledPicsWnd::CTitledPicsWnd;

protected:
    int HitTestRight(QPoint point) const override;
    bool TracksRightMiss() const override { return true; }
};
