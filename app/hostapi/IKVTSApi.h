// The host API that customizer plug-ins call back into the running program through. A plug-in
// finds `GetKVTSAPI` in the program's global symbol scope (dlsym(RTLD_DEFAULT, "GetKVTSAPI")) and
// calls the returned object's operations by their place in the interface: the order of the
// virtual functions below is part of the plug-in interface and never changes.
//
// The interface is a 64-bit C++ ABI with fixed-width types only: window handles are 64-bit
// values, flags and results 32-bit integers (0 false, non-zero true), texts null-terminated
// UTF-16 (char16_t), objects named by their 64-bit ID as two 32-bit halves, low half first.
// Where a caller passes a buffer and a length in characters, the host copies at most that many
// characters and fills the rest with zeros (a text as long as the buffer arrives without a
// terminator). Memory the host hands out belongs to the caller until it is handed back to the
// matching free operation of this interface.
//
// Icons (customizer event 6, OnGetAppIcon): the event passes the addresses of two 64-bit slots,
// the big and the small icon; a plug-in stores in a slot the address of a QIcon that it keeps
// alive for as long as it is loaded, and the program sets it on the main window.
//
// This header includes nothing of the program, so that plug-ins can build against it alone.
#pragma once

#include <cstddef>
#include <cstdint>

// One named value of an object's information record.
struct PartInfoItem
{
    enum Type : std::int16_t { TypeNone = 0, TypeInteger = 1, TypeDouble = 2, TypeText = 3 };
    char16_t* name;           // never null
    std::int16_t type;
    std::int32_t intValue;
    double doubleValue;
    char16_t* text;           // never null
};
static_assert(sizeof(PartInfoItem) == 32 && offsetof(PartInfoItem, doubleValue) == 16
              && offsetof(PartInfoItem, text) == 24);

// An object's information record (GetPartInfo, EnumParts).
struct PartInfo
{
    std::uint32_t idLow;
    std::uint32_t idHigh;
    std::int32_t selected;    // EnumParts only; 0 from GetPartInfo
    std::int32_t kindMask;    // the kind bit, 0 for classes without one
    PartInfoItem** items;
    std::int32_t itemCount;
    std::int32_t reserved;    // not set
};
static_assert(sizeof(PartInfo) == 32 && offsetof(PartInfo, items) == 16 && offsetof(PartInfo, itemCount) == 24);

// A page a plug-in adds to the part property sheet: its module (the plug-in's dlopen handle),
// its dialog template number, a control the page replaces by a colour picker (0: none) and a
// callback the page calls with its window when it is initialised (null: none).
struct PartPageDescription
{
    void* module;
    std::int32_t templateId;
    std::int32_t colorControlId;
    void (*onInitPage)(std::uint64_t window);
};
static_assert(sizeof(PartPageDescription) == 24);

// A changed part's plan label as ShowPartProperty hands it to its per-part callback, read from the
// part once the sheet's values are applied (the block and its text are valid during the call):
//
//   offset  width  member
//   0       i32    kind1     DISP_KIND1: what the label's first line shows (99: the table number)
//   4       i32    kind2     DISP_KIND2: what its second line shows
//   8       ptr    text      the label's own text, null-terminated UTF-16, never null
//   16      f64    size      the text size
//   24      u8     style     the style bits (bold, italic, underline...)
//   28      4 x i32 values   the four display integers: colour (0x00BBGGRR), position, extra value,
//                            how the second line joins the first
struct PartDisplayBlock
{
    std::int32_t kind1;
    std::int32_t kind2;
    const char16_t* text;
    double size;
    std::uint8_t style;
    std::int32_t values[4];
};
static_assert(sizeof(PartDisplayBlock) == 48 && offsetof(PartDisplayBlock, text) == 8
              && offsetof(PartDisplayBlock, size) == 16 && offsetof(PartDisplayBlock, style) == 24
              && offsetof(PartDisplayBlock, values) == 28);

