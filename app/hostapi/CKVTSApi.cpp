// The host API object: its lifetime, the exported entry point, and the operations on the
// application, the registry, the document, the selection, layers, options and commands.

#include "app/hostapi/CKVTSApi.h"
#include "app/folders/DataFolders.h"

#include "app/hostapi/HostApiText.h"
#include "app/hostapi/PartInfoRecords.h"
#include "app/shell/CCorbelApp.h"
#include "core/ModelServices.h"
#include "core/util/ShellOpen.h"
#include "core/skLayer.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/CCorbelDocState.h"
#include "document/DocumentHost.h"
#include "elements/floor/skFloor.h"
#include "elements/zone/skZone.h"
#include "parts/totals/PartTableNumbering.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/ui/Strings.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

using HostApiText::CopyToBuffer;
using HostApiText::FromPlugin;

namespace {

constexpr unsigned kIdsTableTitle = 35605;

// The object that GetKVTSAPI hands out: set by the constructor, cleared by the destructor, and
// null outside that time.
CKVTSApi* g_hostApi = nullptr;

// Used for writing: the application key is created when it is not there yet.
std::optional<platform::registry::Key> UserApplicationKey()
{
    return platform::registry::Key::create(platform::registry::Hive::CurrentUser,
                                           platform::registry::applicationKeyPath());
}

// Used for reading: nothing is created. A missing application key and a missing section both give
// nullopt, which the Get calls turn into the caller's default.
std::optional<platform::registry::Key> UserSectionForRead(const char16_t* section)
{
    const auto key = platform::registry::Key::open(platform::registry::Hive::CurrentUser,
                                                   platform::registry::applicationKeyPath());
    return key ? key->openSubKey(FromPlugin(section)) : std::nullopt;
}

// Registry results as the system reports them: 0 success, else an error number.
constexpr std::int32_t kRegistryOk = 0;
// This and the next value are the Windows codes ERROR_FILE_NOT_FOUND and ERROR_ACCESS_DENIED.
constexpr std::int32_t kRegistryFileNotFound = 2;
constexpr std::int32_t kRegistryAccessDenied = 5;

// Writes one value: only the failure to open the application key is reported.
template <typename Write>
std::int32_t WriteProfileValue(const char16_t* section, Write write)
{
    const auto key = UserApplicationKey();
    if (!key)
        return kRegistryAccessDenied;
    // The write runs before this function returns, so the callers' lambdas may capture their
    // arguments by reference.
    if (const auto sub = key->createSubKey(FromPlugin(section)))
        write(*sub);
    return kRegistryOk;
}

} // namespace

// C linkage and default visibility keep the plain name in the symbol table, where a plug-in can
// look it up at run time.
extern "C" __attribute__((visibility("default"))) IKVTSApi* GetKVTSAPI()
{
    return g_hostApi;
}

CKVTSApi::CKVTSApi(CCorbelApp& app)
    : m_app(app), m_tableTitle(platform::ui::LoadString(kIdsTableTitle)), m_extItem(nullptr, PartInfoRecords::DeleteItem)
{
    // The object constructed last is the one plug-ins get.
    g_hostApi = this;
}

CKVTSApi::~CKVTSApi()
{
    // Another object may have taken the place since; its pointer must not be cleared.
    if (g_hostApi == this)
        g_hostApi = nullptr;
}

CCorbelDoc* CKVTSApi::Document() const
{
    // Asked of the application on every call and not kept, so the answer follows the document that
    // is open now.
    return m_app.GetDocumentObject();
}

skPrimitiveList* CKVTSApi::List() const
{
    CCorbelDoc* document = Document();
    return document ? document->GetPrimitiveList() : nullptr;
}

// Finds an object by the two halves of its ID, passing over objects that the list does not count
// as live. A result other than null also proves that a document and its list exist, which the
// callers rely on when they use List() without a test.
skPrimitive* CKVTSApi::FindLive(std::uint32_t idLow, std::uint32_t idHigh) const
{
    skPrimitiveList* list = List();
    if (!list)
        return nullptr;
    const std::uint64_t id = MakeObjectID(idLow, idHigh);
    return list->FindFirst([&](skPrimitive* o) { return o->m_id.GetValue() == id && list->IsLive(o); });
}

