// Fillers of the combo boxes that recur in the attribute dialogs. Each empties
// the box and adds its texts in order; most then widen the drop-down list to
// fit the widest text.
#pragma once

#include <QString>

#include <functional>

class QComboBox;

void FillHeightModeCombo(QComboBox* combo);
void FillCeilingHeightModeCombo(QComboBox* combo);
void FillBeamHeightModeCombo(QComboBox* combo);
void FillPlacementModeCombo(QComboBox* combo);
void FillLightTypeCombo(QComboBox* combo);
void FillHatchStyleCombo(QComboBox* combo);
// The dash styles by name: solid, dashed, dotted, dash-dot and dash-dot-dot (index 0 to 4).
void FillLineTypeCombo(QComboBox* combo);
void FillFloorNameDisplayCombo(QComboBox* combo);
// -180 to 180 degrees in steps of 15; 0.0 is selected.
void FillAngleCombo(QComboBox* combo);
// 1.5 to 30, with two decimals.
void FillRatioCombo(QComboBox* combo);
// The installed scalable font families, each once.
void FillFontCombo(QComboBox* combo);
// The application's text history up to its first empty entry.
void FillStringHistoryCombo(QComboBox* combo);

// Widens the drop-down list to its widest text (only for a box with a parent).
void FitComboDropWidth(QComboBox* combo);

// Where the text history comes from: entry n of the application's 20 (the
// application installs it at start-up; tests install their own). Empty
// restores none.
namespace StringHistory {
constexpr int kEntries = 20;
void SetSource(std::function<QString(int)> source);
QString Entry(int n);
// Puts a text at the head of the history, through what the application installs with SetAdder.
void SetAdder(std::function<void(const QString&)> adder);
void Add(const QString& text);
} // namespace StringHistory
