// The drawing-frame templates of a paper code, as the frame palette shows them: the user's
// templates "<frames folder>/<code>/<name>.Q3F" by name (case aside), then the default one
// "<common data folder>/<code>.Q3F", or "<code>p.Q3F" for the paper turned upright (a frame
// drawn for the paper lying would overrun it). Proposing, checking, applying and deleting them.
#pragma once

#include <QString>

#include <vector>

class CCorbelDoc;

namespace FrameTemplates {

constexpr unsigned kDefaultTitle = 38185;  // "既定の図面枠"
constexpr unsigned kProposedName = 36311;  // "図面枠%d"
constexpr unsigned kProposedFile = 36321;  // "%s図面枠%d.Q3F"
constexpr unsigned kNameRefused = 38315;   // "この名前は使用できません"

struct Entry
{
    QString title;
    QString path;
    bool isDefault = false;
};

QString UserFolder(const QString& framesFolder, int paperCode);
QString DefaultName(int paperCode, bool portrait);
QString DefaultPath(const QString& commonFolder, int paperCode, bool portrait = false);
std::vector<Entry> List(const QString& framesFolder, const QString& commonFolder, int paperCode,
                        bool portrait = false);
// "図面枠n" with the lowest n from 1 whose file is not in the folder.
QString ProposedName(const QString& userFolder);
// A name that stays a file of the folder: not empty, not the default's title, no folder
// separator and no leading dot.
bool IsAcceptableName(const QString& name);
// Replaces the plan's frame objects by the template's in one undo step, placed on the paper and
// selected. A template that cannot be read, or holds no frame, changes nothing: false.
bool Apply(CCorbelDoc& document, const Entry& entry);
bool Delete(const Entry& entry);

} // namespace FrameTemplates
