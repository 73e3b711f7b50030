// The drop-down of a colour button: 40 named colours in 8 columns, an
// automatic button on top and a more-colours button below (each only when its
// text is given). Highlighting an item reports its colour; Enter, Space or a
// click inside accepts, Escape or a click outside cancels. The popup deletes
// itself when it ends.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class CColorPopup : public QWidget
{
public:
    static constexpr int kColorCount = 40;
    static constexpr int kColumns = 8;
    static constexpr int kRows = (kColorCount + kColumns - 1) / kColumns;
    // Items besides the cells 0 to 39.
    static constexpr int kAutomaticItem = -3;
    static constexpr int kMoreItem = -2;
    static constexpr int kNoItem = -1;
    static constexpr std::uint32_t kAutomatic = 0xFF000000;

    struct NamedColor
    {
        const char* name;
        std::uint32_t rgb; // red in the low byte
    };
    static const NamedColor kColors[kColorCount];

    // What the popup tells its owner.
    struct Sink
    {
        std::function<void(std::uint32_t)> highlighted;
        std::function<void(std::uint32_t)> accepted;
        std::function<void(std::uint32_t)> cancelled;
    };
    // The system colour dialog of the more-colours button: the chosen colour, or nothing on Cancel.
    using MoreColors = std::function<std::optional<std::uint32_t>(std::uint32_t initial, QWidget* owner)>;

    CColorPopup(std::uint32_t initial, QWidget* owner, Sink sink, const QString& automaticText,
                const QString& moreText, QPoint at);

    int Chosen() const { return m_chosen; }
    int Highlighted() const { return m_highlighted; }
    std::uint32_t CurrentColor() const { return m_current; }
    // The item's rectangle in the popup; empty for an item that is not there.
    QRect ItemRect(int item) const;
    // The item a key moves the highlight to from an item; kNoItem for keys that do not move it.
    static int KeyMove(int from, int key, bool hasAutomatic, bool hasMore);
    // Replaces the system colour dialog (tests); an empty function restores it.
    static void SetMoreColors(MoreColors chooser);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Layout(QPoint at);
    int ItemAt(QPoint point) const;
    void Highlight(int item);
    void Accept();
    void Cancel();
    void DrawItemFrame(QPainter& painter, int item, const QRect& rect) const;

    QWidget* m_owner;
    Sink m_sink;
    QString m_automaticText;
    QString m_moreText;
    std::uint32_t m_initial;
    std::uint32_t m_current;
    int m_chosen = kNoItem;
    int m_highlighted = kNoItem;
    int m_margin = 2;
    int m_cell = 18;
    QRect m_automaticRect;
    QRect m_moreRect;
    int m_gridTop = 0;
    bool m_ended = false;
};