// --- the application and the registry (slots 0 to 9) ---

void CKVTSApi::SetEditionType(std::int32_t type)
{
    m_app.SetEditionType(type);
}

std::int32_t CKVTSApi::GetAppVersion(std::uint16_t* major, std::uint16_t* minor, std::uint16_t* build,
                                     std::uint16_t* revision, std::uint16_t*, std::uint16_t*, std::uint16_t*,
                                     std::uint16_t*, std::uint16_t*, std::uint16_t*, std::uint16_t*, std::uint16_t*)
{
    std::array<std::uint16_t, 4> version{};
    if (!m_app.GetProgramVersion(version))
        return 0;
    // Only the first four outputs are filled; the unnamed ones are left as they were. A null
    // pointer skips that part of the version.
    std::uint16_t* targets[] = {major, minor, build, revision};
    for (std::size_t i = 0; i < version.size(); ++i)
        if (targets[i])
            *targets[i] = version[i];
    return 1;
}

std::int32_t CKVTSApi::WriteProfileInt(const char16_t* section, const char16_t* name, std::int32_t value)
{
    return WriteProfileValue(section, [&](const platform::registry::Key& key) {
        // The cast keeps the bits: -1 is stored as 0xFFFFFFFF, and GetProfileInt casts it back to
        // -1.
        key.setDword(FromPlugin(name), quint32(value));
    });
}

std::int32_t CKVTSApi::WriteProfileString(const char16_t* section, const char16_t* name, const char16_t* text)
{
    return WriteProfileValue(section, [&](const platform::registry::Key& key) {
        key.setString(FromPlugin(name), FromPlugin(text));
    });
}

std::int32_t CKVTSApi::WriteProfileDouble(const char16_t* section, const char16_t* name, double value)
{
    return WriteProfileValue(section, [&](const platform::registry::Key& key) {
        key.setDouble(FromPlugin(name), value);
    });
}

std::int32_t CKVTSApi::GetProfileInt(const char16_t* section, const char16_t* name, std::int32_t defaultValue)
{
    const auto key = UserSectionForRead(section);
    const auto value = key ? key->readDword(FromPlugin(name)) : std::nullopt;
    // A missing key, a missing section and a value that cannot be read as a number all end in the
    // default.
    return value ? std::int32_t(*value) : defaultValue;
}

std::int32_t CKVTSApi::GetProfileString(const char16_t* section, const char16_t* name, char16_t* buffer,
                                        std::int32_t bufferBytes, const char16_t* defaultText)
{
    // The size comes in bytes, unlike the character counts of GetAppPath and the other text calls.
    // A buffer of 20 bytes gives 10 characters, so 9 of text and the terminator; an odd last byte
    // is not used.
    const std::int32_t length = bufferBytes / std::int32_t(sizeof(char16_t));
    const auto key = UserSectionForRead(section);
    // The value with its terminator must fit the buffer.
    const auto value = key ? key->readString(FromPlugin(name), std::max(length - 1, 0)) : std::nullopt;
    if (!value) {
        // Never more than the buffer holds, and terminated when there is room.
        const QString fallback = FromPlugin(defaultText).left(std::max(length - 1, 0));
        // The default text is delivered together with the "not found" result, so a caller that
        // ignores the result still has a usable text.
        CopyToBuffer(fallback, buffer, length);
        return kRegistryFileNotFound;
    }
    CopyToBuffer(*value, buffer, length);
    return kRegistryOk;
}

double CKVTSApi::GetProfileDouble(const char16_t* section, const char16_t* name, double defaultValue)
{
    const auto key = UserSectionForRead(section);
    const auto value = key ? key->readDouble(FromPlugin(name)) : std::nullopt;
    return value ? *value : defaultValue;
}

// Slots 8 and 9 do nothing, but they have to stay so that the calls after them keep their slot
// numbers.
void CKVTSApi::Reserved8() {}
void CKVTSApi::Reserved9() {}