// One storage-contents data set of an object as GetStorageContents hands it out.
struct StorageContentsRecord
{
    std::uint32_t key[4];     // object ID low, ID high, then the set's two further values
    char16_t* texts[4];       // empty texts
    void* contents;           // the document's set, for FreeStorageContents
    std::int32_t unused;
};
static_assert(offsetof(StorageContentsRecord, texts) == 16 && offsetof(StorageContentsRecord, contents) == 48);

// What the host hands out that a plug-in deletes through DeleteApiObject (buttons, pages).
class IKVTSApiObject
{
public:
    virtual ~IKVTSApiObject() = default;
};

class IKVTSApi
{
public:
    using MenuHandler = void (*)();
    using EnumPartsCallback = void (*)(std::intptr_t context, PartInfo* info, std::int32_t index,
                                       std::int32_t* stop);
    // Called once after OK with the host's change record (opaque: only its address is handed)
    // and the display kinds chosen for the labels' two lines.
    using PropertyChangeCallback = void (*)(const void* change, std::int32_t display1, std::int32_t display2);
    // Called for each changed part with its ID halves and its display block (a PartDisplayBlock).
    using PropertyPartCallback = void (*)(std::uint32_t idLow, std::uint32_t idHigh, const void* display);

    // Slots 0 to 9: the application and the registry. Slots 8 and 9 are reserved places.
    virtual void SetEditionType(std::int32_t type) = 0;
    virtual std::int32_t GetAppVersion(std::uint16_t* major, std::uint16_t* minor, std::uint16_t* build,
                                       std::uint16_t* revision, std::uint16_t* unused1, std::uint16_t* unused2,
                                       std::uint16_t* unused3, std::uint16_t* unused4, std::uint16_t* unused5,
                                       std::uint16_t* unused6, std::uint16_t* unused7, std::uint16_t* unused8) = 0;
    virtual std::int32_t WriteProfileInt(const char16_t* section, const char16_t* name, std::int32_t value) = 0;
    virtual std::int32_t WriteProfileString(const char16_t* section, const char16_t* name, const char16_t* text) = 0;
    virtual std::int32_t WriteProfileDouble(const char16_t* section, const char16_t* name, double value) = 0;
    virtual std::int32_t GetProfileInt(const char16_t* section, const char16_t* name, std::int32_t defaultValue) = 0;
    // bufferBytes: the buffer's size in bytes.
    virtual std::int32_t GetProfileString(const char16_t* section, const char16_t* name, char16_t* buffer,
                                          std::int32_t bufferBytes, const char16_t* defaultText) = 0;
    virtual double GetProfileDouble(const char16_t* section, const char16_t* name, double defaultValue) = 0;
    virtual void Reserved8() = 0;
    virtual void Reserved9() = 0;

