/*
 * Translates between doors and entries of the fitting catalogue, for a file format that stores
 * catalogue indices. For saving, MatchCatalogue finds an entry for a door by ever weaker criteria.
 * For loading, MasterForCatalogueEntry builds a master from an entry and adds it to the document.
 * Both throw when there is no catalogue, and a flag shared by the whole run keeps the replacement
 * message from showing twice.
 */
#include "elements/door/DoorOldFormat.h"

#include "elements/door/IDoorDocument.h"
#include "elements/door/skDoor.h"
#include "platform/classlib/Exceptions.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/paths/StoredPath.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

#include <atomic>

namespace DoorOldFormat {

namespace {

std::atomic<bool>& noticeShown()
{
    static std::atomic<bool> shown{false};
    return shown;
}

// The model file name as the catalogue lists it: without the side letter of a pair.
QString CatalogueFileName(const QString& modelFile)
{
    // One trailing capital L or R is dropped: a base of "D100L" gives "D100.M3D", while "D100l"
    // keeps its letter.
    QString base = platform::paths::baseNameOf(modelFile);
    if (base.endsWith(u'L', Qt::CaseSensitive) || base.endsWith(u'R', Qt::CaseSensitive))
        base.chop(1);
    return base + QStringLiteral(".M3D");
}

// Case is ignored, and the first of several equal names wins. The answer -1 sends the caller on to
// the next criterion.
std::int32_t FindByFileName(const skDoorMasterArray& catalogue, const QString& fileName)
{
    for (qsizetype i = 0; i < catalogue.GetSize(); ++i)
        if (catalogue.GetAt(i)->M3dFile[0].compare(fileName, Qt::CaseInsensitive) == 0)
            return std::int32_t(i);
    return -1;
}

std::int32_t FindByModelType(const skDoorMaster& master)
{
    IDoorApplication* application = DoorServices::Application();
    const QString path = master.ModelPath(0);
    // The application is asked to read the model only if the file is really on disk.
    if (!application || !QFileInfo(platform::paths::toFileSystemPath(path)).isFile())
        return -1;
    int kind = 0, number = 0;
    if (!application->ReadModelTypeInfo(path, kind, number))
        return -1;
    const int catalogueNumber = application->LookupCatalogueNumber(kind, number);
    // Catalogue numbers count from 1 and indices from 0, so number 5 becomes index 4. Number 0
    // becomes -1 and counts as not found, like a negative number.
    return catalogueNumber < 0 ? -1 : catalogueNumber - 1;
}

const skDoorMasterArray& Catalogue()
{
    const skDoorMasterArray* catalogue = DoorServices::FittingCatalogue();
    if (!catalogue)
        throw CInvalidArgException();
    return *catalogue;
}

} // namespace

CatalogueMatch MatchCatalogue(const skDoor& door)
{
    const skDoorMasterArray& catalogue = Catalogue();
    std::int32_t index = door.m_catalogueIndex;
    if (index < 0) {
        // exchange sets the flag and returns its old value in one step, so only the first caller
        // sees false and shows the message.
        if (!noticeShown().exchange(true))
            AfxMessageBox(kIdsDoorsReplaced, platform::ui::MB_OK);
        if (door.m_master) {
            // The file name is tried first since it needs no file access; the model is read only
            // when no name fits.
            index = FindByFileName(catalogue, CatalogueFileName(door.m_master->M3dFile[0]));
            if (index < 0)
                index = FindByModelType(*door.m_master);
        }
        if (index < 0)
            index = 0;
    }
    // Also catches an empty catalogue, where even the fallback index 0 is out of range.
    if (index >= catalogue.GetSize())
        throw CInvalidArgException();
    const skDoorMaster& entry = *catalogue.GetAt(index);
    return {index, entry.M3dConvertReversed == 1, entry.Depth};
}

LoadedMaster MasterForCatalogueEntry(std::int32_t index)
{
    const skDoorMasterArray& catalogue = Catalogue();
    IDoorDocument* document = DoorServices::Document();
    if (catalogue.GetSize() == 0 || !document)
        throw CInvalidArgException();
    // Any index out of range becomes 0, not the nearest end: 7 in a catalogue of five gives 0, not
    // 4. The check above has made sure that entry 0 exists.
    if (index < 0 || index >= catalogue.GetSize())
        index = 0;
    const skDoorMaster& entry = *catalogue.GetAt(index);
    QString root;
    if (const IModelApplication* application = ModelServices::Application())
        root = application->GetCommonDataFolder();
    const QString path = platform::paths::joinPath(platform::paths::joinPath(root, entry.M3dFolder), entry.M3dFile[0]);
    auto* master = new skDoorMaster(path, entry.M3dLR != 0, true);
    master->BaseHeight = entry.BaseHeight;
    LoadedMaster loaded;
    loaded.catalogueIndex = index;
    // AddDoorMaster deletes the new master if the document already has an equal one. So everything
    // must be set on it before this call, and afterwards only loaded.master may be used.
    loaded.masterIndex = DoorServices::AddDoorMaster(document->GetDoorMasters(), master, &loaded.master);
    loaded.convertReversed = entry.M3dConvertReversed == 1;
    return loaded;
}

bool ReplacementNoticeShown()
{
    return noticeShown();
}

void ResetReplacementNotice()
{
    noticeShown() = false;
}

} // namespace DoorOldFormat