// --- windows, folders, the document, the selection and layers (slots 10 to 30) ---

std::int32_t CKVTSApi::AddMenuCommand(std::int32_t kind, std::intptr_t userValue, std::int32_t menuFlags,
                                      const char16_t* text, const char16_t* secondText, MenuHandler handler)
{
    // Without a handler the function stays empty, and the service receives it that way.
    std::function<void()> call;
    if (handler)
        call = handler;
    return m_services->AddMenuCommand(kind, userValue, menuFlags, FromPlugin(text), FromPlugin(secondText),
                                      std::move(call));
}

std::int32_t CKVTSApi::GetLocaleID()
{
    return m_app.LocaleId();
}

std::uint64_t CKVTSApi::GetMainWnd()
{
    return m_services->MainWindow();
}

std::uint64_t CKVTSApi::GetActiveViewWnd()
{
    return m_services->ActiveViewWindow();
}

char16_t* CKVTSApi::GetAppPath(char16_t* buffer, std::int32_t length)
{
    // The length is in characters here and is passed on without conversion.
    return CopyToBuffer(m_app.GetProgramFolder(), buffer, length);
}

char16_t* CKVTSApi::GetDataPath(char16_t* buffer, std::int32_t length)
{
    return CopyToBuffer(m_app.GetCommonDataFolder(), buffer, length);
}

void CKVTSApi::SetAppFlags(std::int32_t*, std::int32_t* unattended, std::int32_t*, std::int32_t*, std::int32_t*,
                           std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*)
{
    // The only one of the ten pointers that has an effect; null leaves the setting alone.
    if (unattended)
        m_app.SetUnattended(*unattended != 0);
}

void CKVTSApi::SetModifiedFlag(std::int32_t modified)
{
    if (CCorbelDoc* document = Document())
        document->SetModifiedFlag(modified != 0);
}

void CKVTSApi::SetAppValue(std::int32_t charSet)
{
    // Only the low eight bits are kept: 128 stays 128, while 256 would become 0.
    m_app.SetFontCharSet(std::uint8_t(charSet));
}

void CKVTSApi::SetFileExtension(const char16_t* extension, const char16_t* documentStrings)
{
    // Each text is optional by itself: null keeps the current one, whereas an empty text is passed
    // on.
    if (extension)
        m_app.SetDocumentExtension(FromPlugin(extension));
    if (documentStrings)
        m_app.SetDocumentStrings(FromPlugin(documentStrings));
}

void CKVTSApi::BeginUndoStep()
{
    if (skPrimitiveList* list = List())
        list->NextStep();
}

void CKVTSApi::CancelUndoStep()
{
    // The counter goes back by one, undoing the advance of BeginUndoStep; the test keeps it from
    // going below 0.
    if (skPrimitiveList* list = List(); list && list->GetCurrentStep() > 0)
        list->SetSteps(list->GetCurrentStep() - 1);
}

void CKVTSApi::UpdateAllViews()
{
    if (Document())
        DocumentHost::Views().RedrawViews();
}

std::int32_t CKVTSApi::GetSelectedKindMask()
{
    skPrimitiveList* list = List();
    return list ? std::int32_t(list->GetSelectedKindMask(nullptr, nullptr)) : 0;
}

std::int32_t CKVTSApi::CountSelected()
{
    skPrimitiveList* list = List();
    return list ? list->CountSelected() : 0;
}

std::uint64_t CKVTSApi::GetPrimarySelectedID()
{
    skPrimitiveList* list = List();
    const skPrimitive* primary = list ? list->GetPrimarySelected() : nullptr;
    return primary ? primary->m_id.GetValue() : 0;
}