    // Slots 10 to 30: windows, folders, the document, the selection and layers.
    virtual std::int32_t AddMenuCommand(std::int32_t kind, std::intptr_t userValue, std::int32_t menuFlags,
                                        const char16_t* text, const char16_t* secondText, MenuHandler handler) = 0;
    virtual std::int32_t GetLocaleID() = 0;
    virtual std::uint64_t GetMainWnd() = 0;
    virtual std::uint64_t GetActiveViewWnd() = 0;
    virtual char16_t* GetAppPath(char16_t* buffer, std::int32_t length) = 0;
    virtual char16_t* GetDataPath(char16_t* buffer, std::int32_t length) = 0;
    virtual void SetAppFlags(std::int32_t* flag1, std::int32_t* unattended, std::int32_t* flag3, std::int32_t* flag4,
                             std::int32_t* flag5, std::int32_t* flag6, std::int32_t* flag7, std::int32_t* flag8,
                             std::int32_t* flag9, std::int32_t* flag10) = 0;
    virtual void SetModifiedFlag(std::int32_t modified) = 0;
    virtual void SetAppValue(std::int32_t charSet) = 0;
    // The document extension word (null: unchanged) and the document strings (null: unchanged).
    virtual void SetFileExtension(const char16_t* extension, const char16_t* documentStrings) = 0;
    virtual void BeginUndoStep() = 0;
    virtual void CancelUndoStep() = 0;
    virtual void UpdateAllViews() = 0;
    virtual std::int32_t GetSelectedKindMask() = 0;
    virtual std::int32_t CountSelected() = 0;
    virtual std::uint64_t GetPrimarySelectedID() = 0;
    // pairs: capacity ID pairs (low, high).
    virtual void GetSelectedIDs(std::uint32_t* pairs, std::int32_t capacity) = 0;
    virtual std::int32_t GetCurrentLayer() = 0;
    virtual char16_t* GetLayerName(char16_t* buffer, std::int32_t length, std::int32_t layer) = 0;
    virtual void GetFloorNameAt(std::uint32_t idLow, std::uint32_t idHigh, char16_t* buffer, std::int32_t length) = 0;
    virtual void GetZoneNamesAt(std::uint32_t idLow, std::uint32_t idHigh, char16_t* zone, std::int32_t zoneLength,
                                char16_t* area, std::int32_t areaLength, char16_t* space,
                                std::int32_t spaceLength) = 0;

    // Slots 31 to 37: object information and the part property sheet.
    virtual PartInfo* GetPartInfo(std::uint32_t idLow, std::uint32_t idHigh) = 0;
    virtual void FreePartInfo(PartInfo* info) = 0;
    virtual void EnumParts(std::intptr_t context, EnumPartsCallback callback) = 0;
    // The part's stored item of that name (read only; valid until the next call of this slot).
    virtual const PartInfoItem* GetExtInfoItem(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* name) = 0;
    virtual void SetExtInfoItem(std::uint32_t idLow, std::uint32_t idHigh, const PartInfoItem* item) = 0;
    // The part property sheet of count parts (ID pairs, the first shown): with one part a page of
    // the plug-in (page, may be null) and the label page, whose two kinds start at display1 and
    // display2; with several the basic page in layout mode multiPageValue and the label page with
    // change boxes. Event 47 lets plug-ins add pages. On OK the values reach every part in one
    // undo step and the callbacks run; 0 after OK, -1 after Cancel or when an ID names no live
    // part (the parts before it stay changed).
    virtual std::int32_t ShowPartProperty(const std::uint32_t* idPairs, std::int32_t count,
                                          const PartPageDescription* page, std::int32_t display1,
                                          std::int32_t display2, PropertyChangeCallback callbackA,
                                          PropertyPartCallback callbackB, std::int32_t multiPageValue) = 0;
    virtual std::int32_t AddPropertyPage(void* sheet, std::uint32_t idLow, std::uint32_t idHigh,
                                         const PartPageDescription* page) = 0;

    // Slots 38 to 47: plug-in tables and the grid of the table window (slot 44 repeats 43).
    virtual void* CreateTable(std::int32_t columns, std::int32_t rows) = 0;
    virtual void FreeTable(void* table) = 0;
    virtual std::int32_t ShowTable(void* table, const char16_t* title) = 0;
    virtual void SetGridText(void* grid, std::int32_t row, std::int32_t column, const char16_t* text) = 0;
    virtual void GetGridText(void* grid, std::int32_t row, std::int32_t column, char16_t* buffer,
                             std::int32_t length) = 0;
    virtual void SetGridFlag(void* grid, std::int32_t index, std::int32_t flag) = 0;
    virtual void SetGridFlagAgain(void* grid, std::int32_t index, std::int32_t flag) = 0;
    virtual void SetGridInt(void* grid, std::int32_t value) = 0;
    virtual void SetGridCellPicture(void* grid, std::int32_t row, std::int32_t column, std::int32_t kind) = 0;
    virtual void RefreshTable(void* table) = 0;

