// Two owner-drawn push buttons of the dialogs and palettes: a swatch of a
// colour-table entry (a colour or a texture picture) and a folder picture.
// The face is composed off-screen and drawn in one piece, so a redraw does
// not flicker.
#pragma once

#include <QPalette>
#include <QPushButton>
#include <QRect>

#include <cstdint>

class QPainter;

// What the button hands its drawing function.
struct OwnerDrawItem
{
    QPainter* painter = nullptr;
    QRect rect;             // the item, in the painter's coordinates
    bool selected = false;  // pressed
    bool focus = false;
    bool disabled = false;
    QPalette palette;       // button face, shadow and highlight colours
};

// Numbers of the folder picture and its mask (black marks the picture).
constexpr unsigned IDB_FOLDER = 617;
constexpr unsigned IDB_FOLDER_MASK = 618;

// A negative index shows "no colour" (white, crossed); an index at or above the
// table's size shows entry 0.
void DrawColorSwatchButton(const OwnerDrawItem& item, std::int32_t colorIndex);
void DrawFolderButton(const OwnerDrawItem& item);

// A push button showing a colour-table entry.
class ColorSwatchButton : public QPushButton
{
public:
    explicit ColorSwatchButton(QWidget* parent = nullptr) : QPushButton(parent) {}
    void SetColorIndex(std::int32_t index);
    std::int32_t GetColorIndex() const { return m_colorIndex; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t m_colorIndex = -1;
};

// A push button showing the folder picture, greyed while disabled.
class FolderButton : public QPushButton
{
public:
    explicit FolderButton(QWidget* parent = nullptr) : QPushButton(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