void CKVTSApi::GetSelectedIDs(std::uint32_t* pairs, std::int32_t capacity)
{
    skPrimitiveList* list = List();
    // The capacity counts IDs, not array elements: a capacity of 3 needs room for 6 values. The
    // first two elements are also read below, so the caller must have set them.
    if (!list || !pairs || capacity <= 0)
        return;
    // The list fills 64-bit IDs; element 0 stays as the caller gave it without a primary.
    std::vector<std::uint64_t> ids(std::size_t(capacity), MakeObjectID(pairs[0], pairs[1]));
    const int filled = list->GetSelectedIDs(ids.data(), capacity);
    // Only the entries the list reports as filled are written back. ID number 2 starts at element
    // 4.
    for (int i = 0; i < filled; ++i)
        HostApiText::WriteIdPair(ids[std::size_t(i)], pairs + 2 * i);
}

std::int32_t CKVTSApi::GetCurrentLayer()
{
    CCorbelDoc* document = Document();
    return document ? document->GetCurrentLayer() : 0;
}

char16_t* CKVTSApi::GetLayerName(char16_t* buffer, std::int32_t length, std::int32_t layer)
{
    return CopyToBuffer(m_app.Layers().GetLayerName(layer), buffer, length);
}

void CKVTSApi::GetFloorNameAt(std::uint32_t idLow, std::uint32_t idHigh, char16_t* buffer, std::int32_t length)
{
    // The buffer is left untouched when the object is not found or no floor lies under its centre,
    // so the caller should set it beforehand.
    const skPrimitive* object = FindLive(idLow, idHigh);
    if (!object)
        return;
    double level = 0;
    int index = 0;
    // List() cannot be null here, since FindLive found the object in it. The call demands level
    // and index, but their results are not used.
    const auto* floor = dynamic_cast<const skFloor*>(List()->FindTopFloorAt(object->m_bounds.Center(), level, index));
    if (floor)
        CopyToBuffer(floor->m_name1, buffer, length);
}

void CKVTSApi::GetZoneNamesAt(std::uint32_t idLow, std::uint32_t idHigh, char16_t* zone, std::int32_t zoneLength,
                              char16_t* area, std::int32_t areaLength, char16_t* space, std::int32_t spaceLength)
{
    const skPrimitive* object = FindLive(idLow, idHigh);
    if (!object)
        return;
    skPrimitiveList& list = *List();
    const skPoint centre = object->m_bounds.Center();
    // Indexed by the zone level in the loop below, so the order must follow the level constants:
    // zone, area, space.
    const std::pair<char16_t*, std::int32_t> targets[] = {{zone, zoneLength}, {area, areaLength}, {space, spaceLength}};
    for (std::int32_t level = skZone::LevelZone; level <= skZone::LevelSpace; ++level) {
        // Each level is searched separately for the first live zone that contains the object's
        // centre, with no tolerance. The candidate test must stand first, because the list also
        // holds objects that are not zones. A level without a match leaves its buffer as it was.
        const auto* found = dynamic_cast<const skZone*>(list.FindFirst([&](skPrimitive* o) {
            const auto* candidate = dynamic_cast<const skZone*>(o);
            return candidate && list.IsLive(o) && candidate->GetZoneLevel() == level
                && o->ContainsPoint(centre, 0.0);
        }));
        if (found)
            CopyToBuffer(found->m_name, targets[level].first, targets[level].second);
    }
}

// --- commands, options and single operations ---

std::int32_t CKVTSApi::PostCommandToMainFrame(std::uint64_t wParam, std::int64_t lParam)
{
    return m_services->PostCommandToMainFrame(wParam, lParam) ? 1 : 0;
}

std::int32_t CKVTSApi::OpenHtml(const char16_t* path)
{
    return OpenHtmlFile(FromPlugin(path));
}

std::int32_t CKVTSApi::OpenPdf(const char16_t* path)
{
    // Plug-ins build paths in the stored form ("\Manual\..." after the program folder).
    return OpenPdfFile(platform::paths::toFileSystemPath(FromPlugin(path)));
}

std::int32_t CKVTSApi::GetCurrentLayerAgain()
{
    // Forwarded, so that both calls give the same layer, or 0 without a document.
    return GetCurrentLayer();
}

std::int32_t CKVTSApi::ShowLayerSelectDialog(std::uint8_t* chosen)
{
    return m_services->ShowLayerSelectDialog(chosen);
}

void CKVTSApi::SetProductCode(const char16_t* text)
{
    m_app.SetProductCode(FromPlugin(text));
}

