// Registering a new island pattern from the parts selected on the plan, and editing a pattern
// file, both through the registration dialog.
#include "parts/island/skLayoutMaster.h"

#include "parts/island/LayoutRegistration.h"
#include "parts/island/PlaceCode.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

namespace {

constexpr unsigned kNothingSelected = 38425, kNewCaption = 34402, kCreateFailed = 38446;
constexpr unsigned kEditFailed = 38421, kEditCaption = 38201;

void Tell(unsigned text, unsigned caption, unsigned icon)
{
    platform::ui::ShowMessageBox(nullptr, text, caption, platform::ui::MB_OK | icon);
}

// A new empty file of a unique name with the extension "QFL" in the folder; empty when none
// can be made.
QString MakeUniquePatternPath(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    // Opening creates the file, which reserves the name in the folder. With automatic removal off
    // it stays until SaveFile replaces it or RegisterIslandPattern deletes it.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("XXXXXXXX.QFL")));
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

bool IsPlace(std::int32_t place, std::initializer_list<skLayoutMaster::Place> places)
{
    return std::find(places.begin(), places.end(), place) != places.end();
}

} // namespace

// Replaces the whole master with the dialog's state. Extensions are measured in the dialog's
// coordinates, while positions and boundary are stored relative to the boundary's centre. The
// thumbnail file must still exist, as its bytes are read here.
void skLayoutMaster::ApplyRegistrationDialog(ILayoutRegistrationDialog& dialog)
{
    Clear();
    const skAttrLayoutValues& values = dialog.Values();
    m_spanX = values.spanX;
    m_spanY = values.spanY;
    m_gapLeft = values.gapLeft;
    m_gapTop = values.gapTop;
    m_gapRight = values.gapRight;
    m_gapBottom = values.gapBottom;
    m_name = values.name;
    m_boundary = values.boundary;
    m_autoThumbnail = values.autoThumbnail;
    LoadPreviewBmp(values.thumbnailPath);
    m_extTop = m_extBottom = m_extLeft = m_extRight = 0;
    m_reserved = -1;
    // The unmoved boundary is kept for the comparisons with the parts' boxes below. With y from
    // 1000 to 1800 the centre is 1400, the stored limits are -400 and 400, and a part at y 1900 is
    // stored at 500.
    const std::array<double, 4> bound = m_boundary;
    const double cx = (bound[MinX] + bound[MaxX]) / 2, cy = (bound[MinY] + bound[MaxY]) / 2;
    m_boundary = {bound[MinY] - cy, bound[MaxY] - cy, bound[MinX] - cx, bound[MaxX] - cx};
    for (skPrimitive* object : dialog.GetPreviewList().GetAliveMembers()) {
        const auto* part = dynamic_cast<const skPart*>(object);
        // A part without a master would leave the per-part values out of step with the masters.
        if (!part || !part->m_pMaster)
            continue;
        const std::int32_t place = GetPlaceCode(*part);
        skRect box;
        part->GetBoundsRect(box);
        box.Normalize();
        // An edge part pushes its side out to the farthest overhang: a TopRow box reaching y 1950
        // over a MaxY of 1800 gives 150. Starting from 0 keeps a part inside the boundary from
        // making the extension negative. Corner places count for two sides, EveryCell for none.
        if (IsPlace(place, {TopLeft, TopRow, TopRight}))
            m_extTop = std::max(m_extTop, box.y2 - bound[MaxY]);
        if (IsPlace(place, {BottomLeft, BottomRow, BottomRight}))
            m_extBottom = std::max(m_extBottom, bound[MinY] - box.y1);
        if (IsPlace(place, {TopLeft, LeftColumn, BottomLeft}))
            m_extLeft = std::max(m_extLeft, bound[MinX] - box.x1);
        if (IsPlace(place, {TopRight, RightColumn, BottomRight}))
            m_extRight = std::max(m_extRight, box.x2 - bound[MaxX]);
        // Cloned, because m_partMasters owns its entries. The pushes below must stay paired with
        // this one, as the arrays share one index.
        m_partMasters.emplace_back(part->m_pMaster->Clone());
        m_partPlaces.push_back(place);
        m_partPositions.emplace_back(part->m_position.x - cx, part->m_position.y - cy);
        m_partAngles.push_back(part->m_angle);
        m_partHeights.push_back(part->m_bottomHeight);
        m_partScaleX.push_back(part->m_widthScale);
        m_partScaleY.push_back(part->m_depthScale);
        m_partScaleZ.push_back(part->m_heightScale);
        m_partReversed.push_back(part->m_reverse ? 1 : 0);
    }
}

void skLayoutMaster::DropAutomaticThumbnail(ILayoutRegistrationDialog& dialog)
{
    const skAttrLayoutValues& values = dialog.Values();
    // Outside automatic mode the path may name a picture the user chose, which must stay.
    if (values.autoThumbnail && !values.thumbnailPath.isEmpty())
        QFile::remove(values.thumbnailPath);
}

// Loads the file into this master, fills the dialog from it and takes the result back. After a
// cancel the master holds the loaded pattern; after OK it holds the dialog's, even when saving
// fails.
int skLayoutMaster::EditAndSave(const QString& path, ILayoutRegistrationDialog& dialog)
{
    // A file that cannot be read is not offered for editing: saving the empty pattern over it
    // would lose it.
    if (LoadFile(*this, path, false) < 0) {
        Tell(kEditFailed, kEditCaption, platform::ui::MB_ICONSTOP);
        return -1;
    }
    skAttrLayoutValues& values = dialog.Values();
    // The extensions are not handed over: ApplyRegistrationDialog works them out again from the
    // parts' boxes and places.
    values.name = m_name;
    values.spanX = m_spanX;
    values.spanY = m_spanY;
    values.gapLeft = m_gapLeft;
    values.gapTop = m_gapTop;
    values.gapRight = m_gapRight;
    values.gapBottom = m_gapBottom;
    values.boundary = m_boundary;
    values.patternPath = path;
    QString preview;
    // Editing goes on without a picture when the temporary file cannot be written.
    if (WritePreviewBmp(preview) < 0)
        preview.clear();
    values.thumbnailPath = preview;
    for (qsizetype i = 0; i < GetPartCount(); ++i) {
        const std::unique_ptr<skPart> part(BuildPart(i));
        if (part)
            dialog.AddPreviewPart(*part, m_partPlaces[size_t(i)]);
    }
    dialog.LinkPartMasters();
    values.autoThumbnail = m_autoThumbnail;

    int result = -2;
    if (dialog.DoModal() == platform::ui::IDOK) {
        // Both steps read the thumbnail file, so they must run before it is removed below.
        ApplyRegistrationDialog(dialog);
        result = SaveFile(values.patternPath, values.thumbnailPath) == 0 ? 0 : -1;
    }
    DropAutomaticThumbnail(dialog);
    // The stored preview's file is this function's own, whichever picture the user chose.
    if (!preview.isEmpty())
        QFile::remove(preview);
    // A cancel, -2, stays silent.
    if (result == -1)
        Tell(kEditFailed, kEditCaption, platform::ui::MB_ICONSTOP);
    return result;
}

// Puts the selected parts into the dialog with the box around them as the first boundary, then
// turns the dialog's result into the master and its file. A cancel leaves master and fileName as
// they were; after OK the master holds the new pattern even when saving fails.
int RegisterIslandPattern(QString& fileName, skLayoutMaster& master, const QString& folder, bool uniqueName,
                          ILayoutRegistrationDialog& dialog)
{
    IModelDocument* document = ModelServices::Document();
    skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!list)
        return -1;
    skRect united;
    bool any = false;
    for (skPrimitive* object : list->GetAliveMembers()) {
        auto* part = dynamic_cast<skPart*>(object);
        if (!part || !part->IsSelected())
            continue;
        // EveryCell is only the starting place; ApplyRegistrationDialog reads the places back from
        // the dialog's preview parts.
        dialog.AddPreviewPart(*part, skLayoutMaster::EveryCell);
        skRect box;
        part->GetBoundsRect(box);
        box.Normalize();
        // The first box starts the union, so the result covers the selected parts and nothing
        // else.
        if (any)
            skRect::Union(united, box, united);
        else
            united = box;
        any = true;
    }
    if (!any) {
        Tell(kNothingSelected, kNewCaption, platform::ui::MB_ICONINFORMATION);
        return -2;
    }
    skAttrLayoutValues& values = dialog.Values();
    values.spanX = united.Width();
    values.spanY = united.Height();
    values.gapLeft = values.gapTop = values.gapRight = values.gapBottom = 0;
    values.registering = 1;
    values.autoThumbnail = 1;
    // Parts covering x 0 to 2400 and y 0 to 700 give {0, 700, 0, 2400}, so no part overhangs the
    // boundary at first.
    values.boundary = {united.y1, united.y2, united.x1, united.x2};
    if (dialog.DoModal() != platform::ui::IDOK) {
        skLayoutMaster::DropAutomaticThumbnail(dialog);
        return -2;
    }
    master.ApplyRegistrationDialog(dialog);
    QString path;
    if (uniqueName) {
        path = MakeUniquePatternPath(folder);
        if (!path.isEmpty())
            fileName = QFileInfo(path).fileName();
    } else if (!folder.isEmpty() && !fileName.isEmpty()) {
        // Here fileName stays as passed, without the extension; the other branch returns it with
        // the extension.
        path = QDir(folder).filePath(fileName + QStringLiteral(".QFL"));
    }
    // An empty path, from an unusable folder or an empty name, counts as a failed save.
    const int saved = path.isEmpty() ? -1 : master.SaveFile(path, values.thumbnailPath);
    // Runs whether or not the save worked, but after it, because SaveFile reads the picture.
    skLayoutMaster::DropAutomaticThumbnail(dialog);
    if (saved != 0) {
        // The empty file that reserved the unique name is no pattern: the palette would list it.
        if (uniqueName && !path.isEmpty())
            QFile::remove(path);
        Tell(kCreateFailed, kNewCaption, platform::ui::MB_ICONSTOP);
        return -1;
    }
    return 0;
}
