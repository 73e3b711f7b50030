// The host API object: the one instance plug-ins reach through GetKVTSAPI. It answers every
// operation of IKVTSApi on the running application, its single open document and the windows
// the program installs (HostApiWindows); the application's start-up makes it before the first
// plug-in is loaded and its shut-down deletes it.
#pragma once

#include "app/hostapi/HostApiServices.h"
#include "app/hostapi/IKVTSApi.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>

// Names alone are enough here, because the class uses these types only through pointers,
// references and a pointer to member; the files that call into them include the full definitions.
class CCorbelApp;
class CCorbelDoc;
class skPart;
class skPartMaster;
class skPrimitive;
class skPrimitiveList;

// The part operations look their part up by ID afresh on every call. That matters because a change
// may swap the part for a copy with the same ID, so an ID stays good from one undo step to the
// next while an object pointer may not. IDs are 64 bits wide and cross the interface as two 32-bit
// halves, low half first.
class CKVTSApi final : public IKVTSApi
{
public:
    // Makes the object the one GetKVTSAPI answers.
    explicit CKVTSApi(CCorbelApp& app);
    // GetKVTSAPI answers null again.
    ~CKVTSApi();
    // Copying is ruled out because m_services may point at this object's own m_noServices; a
    // copied pointer would still aim into the object it was copied from.
    CKVTSApi(const CKVTSApi&) = delete;
    CKVTSApi& operator=(const CKVTSApi&) = delete;

    // What the program above the application answers (null: the headless answers).
    void SetServices(HostApiServices* services) { m_services = services ? services : &m_noServices; }

    // The state the plug-ins set that only this object keeps.
    bool GetDocumentSwitch2() const { return m_documentSwitch2; }

