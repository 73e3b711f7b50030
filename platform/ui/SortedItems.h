#pragma once
// The sort style of combo boxes and list boxes: every text added takes its place in alphabetical
// order, compared without case, after the equal texts already there. Texts are placed when they
// are added; insertion at a chosen position cannot be told from adding, so a sorted box sorts
// those too.

class QComboBox;
class QListWidget;

namespace platform::ui {

void keepSorted(QComboBox* combo);
void keepSorted(QListWidget* list);

}  // namespace platform::ui