    // Slots 48 to 60: placed parts and table numbers.
    virtual void SetPartWidth(std::uint32_t idLow, std::uint32_t idHigh, double size) = 0;
    virtual void SetPartDepth(std::uint32_t idLow, std::uint32_t idHigh, double size) = 0;
    virtual void SetPartHeight(std::uint32_t idLow, std::uint32_t idHigh, double size) = 0;
    virtual void SetPartAutoHeight(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag) = 0;
    virtual void SetPartZPos(std::uint32_t idLow, std::uint32_t idHigh, double height) = 0;
    virtual void SetPartText1(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text) = 0;
    virtual void SetPartText2(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text) = 0;
    virtual void SetPartTableNumber(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text) = 0;
    virtual void SetPartTableNumberEx(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text,
                                      std::int32_t mode, const std::int32_t* display1, const std::uint8_t* style,
                                      const std::int32_t* display4, const std::int32_t* display2) = 0;
    virtual std::int32_t ClearPartTableNumbers() = 0;
    virtual void UpdatePartsNewTableNum(std::int32_t flag) = 0;
    virtual void RenumberPartTableNumbers() = 0;
    virtual std::int32_t ResetPartTableNumbers() = 0;

    // Slots 61 to 72: commands and the 3D window.
    virtual std::int32_t PostCommandToMainFrame(std::uint64_t wParam, std::int64_t lParam) = 0;
    virtual std::int32_t PostCommandTo3DFrame(std::uint64_t wParam, std::int64_t lParam) = 0;
    virtual void Redraw3D(std::int32_t unused) = 0;
    virtual std::int32_t Renew3DView(std::int32_t unused) = 0;
    virtual std::int32_t GetPicked3DObject(std::int32_t unused) = 0;
    virtual void SetPicked3DObject(std::int32_t unused, std::int32_t object) = 0;
    virtual void Show3DObject(std::int32_t unused, std::int32_t object, std::int32_t unused2) = 0;
    virtual void Set3DObjectTranslucent(std::int32_t unused, std::int32_t object, std::int32_t flag) = 0;
    virtual void Set3DObjectTransparent(std::int32_t unused, std::int32_t object, std::int32_t flag) = 0;
    virtual void Hide3DObject(std::int32_t unused, std::int32_t object, std::int32_t unused2) = 0;
    virtual void ShowAll3DObjects(std::int32_t unused) = 0;
    virtual std::int32_t Get3DObjectOf(std::uint32_t idLow, std::uint32_t idHigh) = 0;

    // Slots 73 to 79.
    virtual std::int32_t OpenHtml(const char16_t* path) = 0;
    virtual std::int32_t OpenPdf(const char16_t* path) = 0;
    virtual void ExpandPartTexts(std::uint32_t idLow, std::uint32_t idHigh) = 0;
    virtual std::int32_t SetPartFlag(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag) = 0;
    virtual void SetTableTitle(const char16_t* text) = 0;
    virtual const char16_t* GetTableTitle() = 0;
    virtual std::int32_t GetCurrentLayerAgain() = 0;

    // Slots 80 to 86: storage contents and their field definitions.
    virtual void GetStorageContents(std::uint32_t idLow, std::uint32_t idHigh, StorageContentsRecord** records,
                                    std::int32_t* count) = 0;
    virtual void FreeStorageContents(std::int32_t count, StorageContentsRecord** records, std::int32_t flag) = 0;
    virtual void RemoveStorageContents(std::uint32_t idLow, std::uint32_t idHigh) = 0;
    virtual void AddContentsDataSet(const std::uint32_t* keys) = 0;
    virtual void ClearStorageFields() = 0;
    virtual void AddStorageField(const char16_t* name, std::int32_t type, std::int32_t unused1,
                                 std::int32_t unused2) = 0;
    virtual std::int32_t HasStorageFields() = 0;