char16_t* CKVTSApi::GetTempFolder(char16_t* buffer, std::int32_t length)
{
    return CopyToBuffer(m_app.GetTempWorkFolder(), buffer, length);
}

IKVTSApiObject* CKVTSApi::CreateBitmapButton(std::uint64_t parent, const char16_t* caption, std::uint32_t style,
                                             const std::int32_t* rect, std::int32_t controlId, std::uint16_t up,
                                             std::uint16_t down, std::uint16_t focus, std::uint16_t disabled,
                                             std::uint16_t extra)
{
    // The service receives the bitmaps as one array, so their order here is part of the agreement
    // with it. The array lives only for the duration of the call.
    const std::uint16_t bitmaps[] = {up, down, focus, disabled, extra};
    return m_services->CreateBitmapButton(parent, FromPlugin(caption), style, rect, controlId, bitmaps);
}

void CKVTSApi::DeleteApiObject(IKVTSApiObject* object)
{
    // Objects handed to a plug-in are given back through this call, so that they are freed by the
    // host's code and not by the plug-in's. Deleting null does nothing.
    delete object;
}

std::int32_t CKVTSApi::StartInputMode(std::int32_t type)
{
    // -1 plain, 0 select, 1 to 20 the input modes; other types do nothing.
    if (type < -1 || type > 20 || !Document())
        return 0;
    return m_services->StartInputMode(type);
}

void CKVTSApi::ShowTipText(const char16_t* text)
{
    m_services->ShowTipText(FromPlugin(text));
}

std::int32_t CKVTSApi::GetCurrentStep()
{
    skPrimitiveList* list = List();
    return list ? std::int32_t(list->GetCurrentStep()) : 0;
}

void CKVTSApi::TruncateToStep(std::int32_t step)
{
    // A negative step is refused before the cast, which would turn -1 into 4294967295.
    if (skPrimitiveList* list = List(); list && step >= 0)
        list->TruncateToStep(std::uint32_t(step));
}

void CKVTSApi::LaunchWizardProgram(std::int32_t kind, const char16_t* program, const char16_t* argument)
{
    m_services->LaunchWizard(kind, FromPlugin(program), FromPlugin(argument));
}

std::int32_t CKVTSApi::IsStepPaletteItemVisible()
{
    return m_services->IsStepPaletteItemVisible() ? 1 : 0;
}

void CKVTSApi::GetCurrentLayerInfo(std::int32_t* layer, char16_t* name, std::int32_t nameLength, char16_t* folder,
                                   std::int32_t folderLength)
{
    // Read once, so that number, name and folder all describe the same layer. Without a document
    // the number is 0 and the lookups are made for layer 0.
    const std::int32_t current = GetCurrentLayer();
    if (layer)
        *layer = current;
    CopyToBuffer(m_app.Layers().GetLayerName(current), name, nameLength);
    CopyToBuffer(m_app.Layers().GetLayerFolderName(current), folder, folderLength);
}

void CKVTSApi::SetObjectLightSwitch(std::int32_t on)
{
    // Goes to the shared model state and not to a document, so it works with no document open.
    ModelState::SetObjectLightSwitch(on != 0);
}

void CKVTSApi::Set3DStartOption(std::int32_t on)
{
    m_app.Set3DStartOption(on != 0);
}

std::int32_t CKVTSApi::DownloadToTempFile(const char16_t* url, const char16_t* target)
{
    // The download first goes to the work folder, so a broken transfer never touches the target.
    // An empty path means that it failed.
    const QString downloaded = m_services->DownloadToFolder(FromPlugin(url), m_app.GetTempWorkFolder());
    if (downloaded.isEmpty())
        return 0;
    // The target is replaced only by a whole copy; the download goes only once it was copied.
    if (!CopyReplacing(downloaded, FromPlugin(target)))
        return 0;
    QFile::remove(downloaded);
    return 1;
}