    // --- IKVTSApi, in slot order ---
    void SetEditionType(std::int32_t type) override;
    std::int32_t GetAppVersion(std::uint16_t* major, std::uint16_t* minor, std::uint16_t* build, std::uint16_t* revision, std::uint16_t* unused1, std::uint16_t* unused2, std::uint16_t* unused3, std::uint16_t* unused4, std::uint16_t* unused5, std::uint16_t* unused6, std::uint16_t* unused7, std::uint16_t* unused8) override;
    std::int32_t WriteProfileInt(const char16_t* section, const char16_t* name, std::int32_t value) override;
    std::int32_t WriteProfileString(const char16_t* section, const char16_t* name, const char16_t* text) override;
    std::int32_t WriteProfileDouble(const char16_t* section, const char16_t* name, double value) override;
    std::int32_t GetProfileInt(const char16_t* section, const char16_t* name, std::int32_t defaultValue) override;
    std::int32_t GetProfileString(const char16_t* section, const char16_t* name, char16_t* buffer, std::int32_t bufferBytes, const char16_t* defaultText) override;
    double GetProfileDouble(const char16_t* section, const char16_t* name, double defaultValue) override;
    // The slots count from 0 at SetEditionType, so this is slot 8 and GetPartInfo is slot 31,
    // which is how the section headings in CKVTSApiParts.cpp number them.
    void Reserved8() override;
    void Reserved9() override;
    std::int32_t AddMenuCommand(std::int32_t kind, std::intptr_t userValue, std::int32_t menuFlags, const char16_t* text, const char16_t* secondText, MenuHandler handler) override;
    std::int32_t GetLocaleID() override;
    std::uint64_t GetMainWnd() override;
    std::uint64_t GetActiveViewWnd() override;
    char16_t* GetAppPath(char16_t* buffer, std::int32_t length) override;
    char16_t* GetDataPath(char16_t* buffer, std::int32_t length) override;
    void SetAppFlags(std::int32_t* flag1, std::int32_t* unattended, std::int32_t* flag3, std::int32_t* flag4, std::int32_t* flag5, std::int32_t* flag6, std::int32_t* flag7, std::int32_t* flag8, std::int32_t* flag9, std::int32_t* flag10) override;
    void SetModifiedFlag(std::int32_t modified) override;
    void SetAppValue(std::int32_t charSet) override;
    void SetFileExtension(const char16_t* extension, const char16_t* documentStrings) override;
    void BeginUndoStep() override;
    void CancelUndoStep() override;
    void UpdateAllViews() override;
    std::int32_t GetSelectedKindMask() override;
    std::int32_t CountSelected() override;
    std::uint64_t GetPrimarySelectedID() override;
    void GetSelectedIDs(std::uint32_t* pairs, std::int32_t capacity) override;
    std::int32_t GetCurrentLayer() override;
    char16_t* GetLayerName(char16_t* buffer, std::int32_t length, std::int32_t layer) override;
    void GetFloorNameAt(std::uint32_t idLow, std::uint32_t idHigh, char16_t* buffer, std::int32_t length) override;
    void GetZoneNamesAt(std::uint32_t idLow, std::uint32_t idHigh, char16_t* zone, std::int32_t zoneLength, char16_t* area, std::int32_t areaLength, char16_t* space, std::int32_t spaceLength) override;
    // Works for any live object, not just for parts, and answers null when the ID finds none. The
    // caller owns the record and must hand it back through FreePartInfo.
    PartInfo* GetPartInfo(std::uint32_t idLow, std::uint32_t idHigh) override;
    void FreePartInfo(PartInfo* info) override;
    // The context goes to the callback unchanged. Each record is lent for the length of one
    // callback only, so a plug-in must copy what it wants to keep and must not free the record
    // itself.
    void EnumParts(std::intptr_t context, EnumPartsCallback callback) override;
    // The item stays owned by this object and lasts only until the next call of this method,
    // whatever part or name that call asks for. A caller comparing two items has to copy the
    // first.
    const PartInfoItem* GetExtInfoItem(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* name) override;
    void SetExtInfoItem(std::uint32_t idLow, std::uint32_t idHigh, const PartInfoItem* item) override;
    // The array holds two values for each ID, so count is the number of IDs and half the number of
    // values. Answers -1 when the sheet cannot be opened for the first ID.
    std::int32_t ShowPartProperty(const std::uint32_t* idPairs, std::int32_t count, const PartPageDescription* page, std::int32_t display1, std::int32_t display2, PropertyChangeCallback callbackA, PropertyPartCallback callbackB, std::int32_t multiPageValue) override;
    std::int32_t AddPropertyPage(void* sheet, std::uint32_t idLow, std::uint32_t idHigh, const PartPageDescription* page) override;
    void* CreateTable(std::int32_t columns, std::int32_t rows) override;
    void FreeTable(void* table) override;
    std::int32_t ShowTable(void* table, const char16_t* title) override;
    void SetGridText(void* grid, std::int32_t row, std::int32_t column, const char16_t* text) override;
    void GetGridText(void* grid, std::int32_t row, std::int32_t column, char16_t* buffer, std::int32_t length) override;
    void SetGridFlag(void* grid, std::int32_t index, std::int32_t flag) override;
    void SetGridFlagAgain(void* grid, std::int32_t index, std::int32_t flag) override;
    void SetGridInt(void* grid, std::int32_t value) override;
    void SetGridCellPicture(void* grid, std::int32_t row, std::int32_t column, std::int32_t kind) override;
    void RefreshTable(void* table) override;
    // The size is the wanted extent itself, not a factor; ScalePart turns it into a scale against
    // the master. The same holds for depth and height.
    void SetPartWidth(std::uint32_t idLow, std::uint32_t idHigh, double size) override;
    void SetPartDepth(std::uint32_t idLow, std::uint32_t idHigh, double size) override;
    void SetPartHeight(std::uint32_t idLow, std::uint32_t idHigh, double size) override;
    void SetPartAutoHeight(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag) override;
    void SetPartZPos(std::uint32_t idLow, std::uint32_t idHigh, double height) override;
    void SetPartText1(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text) override;
    void SetPartText2(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text) override;
    void SetPartTableNumber(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text) override;
    // Mode 0 takes the number off the label, mode 1 puts it on the label's second line, and other
    // values change the number alone. The four pointers count only in mode 1, and a null one
    // leaves its setting as it was.
    void SetPartTableNumberEx(std::uint32_t idLow, std::uint32_t idHigh, const char16_t* text, std::int32_t mode, const std::int32_t* display1, const std::uint8_t* style, const std::int32_t* display4, const std::int32_t* display2) override;
    std::int32_t ClearPartTableNumbers() override;
    void UpdatePartsNewTableNum(std::int32_t flag) override;
    void RenumberPartTableNumbers() override;
    std::int32_t ResetPartTableNumbers() override;
    std::int32_t PostCommandToMainFrame(std::uint64_t wParam, std::int64_t lParam) override;
    std::int32_t PostCommandTo3DFrame(std::uint64_t wParam, std::int64_t lParam) override;
    void Redraw3D(std::int32_t unused) override;
    std::int32_t Renew3DView(std::int32_t unused) override;
    std::int32_t GetPicked3DObject(std::int32_t unused) override;
    void SetPicked3DObject(std::int32_t unused, std::int32_t object) override;
    void Show3DObject(std::int32_t unused, std::int32_t object, std::int32_t unused2) override;
    void Set3DObjectTranslucent(std::int32_t unused, std::int32_t object, std::int32_t flag) override;
    void Set3DObjectTransparent(std::int32_t unused, std::int32_t object, std::int32_t flag) override;
    void Hide3DObject(std::int32_t unused, std::int32_t object, std::int32_t unused2) override;
    void ShowAll3DObjects(std::int32_t unused) override;
    std::int32_t Get3DObjectOf(std::uint32_t idLow, std::uint32_t idHigh) override;
    std::int32_t OpenHtml(const char16_t* path) override;
    std::int32_t OpenPdf(const char16_t* path) override;
    void ExpandPartTexts(std::uint32_t idLow, std::uint32_t idHigh) override;
    // Answers the flag as stored, 1 or 0, and also 0 when there is no such part, so a 0 after
    // clearing does not prove that the part exists.
    std::int32_t SetPartFlag(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag) override;
    void SetTableTitle(const char16_t* text) override;
    const char16_t* GetTableTitle() override;
    std::int32_t GetCurrentLayerAgain() override;
    // The records must go back through FreeStorageContents with their count, since the installed
    // services both make and release them.
    void GetStorageContents(std::uint32_t idLow, std::uint32_t idHigh, StorageContentsRecord** records, std::int32_t* count) override;
    void FreeStorageContents(std::int32_t count, StorageContentsRecord** records, std::int32_t flag) override;
    void RemoveStorageContents(std::uint32_t idLow, std::uint32_t idHigh) override;
    void AddContentsDataSet(const std::uint32_t* keys) override;
    void ClearStorageFields() override;
    void AddStorageField(const char16_t* name, std::int32_t type, std::int32_t unused1, std::int32_t unused2) override;
    std::int32_t HasStorageFields() override;
    std::int32_t ShowLayerSelectDialog(std::uint8_t* chosen) override;
    void SetProductCode(const char16_t* text) override;
    std::int32_t IsWalkThroughBarVisible() override;
    std::int32_t Save3DImage(const char16_t* path, std::int32_t width, std::int32_t height) override;
    std::int32_t SaveM3D(const char16_t* path) override;
    char16_t* GetTempFolder(char16_t* buffer, std::int32_t length) override;
    IKVTSApiObject* CreateBitmapButton(std::uint64_t parent, const char16_t* caption, std::uint32_t style, const std::int32_t* rect, std::int32_t controlId, std::uint16_t up, std::uint16_t down, std::uint16_t focus, std::uint16_t disabled, std::uint16_t extra) override;
    void DeleteApiObject(IKVTSApiObject* object) override;
    std::int32_t StartInputMode(std::int32_t type) override;
    void ShowTipText(const char16_t* text) override;
    // The capacity goes in as the number of IDs that idPairs has room for and comes back as the
    // count reported by the list; idPairs needs two values for each ID. With idPairs null only the
    // count is answered. The return value is the capacity pointer itself.
    std::int32_t* GetObjectsBornAfter(std::int32_t step, std::uint32_t* idPairs, std::int32_t* capacity) override;
    // Meant to be called twice: first with points null to learn the count, then with room for two
    // integers for each point and that count passed in.
    void GetObjectPoints(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t* points, std::int32_t* count) override;
    std::int32_t DeleteObject(std::uint32_t idLow, std::uint32_t idHigh) override;
    std::int32_t GetCurrentStep() override;
    void TruncateToStep(std::int32_t step) override;
    void LaunchWizardProgram(std::int32_t kind, const char16_t* program, const char16_t* argument) override;
    std::int32_t PlacePartFile(const char16_t* path, double x, double y) override;
    std::int32_t IsStepPaletteItemVisible() override;
    void GetCurrentLayerInfo(std::int32_t* layer, char16_t* name, std::int32_t nameLength, char16_t* folder, std::int32_t folderLength) override;
    void SetObjectLightSwitch(std::int32_t on) override;
    void Set3DStartOption(std::int32_t on) override;
    std::int32_t DownloadToTempFile(const char16_t* url, const char16_t* target) override;
    std::int32_t GetPartFlagA(std::uint32_t idLow, std::uint32_t idHigh) override;
    void SetPartFlagA(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag) override;
    std::int32_t GetPartFlagB(std::uint32_t idLow, std::uint32_t idHigh) override;
    void SetPartFlagB(std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag) override;
    void SetLayerVisible(std::int32_t layer, std::int32_t visible) override;
    void SetDocumentOption(std::int32_t type, std::int32_t value) override;
    void SetDocumentSwitch1(std::int32_t on) override;
    void SetDocumentSwitch2(std::int32_t on) override;
    void SetDocumentSwitch3(std::int32_t on) override;
    void SetDocumentSwitch4(std::int32_t on) override;
    void SetDocumentSwitch5(std::int32_t on) override;
    void SetDocumentSwitch6(std::int32_t on) override;
    void SetDocumentSwitch7(std::int32_t on) override;
    std::int32_t IsColorPaletteVisible() override;

private:
    // Can be null, and so can List; callers test the result unless a successful FindLive has
    // already shown that there is a list.
    CCorbelDoc* Document() const;
    skPrimitiveList* List() const;
    // The first live object with the ID, or null.
    skPrimitive* FindLive(std::uint32_t idLow, std::uint32_t idHigh) const;
    // Also null when the ID belongs to a live object that is not a part.
    skPart* FindLivePart(std::uint32_t idLow, std::uint32_t idHigh) const;
    // The part to change in the current undo step: the part itself when it was born in that
    // step, else a copy born in it that replaces the part.
    skPart* PartForChange(skPart& part);
    // Scales the part so that the master's extent becomes the size.
    void ScalePart(std::uint32_t idLow, std::uint32_t idHigh, double size, double (*extentOf)(const skPartMaster&),
                   double skPart::*scale);
    void SetLockSwitch(int number, std::int32_t on);
    using PartFlags = std::map<std::uint64_t, std::int32_t>;
    // The map is a parameter so that flags A and B share one set of rules for missing parts and
    // missing entries.
    std::int32_t GetStoredPartFlag(const PartFlags& flags, std::uint32_t idLow, std::uint32_t idHigh) const;
    void StorePartFlag(PartFlags& flags, std::uint32_t idLow, std::uint32_t idHigh, std::int32_t flag);

    // Held by reference for this object's whole life, so the application has to outlive it.
    CCorbelApp& m_app;
    // Stands in whenever no services are installed, which keeps m_services from being null and
    // lets the operations call through it without a test.
    HostApiServices m_noServices;
    // Not owned: whoever installs services must keep them alive until SetServices is called again,
    // with null to return to m_noServices.
    HostApiServices* m_services = &m_noServices;
    QString m_tableTitle;
    std::u16string m_tableTitleText;
    // Keeps the last item GetExtInfoItem answered alive for the plug-in. The deleter is a function
    // pointer, so the constructor has to supply one; this member cannot be default-initialised.
    std::unique_ptr<PartInfoItem, void (*)(PartInfoItem*)> m_extItem;
    // Flags A and B of parts, by object ID (a copy born in a later step keeps its ID).
    PartFlags m_partFlagsA;
    // Kept apart from A so that the same ID can carry both flags independently. Neither map is
    // part of the document's list, so setting a flag makes no copy of the part.
    PartFlags m_partFlagsB;
    bool m_documentSwitch2 = false;
};