    // Slots 87 to 96.
    virtual std::int32_t ShowLayerSelectDialog(std::uint8_t* chosen) = 0;
    virtual void SetProductCode(const char16_t* text) = 0;
    virtual std::int32_t IsWalkThroughBarVisible() = 0;
    virtual std::int32_t Save3DImage(const char16_t* path, std::int32_t width, std::int32_t height) = 0;
    virtual std::int32_t SaveM3D(const char16_t* path) = 0;
    virtual char16_t* GetTempFolder(char16_t* buffer, std::int32_t length) = 0;
    virtual IKVTSApiObject* CreateBitmapButton(std::uint64_t parent, const char16_t* caption, std::uint32_t style,
                                               const std::int32_t* rect, std::int32_t controlId,
                                               std::uint16_t up, std::uint16_t down, std::uint16_t focus,
                                               std::uint16_t disabled, std::uint16_t extra) = 0;
    virtual void DeleteApiObject(IKVTSApiObject* object) = 0;
    virtual std::int32_t StartInputMode(std::int32_t type) = 0;
    virtual void ShowTipText(const char16_t* text) = 0;

    // Slots 97 to 101: objects by undo step and geometry.
    // capacity: in, the array's capacity; out, the total count (which may exceed it).
    virtual std::int32_t* GetObjectsBornAfter(std::int32_t step, std::uint32_t* idPairs, std::int32_t* capacity) = 0;
    // points: x, y pairs; with a null array only the count is written.
    virtual void GetObjectPoints(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t* points,
                                 std::int32_t* count) = 0;
    virtual std::int32_t DeleteObject(std::uint32_t idLow, std::uint32_t idHigh) = 0;
    virtual std::int32_t GetCurrentStep() = 0;
    virtual void TruncateToStep(std::int32_t step) = 0;

    // Slots 102 to 108.
    virtual void LaunchWizardProgram(std::int32_t kind, const char16_t* program, const char16_t* argument) = 0;
    virtual std::int32_t PlacePartFile(const char16_t* path, double x, double y) = 0;
    virtual std::int32_t IsStepPaletteItemVisible() = 0;
    virtual void GetCurrentLayerInfo(std::int32_t* layer, char16_t* name, std::int32_t nameLength, char16_t* folder,
                                     std::int32_t folderLength) = 0;
    virtual void SetObjectLightSwitch(std::int32_t on) = 0;
    virtual void Set3DStartOption(std::int32_t on) = 0;
    virtual std::int32_t DownloadToTempFile(const char16_t* url, const char16_t* target) = 0;

    // Slots 109 to 122.
    virtual std::int32_t GetPartFlagA(std::uint32_t idLow, std::uint32_t idHigh) = 0;
    virtual void SetPartFlagA(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag) = 0;
    virtual std::int32_t GetPartFlagB(std::uint32_t idLow, std::uint32_t idHigh) = 0;
    virtual void SetPartFlagB(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag) = 0;
    virtual void SetLayerVisible(std::int32_t layer, std::int32_t visible) = 0;
    virtual void SetDocumentOption(std::int32_t type, std::int32_t value) = 0;
    virtual void SetDocumentSwitch1(std::int32_t on) = 0;
    virtual void SetDocumentSwitch2(std::int32_t on) = 0;
    virtual void SetDocumentSwitch3(std::int32_t on) = 0;
    virtual void SetDocumentSwitch4(std::int32_t on) = 0;
    virtual void SetDocumentSwitch5(std::int32_t on) = 0;
    virtual void SetDocumentSwitch6(std::int32_t on) = 0;
    virtual void SetDocumentSwitch7(std::int32_t on) = 0;
    // Slot 122: whether the 3D window's colour and pattern palette is shown.
    virtual std::int32_t IsColorPaletteVisible() = 0;

protected:
    ~IKVTSApi() = default;
};

extern "C" {
// The single host API object, or null before start-up made it.
IKVTSApi* GetKVTSAPI();
using GetKVTSAPIFunction = IKVTSApi* (*)();
}
