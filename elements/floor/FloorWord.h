// The application's own word for "floor" (the FloorDispString setting) put in
// place of "床" in the texts of the floor dialogs.
#pragma once

#include <QString>

class QWidget;

// The application's word, empty when it has none.
QString FloorDispString();
// With a word that is not empty, every "床" in the window's caption becomes
// the word; with an empty one nothing changes.
void ReplaceFloorWordInTitle(QWidget* window, const QString& word);
// The same for a control's text (a label, a box or a group box).
void ReplaceFloorWordInControl(QWidget* control, const QString& word);
