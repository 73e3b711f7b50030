// The plan picture commands of the document: "イメージ保存" (33078) saves the plan as a bitmap,
// a JPEG, an enhanced metafile or an .mxm file, named through the picture file dialog; 33080
// saves the plan's drawing as the view shows it as an enhanced metafile.
#pragma once

#include <QString>

class IMainFrameApplication;
class CCorbelDoc;

namespace PlanPictureCommands {

// Picture types by file extension (lower case) and their rows in the dialog's filter.
int FilterIndexOfType(const QString& type);
QString TypeOfFilterIndex(int index);
// The chosen path with the chosen row's extension added when its own extension is none of the
// picture types.
QString WithPictureExtension(const QString& path, int filterIndex);
// The document's title without the layout extension (".q3d", any case).
QString TitleWithoutExtension(const CCorbelDoc& document);

// The unattended run writes a JPEG of this size into the picture folder without asking.
inline constexpr int kUnattendedWidth = 3000;
inline constexpr int kUnattendedHeight = 2000;

} // namespace PlanPictureCommands

void AddPlanPictureCommands(IMainFrameApplication& app);