void CKVTSApi::SetLayerVisible(std::int32_t layer, std::int32_t visible)
{
    CCorbelDoc* document = Document();
    // A missing document and an unknown layer both end here without effect. Only the flag is set;
    // the redraw is left to the caller, for instance through UpdateAllViews.
    if (skLayer* record = document ? document->GetLayer(layer) : nullptr)
        record->m_visible = visible ? 1 : 0;
}

void CKVTSApi::SetDocumentOption(std::int32_t type, std::int32_t value)
{
    CCorbelDoc* document = Document();
    if (!document)
        return;
    CCorbelDocState& state = document->State();
    // Types 0 to 7 only store the value and request no redraw; type 8 redraws by itself when
    // switched on. Unknown types are ignored.
    switch (type) {
    case 0:
        // The grid flag is reduced to 0 or 1, while the other options keep the value as given.
        state.m_bShowGrid = value ? 1 : 0;
        return;
    case 1:
        state.m_bShowTexts = value;
        return;
    case 2:
        state.m_bShowAuxLines = value;
        return;
    case 3:
        state.m_bShowDimensions = value;
        return;
    case 4:
        state.m_bShowLeaders = value;
        return;
    case 5:
        // Types 5 and 6 map to part options 2 and 1, in that crossed order; swapping them would
        // change what existing plug-ins switch.
        state.m_bPartOption2 = value;
        return;
    case 6:
        state.m_bPartOption1 = value;
        return;
    case 7:
        state.m_bShowTracks = value;
        return;
    case 8:
        // Showing the equipment numbers numbers the parts that have none yet.
        state.m_nDocOption4 = value;
        if (value) {
            // The numbering has to come before the redraw, so that the new numbers are drawn at
            // once. Switching the option off leaves the numbers already given in place.
            PartTableNumbering::UpdatePartsNewTableNum(*document->GetPrimitiveList(), 1);
            DocumentHost::Views().RedrawViews();
        }
        return;
    default:
        return;
    }
}

void CKVTSApi::SetLockSwitch(int number, std::int32_t on)
{
    CCorbelDoc* document = Document();
    if (!document)
        return;
    const bool locked = on != 0;
    // The numbers are those of the SetDocumentSwitch calls. Number 2 has no case because
    // SetDocumentSwitch2 keeps its value in a member of this object.
    switch (number) {
    case 1:
        document->m_bCeilingLocked = locked;
        break;
    case 3:
        document->m_bFloorLocked = locked;
        break;
    case 4:
        // Rooms and the walls the rooms made.
        document->m_bRoomLocked = locked;
        // Both flags change together; free walls have their own switch, number 6.
        document->m_bRoomWallLocked = locked;
        break;
    case 5:
        document->m_bPillarLocked = locked;
        break;
    case 6:
        document->m_bFreeWallLocked = locked;
        break;
    case 7:
        document->m_bBeamLocked = locked;
        break;
    default:
        break;
    }
}

// The seven switch calls exist separately because each is its own entry of the interface; those
// that lock something pass their number on to SetLockSwitch, which does nothing without a
// document.
void CKVTSApi::SetDocumentSwitch1(std::int32_t on) { SetLockSwitch(1, on); }
// The second switch governs nothing in the document; it is kept for the plug-ins that set it.
void CKVTSApi::SetDocumentSwitch2(std::int32_t on) { m_documentSwitch2 = on != 0; }
void CKVTSApi::SetDocumentSwitch3(std::int32_t on) { SetLockSwitch(3, on); }
void CKVTSApi::SetDocumentSwitch4(std::int32_t on) { SetLockSwitch(4, on); }
void CKVTSApi::SetDocumentSwitch5(std::int32_t on) { SetLockSwitch(5, on); }
void CKVTSApi::SetDocumentSwitch6(std::int32_t on) { SetLockSwitch(6, on); }
void CKVTSApi::SetDocumentSwitch7(std::int32_t on) { SetLockSwitch(7, on); }
std::int32_t CKVTSApi::IsColorPaletteVisible()
{
    // The 3D window is tested first, so the palette is asked about only when there is one; without
    // it the answer is 0.
    return m_services->Has3DWindow() && m_services->IsColorPaletteVisible() ? 1 : 0;
}
