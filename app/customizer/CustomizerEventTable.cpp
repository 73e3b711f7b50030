/*
 * Maps each customizer event number to the name a plug-in exports, the record slots its callback
 * takes and the place its answer goes. Small constexpr helpers build the argument descriptions,
 * named lists group them, and the rows of kEvents view those lists through spans. CustomizerHost
 * asks FindEvent at registration for the name to look up, and again at a raise for the arguments
 * and the answer. The rows are thus a binary contract with the plug-ins: changing the order or
 * kind of an argument here makes existing callbacks read wrong values.
 */
#include "app/customizer/CustomizerEventTable.h"

#include <array>

namespace CustomizerEvents {
namespace {

// Record and Window need no slot number, so their index stays 0 and ArgumentValue does not read
// it.
constexpr Arg kRecord{ArgKind::Record};
constexpr Arg kWindow{ArgKind::Window};
// n is the slot number counted from 1, not the position in the argument list: Int(7) passes Param7
// wherever it stands. Neither the cast to a byte nor the later slot lookup checks the range, so n
// must exist for its kind, here 1 to 14.
constexpr Arg Int(int n) { return {ArgKind::Int, std::uint8_t(n)}; }
// The Ref kinds hand out the slot's address, so a callback can write straight into the record
// whatever the event's Answer says.
constexpr Arg IntRef(int n) { return {ArgKind::IntRef, std::uint8_t(n)}; }
constexpr Arg RealRef(int n) { return {ArgKind::RealRef, std::uint8_t(n)}; }
constexpr Arg Value(int n) { return {ArgKind::Value, std::uint8_t(n)}; }
constexpr Arg ValueRef(int n) { return {ArgKind::ValueRef, std::uint8_t(n)}; }
constexpr Arg Text(int n) { return {ArgKind::Text, std::uint8_t(n)}; }
constexpr Arg Narrow(int n) { return {ArgKind::NarrowText, std::uint8_t(n)}; }

// Argument lists shared by several events.
constexpr std::array<Arg, 0> kNone{};
constexpr std::array<Arg, 1> kWindowOnly{kWindow};
constexpr std::array<Arg, 1> kText1{Text(1)};
constexpr std::array<Arg, 1> kObjectId{Value(6)};
// Param7 goes by address, so a plug-in answers by writing to it; the events with this list ignore
// the return value.
constexpr std::array<Arg, 2> kWindowAndAnswer{kWindow, IntRef(7)};
// Here Param7 goes by value. Event 100 stores the return value back into Param7, while 53, 75 and
// 101 discard it.
constexpr std::array<Arg, 2> kWindowAndNumber{kWindow, Int(7)};
constexpr std::array<Arg, 2> kTwoWindows{kWindow, Int(1)};
// Int(1) and Value(1) are different slots: the 32-bit Param1 and the pointer-sized Value1.
constexpr std::array<Arg, 4> kTableWindows{kWindow, Int(1), Int(2), Value(1)};
constexpr std::array<Arg, 4> kTable{kWindow, Value(1), Value(2), Value(3)};
// Only Param9 can be changed by the callback; the other slots arrive as plain values.
constexpr std::array<Arg, 7> kTableMove{kWindow, Value(1), Value(2), Value(3), Int(7), Int(8), IntRef(9)};
constexpr std::array<Arg, 5> kDrop{kWindow, Value(1), Value(6), Value(10), Value(11)};

constexpr std::array<Arg, 5> kAppStrings{ValueRef(1), ValueRef(2), ValueRef(3), ValueRef(4), ValueRef(5)};
// Unlike the title and about slots below, these two go by value: the callback sees what the raiser
// stored but cannot replace the slots' contents.
constexpr std::array<Arg, 2> kIcons{Value(1), Value(2)};
constexpr std::array<Arg, 1> kTitle{ValueRef(1)};
constexpr std::array<Arg, 2> kAbout{ValueRef(1), ValueRef(2)};
// Text1 serves both ways: it is the text passed in, and a non-null answer to event 10 replaces it.
constexpr std::array<Arg, 2> kResourceString{Int(7), Text(1)};
// Param7 is the one input by value. The other nine slots go by address for the callback to fill,
// and its return value only decides whether Result becomes 1 or 0.
constexpr std::array<Arg, 10> kColorSetting{Int(7),     IntRef(8),  RealRef(1), RealRef(2),  RealRef(3),
                                            RealRef(4), RealRef(5), RealRef(6), ValueRef(1), ValueRef(2)};
// Fourteen arguments, exactly kMaxArgs. A longer list needs that constant raised first, because
// RaiseEvent writes the arguments into an array of that size.
constexpr std::array<Arg, 14> kLightSetting{Int(7),     IntRef(8),  RealRef(1), RealRef(2), RealRef(3),
                                            RealRef(4), RealRef(5), RealRef(6), RealRef(7), RealRef(8),
                                            RealRef(9), RealRef(10), IntRef(9), ValueRef(1)};
constexpr std::array<Arg, 3> kTempFileSaved{Text(1), Text(2), Int(7)};
constexpr std::array<Arg, 2> kDocumentFileOpen{Text(1), ValueRef(1)};
// The one list that passes the record itself, so its callback can reach every slot and depends on
// the memory layout of tagCUSTOMEVENT.
constexpr std::array<Arg, 3> kNewDocumentMenu{kRecord, IntRef(7), IntRef(8)};
constexpr std::array<Arg, 8> kCellClick{kWindow, Value(1), Value(2), Value(3), Int(7), Int(8), Int(9), IntRef(10)};
constexpr std::array<Arg, 2> kPropertySheet{kWindow, Value(1)};
constexpr std::array<Arg, 3> kContextMenu{kWindow, Int(5), Int(7)};
constexpr std::array<Arg, 6> kThumbnailSize{kWindow, Int(7), IntRef(8), IntRef(9), IntRef(10), IntRef(11)};
constexpr std::array<Arg, 4> kPaletteMenu{kWindow, Int(5), Int(7), Int(8)};
constexpr std::array<Arg, 4> kMenuUpdate{kWindow, Int(8), IntRef(9), Value(1)};
constexpr std::array<Arg, 3> kSaveFile{Int(7), Int(12), Value(1)};
constexpr std::array<Arg, 2> kCanLoadParts{kWindow, Text(1)};
// Param8 to Param10 can be written through their addresses, while Param7 receives the return value
// of event 80.
constexpr std::array<Arg, 5> kRenderSetting{kWindow, Narrow(1), IntRef(8), IntRef(9), IntRef(10)};
constexpr std::array<Arg, 4> kRender{kWindow, Narrow(1), Int(7), Int(8)};
constexpr std::array<Arg, 1> kRaytrace{IntRef(7)};
constexpr std::array<Arg, 6> kDownload{kWindow, Value(1), Value(6), Narrow(1), ValueRef(2), ValueRef(7)};
constexpr std::array<Arg, 5> kConvert{Int(7), Value(1), Value(6), ValueRef(2), ValueRef(7)};
// Event 95 has two ways out: Value6 through its address and Value1 from the return value.
constexpr std::array<Arg, 1> kLayerData{ValueRef(6)};
constexpr std::array<Arg, 1> kClipboardFormat{ValueRef(1)};
constexpr std::array<Arg, 1> kFreeData{Value(1)};
constexpr std::array<Arg, 3> kWizardMessage{kWindow, Value(1), Value(6)};

// Each name is looked up with dlsym, so it must match the exported symbol letter for letter.
// Numbers must stay below kEventCount, since registration only tries 0 to 110. Some numbers in
// that range, such as 3, 14 and 49, have no row. The spans point at the arrays above, which live
// as long as the program.
const Event kEvents[] = {
    {1, "OnLoadCustomizer", kNone, Answer::None},
    {2, "OnGetAppString", kAppStrings, Answer::None},
    {4, "OnBeforeLoadSettings", kNone, Answer::None},
    {5, "OnAppInit", kWindowOnly, Answer::None},
    {6, "OnGetAppIcon", kIcons, Answer::None},
    {7, "OnSetAppTitle", kTitle, Answer::None},
    {8, "OnAppAboutBox", kAbout, Answer::None},
    {9, "OnAppExit", kNone, Answer::None},
    {10, "OnGetResourceString", kResourceString, Answer::TextReplacement},
    {11, "OnGetDefaultColorSetting", kColorSetting, Answer::ResultNonZero},
    {12, "OnGetDefaultLightCount", kNone, Answer::Param7},
    {13, "OnGetDefaultLightSetting", kLightSetting, Answer::ResultNonZero},
    {15, "OnArrangeParts", kObjectId, Answer::None},
    {16, "OnDeleteParts", kObjectId, Answer::None},
    {17, "OnCopyParts", kNone, Answer::None},
    {18, "OnCutParts", kObjectId, Answer::None},
    {19, "OnPasteParts", kNone, Answer::None},
    {20, "OnInitDocument", kNone, Answer::None},
    {21, "OnNewDocument", kNone, Answer::None},
    {22, "OnOpenDocument", kText1, Answer::None},
    {23, "OnSaveDocument", kText1, Answer::None},
    {24, "OnCloseDocument", kText1, Answer::None},
    {25, "OnModifyDocument", kText1, Answer::None},
    {26, "OnUpdatePartsGroupNumber", kNone, Answer::None},
    {27, "OnTempFileSaved", kTempFileSaved, Answer::ResultNonZero},
    {28, "OnDocumentFileOpen", kDocumentFileOpen, Answer::ResultNonZero},
    {29, "OnNewDocumentMenu", kNewDocumentMenu, Answer::None},
    {30, "OnShowPartsTable", kWindowAndAnswer, Answer::None},
    {31, "OnShowZonePartsTable", kWindowAndAnswer, Answer::None},
    {32, "OnShowFloorPartsTable", kWindowAndAnswer, Answer::None},
    {33, "OnCreatePartsTable", kTableWindows, Answer::None},
    {34, "OnClosePartsTable", kTableWindows, Answer::None},
    {35, "OnPartsTableRowUp", kTableMove, Answer::None},
    {36, "OnPartsTableRowDown", kTableMove, Answer::None},
    {37, "OnPartsTableRowTop", kTableMove, Answer::None},
    {38, "OnPartsTableRowBottom", kTableMove, Answer::None},
    {39, "OnPartsTableColLeft", kTableMove, Answer::None},
    {40, "OnPartsTableColRight", kTableMove, Answer::None},
    {41, "OnPartsTableInitGrid", kTable, Answer::None},
    {42, "OnPartsTableChanged", kTableMove, Answer::None},
    {43, "OnPartsTableCellClick", kCellClick, Answer::None},
    {44, "OnPartsTableApplyPlain", kTable, Answer::None},
    {45, "OnShowObjectProperty", kWindowAndAnswer, Answer::None},
    {46, "OnShowPartsProperty", kWindowAndAnswer, Answer::None},
    {47, "OnShowPartsPropertyEx", kPropertySheet, Answer::None},
    {48, "OnShowContextMenu", kContextMenu, Answer::None},
    {50, "OnGetPartsThumbNailSize", kThumbnailSize, Answer::None},
    {51, "OnPaletteContextMenu", kPaletteMenu, Answer::None},
    {52, "OnCustomizerMenuUpdateCommand", kMenuUpdate, Answer::Param7},
    {53, "OnLayerChange", kWindowAndNumber, Answer::None},
    {55, "OnShow3DView", kTwoWindows, Answer::None},
    {56, "OnClose3DView", kTwoWindows, Answer::None},
    {57, "On3DViewShowContextMenu", kWindowOnly, Answer::ResultNonZero},
    {58, "OnMmiInitialize", kTwoWindows, Answer::None},
    {59, "OnMmiSaveFile", kSaveFile, Answer::None},
    {65, "OnWizardMenuAssist", kWindowAndAnswer, Answer::None},
    {66, "OnWizardMenuWizard", kWindowAndAnswer, Answer::None},
    {67, "OnWizardMenuSample", kWindowAndAnswer, Answer::None},
    {68, "OnWizardMenuOpen", kWindowAndAnswer, Answer::None},
    {69, "OnWizardMenuNew", kWindowAndAnswer, Answer::None},
    {75, "OnInitPalette", kWindowAndNumber, Answer::None},
    {76, "IsCanLoadParts", kCanLoadParts, Answer::ResultNonZero},
    {80, "OnShowRazevudiSetting", kRenderSetting, Answer::Param7},
    {81, "OnDoRazevudiRender", kRender, Answer::None},
    {82, "IsExistRazevudi", kNone, Answer::Param7},
    {83, "IsRazevudiConnector", kNone, Answer::Param7},
    {84, "OnBeforeRaytraceFileOut", kRaytrace, Answer::None},
    {90, "GetSplashBitmap", kNone, Answer::StoreAtValue1},
    {92, "OnDownloadM3DData", kDownload, Answer::ResultLowByte},
    {93, "ConvertM3DData", kConvert, Answer::ResultLowByte},
    {95, "GetLayerData", kLayerData, Answer::Value1},
    {97, "GetClipboardFormat", kClipboardFormat, Answer::None},
    {98, "FreeData", kFreeData, Answer::None},
    {100, "OnEscKeyDown", kWindowAndNumber, Answer::Param7},
    {101, "OnModeDispatch", kWindowAndNumber, Answer::None},
    {102, "OnWizardMessage", kWizardMessage, Answer::None},
    {105, "On3DViewDragOver", kDrop, Answer::Value7},
    {106, "On3DViewDrop", kDrop, Answer::Result2LowByte},
};

} // namespace

// Searches the rows one by one, so their order does not matter, but a number used twice would only
// ever yield its first row. FindEvent(4) returns the OnBeforeLoadSettings row; FindEvent(3)
// returns null, which callers must expect for numbers inside the valid range too.
const Event* FindEvent(int number)
{
    for (const Event& event : kEvents) {
        if (event.number == number)
            return &event;
    }
    return nullptr;
}

} // namespace CustomizerEvents
