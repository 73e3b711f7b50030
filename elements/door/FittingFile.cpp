// The door and window catalogue file cbfit.dat: section "Symbol" with Version and Number, then
// one section "Fitting%d" per entry.
#include "elements/door/skDoorMasterArray.h"
#include "elements/symbol/ProfileValues.h"

#include "platform/ini/ProfileFile.h"
#include "platform/text/NumberParse.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr unsigned kIdsStartupFileMissing = 38460;

// Returns a new entry that the caller has to take over; LoadFittingFile passes it straight to Add.
// A number key that is absent reads as "0", so a sparse section still gives an entry.
skDoorMaster* ReadEntry(const platform::ini::ProfileFile& file, int n)
{
    const QString section = QStringLiteral("Fitting%1").arg(n);
    const auto text = [&](const char* key) { return file.readString(section, QString::fromLatin1(key)); };
    const auto real = [&](const char* key) { return platform::text::toDouble(file.readString(section, QString::fromLatin1(key), u"0")); };
    const auto integer = [&](const char* key) { return platform::text::toInt(file.readString(section, QString::fromLatin1(key), u"0")); };

    auto* entry = new skDoorMaster;
    entry->Name = {{text("Name"), text("Name")}};
    entry->Class1 = text("Class1");
    entry->Class2 = text("Class2");
    entry->Symbol = integer("Symbol");
    entry->SizeDefault = real("SizeDefault");
    entry->Width = real("Width");
    entry->Depth = real("Depth");
    entry->Height = real("Height");
    double box[4] = {};
    ScanDoubles(text("BoundRect"), box, 4);
    entry->BoundRect = skRect(box[0], box[1], box[2], box[3]);
    // Any non-zero number counts as 1. With 0 the door's Set3DData builds no model.
    entry->Form3D = integer("3DForm") != 0 ? 1 : 0;
    entry->File1 = text("File1");
    entry->File2 = text("File2");
    entry->M3dFolder = text("M3dFolder");
    entry->M3dFile[0] = text("M3dFile");
    // Unlike 3DForm, this flag and the next are compared as text: "1" sets them, while "2" or "01"
    // gives 0.
    entry->M3dLR = text("M3dLR") == QLatin1String("1") ? 1 : 0;
    entry->M3dConvertReversed = text("M3dConvertReversed") == QLatin1String("1") ? 1 : 0;
    entry->HeightMethod = integer("HeightMethod");
    entry->BaseHeight = real("BaseHeight");
    return entry;
}

} // namespace

int skDoorMasterArray::LoadFittingFile()
{
    // Emptied before any check, so each early return leaves an empty catalogue and not the
    // previous one.
    RemoveAll();
    const IModelApplication* application = ModelServices::Application();
    const QString folder = application ? application->GetProgramFolder() : QString();
    const QString path = QDir(folder).filePath(QStringLiteral("cbfit.dat"));
    // A missing file is not an error: the result is 1 with no entries. The empty folder is tested
    // separately because QDir would take it as the current directory.
    if (folder.isEmpty() || !QFileInfo::exists(path))
        return 1;
    const platform::ini::ProfileFile file(path);
    const double version = platform::text::toDouble(file.readString(u"Symbol", u"Version", u"0.00"));
    // A file without a Version reads as 0.00 and is refused. Writing the test as a negated range
    // also refuses a value that is not a number.
    if (!(version >= 2.0 && version < 3.0)) {
        AfxMessageBox(kIdsStartupFileMissing, platform::ui::MB_ICONSTOP);
        return 0;
    }
    // A negative Number gives no entries and one above kMaxEntries is cut to it. Sections count
    // from 1, so Number 3 reads Fitting1 to Fitting3.
    const int count = std::clamp(platform::text::toInt(file.readString(u"Symbol", u"Number", u"0")), 0, kMaxEntries);
    for (int n = 1; n <= count; ++n)
        Add(ReadEntry(file, n));
    return 1;
}
