// The group part file commands of the Edit menu: "グループ登録" stores the selection as a
// group part file (.q3p) with its preview, "グループ読込" brings one into the layout.
#pragma once

#include <QImage>

class CCorbelDoc;
struct ViewTransform;

void AddGroupFileCommands();

// The preview of the selection: its objects drawn unselected, at the view's scale or smaller
// so that the picture's longer side stays within 640 pixels.
QImage GroupPreviewPicture(CCorbelDoc& document, const ViewTransform* view);
