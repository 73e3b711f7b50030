// The line-style and line-end lists of the attribute dialogs and palettes.
// Every entry is drawn as a sample through the plan's own line painter, so a
// sample is the line the plan draws.
//
// CLineStyleCB lists "なし" and the five dash styles of each width class; an
// entry's item data is (width class << 8) | style. Mode 1 leaves "なし" out.
// CLineEndCB lists the seven line-end marks; an entry's item data is its id.
#pragma once

#include "platform/ui/ComboBox.h"

#include <cstdint>
#include <vector>

class CDataExchange;
class CDialog;
class QPainter;
class QRect;

struct LineStyleEntry
{
    int style;      // 0 solid ... 4 dash-dot-dot, 5 none
    int widthClass;
    unsigned name;  // string number
};

// The 51 entries in list order: "なし", then the width classes 0, 2, 3, 4, 5,
// 6, 8, 12, 16 and 20 with the styles 0 to 4 each.
const std::vector<LineStyleEntry>& LineStyleTable();

class CLineStyleCB : public platform::ui::ComboBox
{
public:
    static constexpr int kNoneStyle = 5;
    static constexpr int kNoNoneMode = 1;

    explicit CLineStyleCB(QWidget* parent = nullptr, int mode = 0);

    // 0 with nothing selected (the outputs untouched); else 1 with the entry's values.
    int GetStyle(int& style, int& widthClass) const;
    // -1 in either selects nothing; a pair not in the list selects the first entry.
    void SetStyle(int style, int widthClass);
    // The entry selected when the list last dropped down (framed while the user browses).
    int RememberedIndex() const { return m_remembered; }

    // A style and width class drawn as a sample line across the rectangle.
    static void DrawSample(QPainter& painter, const QRect& rect, int style, int widthClass);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_mode;
    int m_remembered = -1;
};

class CLineEndCB : public platform::ui::ComboBox
{
public:
    static constexpr int kEndCount = 7;

    explicit CLineEndCB(QWidget* parent = nullptr);

    // 0 with nothing selected (the output untouched); else 1 with the entry's id.
    int GetEndStyle(int& id) const;
    // An id not in the list selects the first entry.
    void SetEndStyle(int id);

    // A line with the mark of an end id at its left end.
    static void DrawSample(QPainter& painter, const QRect& rect, int id);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Puts the lists in place of the dialog's template combo boxes; null when the template has none.
CLineStyleCB* InstallLineStyleCombo(CDialog& dialog, unsigned id, int mode = 0);
CLineEndCB* InstallLineEndCombo(CDialog& dialog, unsigned id);
// The list's style and width class to or from the members; nothing without a list. A list with
// nothing selected leaves the members as they were.
void DDX_LineStyle(CDataExchange* pDX, CLineStyleCB* combo, int& style, int& widthClass);
void DDX_LineEnd(CDataExchange* pDX, CLineEndCB* combo, int& id);
