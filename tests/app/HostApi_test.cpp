// The host API as plug-ins meet it: a plug-in built against the interface header alone finds
// GetKVTSAPI from its own initialisation on and calls operations by their place; the operations
// on the registry, the selection, parts, table numbers, undo steps, options and windows; the part
// property sheet a plug-in opens, its pages and the Properties events it answers.

#include "StartupFixture.h"

#include "app/customizer/PropertyEvents.h"
#include "app/hostapi/CKVTSApi.h"
#include "app/mainframe/ShellDialogs.h"
#include "document/CCorbelDoc.h"
#include "document/CCorbelDocState.h"
#include "document/PartSheetContextFor.h"
#include "document/contents/CDlgSelectSearchParts.h"
#include "elements/floor/skFloor.h"
#include "elements/polygon/skPolygon.h"
#include "elements/room/skRoom.h"
#include "elements/zone/skZone.h"
#include "parts/PartMasters.h"
#include "parts/part/skPart.h"
#include "parts/sheets/CPartsPropertyPageInfo.h"
#include "parts/sheets/PartPropertySheets.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "uikit/ColorPicker.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <QFileInfo>

#include <dlfcn.h>

namespace {

// Takes the place of the host's services, so a test can see which input modes get through the API
// and can download without a network. It is handed over by pointer, and a test sets the pointer
// back to null before its local object ends.
class RecordingServices : public HostApiServices
{
public:
    int StartInputMode(int type) override
    {
        modes.push_back(type);
        return 1;
    }
    // A download that always arrives, as "part.m3d" holding "downloaded".
    QString DownloadToFolder(const QString&, const QString& folder) override
    {
        const QString path = QDir(folder).filePath(QStringLiteral("part.m3d"));
        QFile file(path);
        // An empty path is the answer when the file cannot be created.
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("downloaded");
        return path;
    }
    std::vector<int> modes;
};

// Starts a whole application with the test plug-in loaded and leaves an undo step open and two
// part masters ready. The tests call the API directly or through the plug-in's exported functions,
// then check the document's objects.
class HostApiTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        InstallProgram();
        // The plug-in has to be in the Customizer folder before InitInstance, which loads it and
        // raises event 1.
        QFile::copy(QStringLiteral(HOST_API_PLUGIN), Program("Customizer/HostApiPlugin.so"));
        windows.wizardResult = 1;
        app = std::make_unique<CCorbelApp>(Options(), &windows);
        ASSERT_EQ(app->InitInstance(), CCorbelApp::StartResult::Running);
        api = GetKVTSAPI();
        ASSERT_NE(api, nullptr);
        // Objects added by a test fall into this step. A test that needs them to belong to an
        // earlier step opens another one.
        api->BeginUndoStep();
        list = app->GetDocumentObject()->GetPrimitiveList();
        // release() gives the master up to the document. Only the index is kept, and AddPart turns
        // it back into the master.
        deskIndex = app->GetDocumentObject()->AddPartMaster(parttest::MakeDesk().release());
        auto flat = parttest::MakeDesk();
        flat->Name1 = QStringLiteral("平机");
        flat->PlanBox = skRect(0, 0, 0, 600); // no width to scale
        flatIndex = app->GetDocumentObject()->AddPartMaster(flat.release());
    }
    void TearDown() override
    {
        // The application was given a pointer to the base fixture's windows, so it goes before the
        // base is torn down.
        app.reset();
        StartupTest::TearDown();
    }

    // Puts an object into the document as a finished one: bounds computed and stored, birth
    // recorded in the list, then appended. It returns the same pointer, so calls can be nested.
    template <class T>
    T* Add(T* object)
    {
        skRect bounds;
        object->CalcBounds(bounds, nullptr);
        object->SetBounds(bounds);
        object->SetBornAtLast(*list);
        list->AddTail(object);
        return object;
    }
    // A negative index means the desk master. The part sits at (x, 0), and the 5 given to the
    // constructor comes back later as the LAYER item.
    skPart* AddPart(double x, int masterIndex = -1)
    {
        const int index = masterIndex < 0 ? deskIndex : masterIndex;
        auto* part = new skPart(app->GetDocumentObject()->GetPartMasterAt(index), 0, 5, nullptr, 0.0, 0.0);
        part->m_masterIndex = index;
        part->m_position = skPoint(x, 0);
        return Add(part);
    }
    skPolygon* AddPolygon()
    {
        // Clockwise.
        return Add(new skPolygon({skPoint(0, 0), skPoint(100, 100), skPoint(100, 0)}, 1, 0, 0, 0));
    }
    // A change in a later undo step replaces an object by a copy with the same ID, so a pointer
    // from before the change may name the superseded object. This finds the live one by ID, or
    // gives null when the object was deleted.
    skPrimitive* Live(const skPrimitive* object) const
    {
        const std::uint64_t id = object->m_id.GetValue();
        return list->FindFirst([&](skPrimitive* o) { return o->m_id.GetValue() == id && list->IsLive(o); });
    }
    // Looks a function up by name in the first loaded module. The exports have C linkage, so
    // nothing checks F against the real signature: it must match the plug-in's definition exactly.
    template <class F>
    F PluginProc(const char* name) const
    {
        return reinterpret_cast<F>(dlsym(app->Host().Modules().at(0)->handle, name));
    }

    std::unique_ptr<CCorbelApp> app;
    // Borrowed from the application. Once app is reset, GetKVTSAPI answers null and this pointer
    // must not be used.
    IKVTSApi* api = nullptr;
    // The document's own list, valid only as long as app lives.
    skPrimitiveList* list = nullptr;
    int deskIndex = -1;
    int flatIndex = -1;
};

TEST_F(HostApiTest, APluginReachesTheHostFromItsOwnStartAndCallsByPlace)
{
    // The plug-in asked for this pointer in its library constructor, so the host must publish the
    // API before it loads any plug-in.
    EXPECT_EQ(PluginProc<IKVTSApi* (*)()>("PluginApiAtLoad")(), api);
    EXPECT_EQ(PluginProc<IKVTSApi* (*)()>("PluginApiAtEvent1")(), api);
    // The plug-in wrote the 7 in event 1. Reading it here shows that the write went through the
    // same registry section.
    EXPECT_EQ(api->GetProfileInt(u"Plugin", u"Loaded", 0), 7);

    // Three selected objects, none primary: elements 1 and 2 filled, element 0 untouched.
    skPart* a = AddPart(0);
    skPart* b = AddPart(2000);
    skPolygon* c = AddPolygon();
    AddPart(4000);
    for (skPrimitive* object : {static_cast<skPrimitive*>(a), static_cast<skPrimitive*>(b), static_cast<skPrimitive*>(c)})
        object->Select();
    // Room for three ID pairs. The two marker values in the first pair show whether the call
    // writes there when no object is primary. The polygon's ID finds no room, yet the count
    // returned is still 3.
    std::uint32_t pairs[6] = {0xAAAA, 0xBBBB, 0, 0, 0, 0};
    std::int32_t kinds = -1;
    EXPECT_EQ(PluginProc<std::int32_t (*)(std::uint32_t*, std::int32_t, std::int32_t*)>("PluginSelection")(pairs, 3, &kinds), 3);
    EXPECT_EQ(kinds, 0) << "a part and a polygon are of mixed kinds";
    EXPECT_EQ(pairs[0], 0xAAAAu);
    EXPECT_EQ(pairs[1], 0xBBBBu);
    EXPECT_EQ(MakeObjectID(pairs[2], pairs[3]), a->m_id.GetValue());
    EXPECT_EQ(MakeObjectID(pairs[4], pairs[5]), b->m_id.GetValue());
    // With the polygon out of the selection two parts remain, so the mask changes from 0 for mixed
    // kinds to the parts' 0x40.
    c->Deselect();
    a->SelectPrimary();
    EXPECT_EQ(api->GetSelectedKindMask(), 0x40);
    EXPECT_EQ(api->GetPrimarySelectedID(), a->m_id.GetValue());

    const auto enumerate = PluginProc<std::int32_t (*)(std::int32_t, std::int32_t*)>("PluginEnumerate");
    std::int32_t parts = 0;
    EXPECT_EQ(enumerate(0, &parts), 1) << "a stop on index 0 ends the walk";
    // No index equals -1, so the callback never asks to stop and is called once for each live
    // object.
    EXPECT_EQ(enumerate(-1, &parts), list->CountAlive());
    // The three desks selected or not; the polygon has another kind mask and is not counted.
    EXPECT_EQ(parts, 3);

    // The plug-in calls this operation by its slot. The locks checked below stay off, which shows
    // that no neighbouring slot was hit.
    PluginProc<void (*)(std::int32_t)>("PluginLockFreeWalls")(1);
    CCorbelDoc& document = *app->GetDocumentObject();
    EXPECT_TRUE(document.m_bFreeWallLocked);
    EXPECT_FALSE(document.m_bRoomWallLocked || document.m_bBeamLocked || document.m_bCeilingLocked);

    // Ends the application inside the test to see the API withdrawn. The reset in TearDown then
    // finds an empty pointer and does nothing.
    app.reset();
    EXPECT_EQ(GetKVTSAPI(), nullptr);
}

TEST_F(HostApiTest, RegistryAndBuffersKeepToTheirSizes)
{
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    // The size is given in bytes: 16 bytes hold 8 characters, so seven letters of the eight-letter
    // default and the terminator fit. A non-zero result means the value was missing and the
    // default was used; a stored value gives 0.
    EXPECT_NE(api->GetProfileString(u"Nowhere", u"Name", buffer, sizeof(buffer), u"fallback"), 0);
    EXPECT_EQ(QString::fromUtf16(buffer), "fallbac") << "only what fits, terminated";

    EXPECT_EQ(api->WriteProfileString(u"Plugin", u"Name", u"Desk"), 0);
    EXPECT_EQ(api->WriteProfileDouble(u"Plugin", u"Scale", 2.5), 0);
    EXPECT_EQ(api->GetProfileString(u"Plugin", u"Name", buffer, sizeof(buffer), u"fallback"), 0);
    EXPECT_EQ(QString::fromUtf16(buffer), "Desk");
    EXPECT_EQ(api->GetProfileDouble(u"Plugin", u"Scale", 0.0), 2.5);
    EXPECT_EQ(api->GetProfileDouble(u"Plugin", u"Missing", -1.0), -1.0);
    EXPECT_EQ(api->GetProfileInt(u"Nowhere", u"Missing", 42), 42);

    // A path as long as the buffer arrives without a terminator; a shorter one zero-filled.
    char16_t path[4] = {u'x', u'x', u'x', u'x'};
    // Here the size counts characters, not bytes. The check passes an explicit length because four
    // characters of the path fill the array and leave no terminator.
    api->GetTempFolder(path, 4);
    EXPECT_EQ(QString::fromUtf16(path, 4), app->GetTempWorkFolder().left(4));
    char16_t wide[512];
    std::fill(std::begin(wide), std::end(wide), u'x');
    api->GetAppPath(wide, 512);
    EXPECT_EQ(QString::fromUtf16(wide), app->GetProgramFolder());
    // The array was filled with x, so a zero in its last element shows that the rest was cleared
    // and not just the one character after the path.
    EXPECT_EQ(wide[511], u'\0');

    EXPECT_EQ(api->GetLocaleID(), 1041);
    std::uint16_t version[4] = {};
    // Eight of the twelve output pointers are null: a caller may leave out the values it does not
    // want.
    EXPECT_TRUE(api->GetAppVersion(&version[0], &version[1], &version[2], &version[3], nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(version[0], 3);
    EXPECT_EQ(QString::fromUtf16(api->GetTableTitle()), "備品番号");
}

TEST_F(HostApiTest, PartInformationRecords)
{
    skPart* part = AddPart(0);
    // The desk master is 1200 wide, so a scale of 0.5 must be reported as a WIDTH of 600.
    part->m_widthScale = 0.5;
    part->m_price = 1234567;
    skPart* priced = AddPart(2000);
    priced->m_price = 99;
    // PRICE is also a built-in item, filled from m_price. Giving the two different values, 500 and
    // 99, shows which one the record reports.
    priced->m_extData.SetItem({"PRICE", CPrimitiveAttribute::TypeInteger, 500, 0.0, {}});
    priced->m_extData.SetItem({"ROOM_CODE", CPrimitiveAttribute::TypeText, 0, 0.0, "A-1"});

    // Lists the names in record order, so the comparisons below fix the order as well as the set
    // of items. Plug-ins may reach items by index, as the checks below do.
    const auto items = [](const PartInfo& info) {
        QStringList names;
        for (int i = 0; i < info.itemCount; ++i)
            names << QString::fromUtf16(info.items[i]->name);
        return names;
    };
    // The record is handed to the caller, who gives it back through FreePartInfo. An ID that names
    // no object gives null instead of a record.
    PartInfo* info = api->GetPartInfo(part->m_id.Low(), part->m_id.High());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kindMask, 0x40);
    EXPECT_EQ(info->selected, 0);
    EXPECT_EQ(items(*info).join(','), "CLASS1,CLASS2,MAKER,NAME1,NAME2,PRODUCT_NUMBER1,PRODUCT_NUMBER2,COLOR,SPEC,"
                                      "WIDTH,DEPTH,HEIGHT,AUTO_HEIGHT,ZPOS,PRICE,REAL_AREA,WORK_AREA,MOVE_AREA,"
                                      "FILE_METER,PARTS_GROUP_NUM,DISP_KIND1,DISP_KIND2,LAYER");
    EXPECT_EQ(QString::fromUtf16(info->items[3]->text), "机");
    // Index 9 is WIDTH, 14 is PRICE and 22 is LAYER in the order just checked. The price arrives
    // as text with thousands separators.
    EXPECT_EQ(info->items[9]->doubleValue, 600.0);
    EXPECT_EQ(QString::fromUtf16(info->items[14]->text), "1,234,567");
    EXPECT_EQ(info->items[22]->intValue, 5);
    api->FreePartInfo(info);

    // An extended item of a built-in name replaces that item's type and value; others follow.
    info = api->GetPartInfo(priced->m_id.Low(), priced->m_id.High());
    // PRICE keeps its place at index 14 but is now an integer of 500, and the 99 in m_price no
    // longer shows.
    EXPECT_EQ(info->items[14]->type, PartInfoItem::TypeInteger);
    EXPECT_EQ(info->items[14]->intValue, 500);
    // Extended items without a built-in namesake go in ahead of LAYER, which stays last. Its index
    // therefore moves from 22 to 23 for this part.
    EXPECT_EQ(items(*info).mid(22).join(','), "ROOM_CODE,LAYER");
    api->FreePartInfo(info);

    // The record's kind is that of the most specific class with a bit of its own there: a room
    // reports the floor bit (the selection's mask keeps the room's own).
    const skPolygon* polygon = AddPolygon();
    skRoom* room = Add(new skRoom);
    const std::pair<const skPrimitive*, std::int32_t> kinds[] = {
        {polygon, 0x2}, {Add(new skFloor), 0x8}, {room, 0x8}, {Add(new skZone), 0x20000}};
    for (const auto& [object, kind] : kinds) {
        info = api->GetPartInfo(object->m_id.Low(), object->m_id.High());
        EXPECT_EQ(info->kindMask, kind) << object->GetRuntimeClass()->GetClassName();
        // Objects that are not parts carry a single item, their layer.
        EXPECT_EQ(items(*info).join(','), "LAYER");
        api->FreePartInfo(info);
    }
    // The same room that gave 0x8 in its record gives 0x400000 here, so the two masks cannot be
    // compared with each other.
    room->Select();
    EXPECT_EQ(api->GetSelectedKindMask(), 0x400000);
    room->Deselect();
    EXPECT_EQ(api->GetPartInfo(0xDEAD, 0), nullptr);
    // Freeing null is allowed, so a caller may pass on the result of a failed GetPartInfo.
    api->FreePartInfo(nullptr);

    const PartInfoItem* code = api->GetExtInfoItem(priced->m_id.Low(), priced->m_id.High(), u"ROOM_CODE");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(QString::fromUtf16(code->text), "A-1");
    char16_t name[] = u"ROOM_CODE";
    char16_t text[] = u"B-2";
    const PartInfoItem changed{name, PartInfoItem::TypeText, 0, 0.0, text};
    api->SetExtInfoItem(priced->m_id.Low(), priced->m_id.High(), &changed);
    EXPECT_EQ(priced->m_extData.FindItem("ROOM_CODE")->textValue, "B-2");
    // The polygon exists but has no such item; that answers null too, so null does not tell a
    // missing item from a missing object.
    EXPECT_EQ(api->GetExtInfoItem(polygon->m_id.Low(), polygon->m_id.High(), u"ROOM_CODE"), nullptr);
}

TEST_F(HostApiTest, PartChangesMakeOneCopyPerUndoStep)
{
    skPart* part = AddPart(0);
    // Makes the part belong to an earlier step, which is the condition for the first change to
    // copy it.
    api->BeginUndoStep();
    const std::uint32_t low = part->m_id.Low();
    const std::uint32_t high = part->m_id.High();

    // 600 over the master's 1200 gives a scale of 0.5. The original keeps its state so that undo
    // can bring it back.
    api->SetPartWidth(low, high, 600);
    auto* copy = static_cast<skPart*>(Live(part));
    ASSERT_NE(copy, part) << "a part of an earlier step is replaced by a copy";
    EXPECT_EQ(copy->m_widthScale, 0.5);
    // Taken after the copy was made, so an equal count later means that further changes in this
    // step added no object.
    const auto objects = list->GetCount();
    // 2400 over 1200 gives 2.0. The width is measured against the master, not against the 600 set
    // before.
    api->SetPartWidth(low, high, 2400);
    api->SetPartZPos(low, high, 720);
    EXPECT_EQ(Live(part), copy) << "the copy of this step changes in place";
    EXPECT_EQ(list->GetCount(), objects);
    EXPECT_EQ(copy->m_widthScale, 2.0);
    EXPECT_EQ(copy->m_bottomHeight, 720.0);

    skPart* flat = AddPart(3000, flatIndex);
    api->BeginUndoStep();
    // The scale is the width divided by the master's width, which is 0 for this part. The call has
    // to leave before it copies anything, so the original stays live.
    api->SetPartWidth(flat->m_id.Low(), flat->m_id.High(), 500);
    EXPECT_EQ(Live(flat), flat) << "no width to scale: untouched and no copy";
    EXPECT_EQ(flat->m_widthScale, 1.0);

    // Mode 1 on a part that already shows its table number keeps the display values.
    copy->m_attrDisp.m_display2 = skPart::kTableNumberCode;
    // The 7 differs from the colour 3 passed to the call below, so the result shows which of the
    // two was kept.
    copy->m_attrDisp.m_color = 7;
    const std::int32_t colour = 3;
    api->SetPartTableNumberEx(low, high, u"A-01", 1, &colour, nullptr, nullptr, nullptr);
    auto* numbered = static_cast<skPart*>(Live(part));
    EXPECT_EQ(numbered->m_tableNumber, "A-01");
    EXPECT_EQ(numbered->m_attrDisp.m_color, 7);
    // An empty number also takes the table-number display away: the second display kind falls back
    // to 0.
    api->SetPartTableNumberEx(low, high, u"", 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(static_cast<skPart*>(Live(part))->m_attrDisp.m_display2, 0);

    EXPECT_EQ(api->SetPartFlag(low, high, 5), 1);
    // Flags are stored as yes or no. Writing 9 reads back as 1, and flag B is not touched by it.
    api->SetPartFlagA(low, high, 9);
    EXPECT_EQ(api->GetPartFlagA(low, high), 1);
    EXPECT_EQ(api->GetPartFlagB(low, high), 0);
    EXPECT_EQ(api->SetPartFlag(0xDEAD, 0, 1), 0);
}

TEST_F(HostApiTest, StepsObjectsAndGeometry)
{
    // Remembered before the new step opens, so that the five polygons count as born after it.
    const std::int32_t step = api->GetCurrentStep();
    api->BeginUndoStep();
    std::vector<skPrimitive*> born;
    for (int i = 0; i < 5; ++i)
        born.push_back(AddPolygon());
    std::uint32_t pairs[6] = {};
    // The count goes both ways: on entry the pairs that fit, on return the number of objects
    // found, which can be larger. A caller can ask with a null array first and then size its own.
    std::int32_t capacity = 2;
    EXPECT_EQ(api->GetObjectsBornAfter(step, pairs, &capacity), &capacity);
    EXPECT_EQ(capacity, 5) << "two pairs written, five counted";
    EXPECT_NE(MakeObjectID(pairs[0], pairs[1]), 0u);
    EXPECT_NE(MakeObjectID(pairs[2], pairs[3]), 0u);
    EXPECT_EQ(pairs[4] | pairs[5], 0u) << "nothing beyond the capacity";
    capacity = 0;
    api->GetObjectsBornAfter(step, nullptr, &capacity);
    EXPECT_EQ(capacity, 5) << "a null array only counts";

    // A clockwise triangle comes out counter-clockwise.
    auto* triangle = static_cast<skPolygon*>(born[0]);
    std::int32_t count = 0;
    // The first call has no array and only yields the number of points. Each point takes two
    // integers, so three points need the six elements below.
    api->GetObjectPoints(triangle->m_id.Low(), triangle->m_id.High(), nullptr, &count);
    ASSERT_EQ(count, 3);
    std::int32_t points[6] = {};
    api->GetObjectPoints(triangle->m_id.Low(), triangle->m_id.High(), points, &count);
    // Twice the signed area by the cross product. In the order the polygon was made, (0,0),
    // (100,100), (100,0), it is 100*0 - 100*100 = -10000; positive means the order was turned
    // round.
    const double area = (points[2] - points[0]) * (points[5] - points[1]) - (points[4] - points[0]) * (points[3] - points[1]);
    EXPECT_GT(area, 0.0);

    const std::int32_t before = api->GetCurrentStep();
    EXPECT_EQ(api->DeleteObject(0xDEAD, 0), 0);
    EXPECT_EQ(api->GetCurrentStep(), before + 1) << "the step is opened even for an unknown ID";
    // This deletion opens a second step, at before + 2. The cancel below takes back that one
    // alone, which leaves the count at before + 1.
    EXPECT_EQ(api->DeleteObject(born[1]->m_id.Low(), born[1]->m_id.High()), 1);
    EXPECT_EQ(Live(born[1]), nullptr);
    api->CancelUndoStep();
    EXPECT_EQ(api->GetCurrentStep(), before + 1);
}

TEST_F(HostApiTest, OptionsModesAndMissingWindows)
{
    CCorbelDocState& state = app->GetDocumentObject()->State();
    // Ties each option number of the API to the state field it must change. A number that reaches
    // the wrong field fails under its own type.
    const std::pair<int, std::int32_t CCorbelDocState::*> options[] = {
        {0, &CCorbelDocState::m_bShowGrid},       {1, &CCorbelDocState::m_bShowTexts},
        {2, &CCorbelDocState::m_bShowAuxLines},   {3, &CCorbelDocState::m_bShowDimensions},
        {4, &CCorbelDocState::m_bShowLeaders},    {5, &CCorbelDocState::m_bPartOption2},
        {6, &CCorbelDocState::m_bPartOption1},    {7, &CCorbelDocState::m_bShowTracks},
        {8, &CCorbelDocState::m_nDocOption4},
    };
    for (const auto& [type, member] : options) {
        // Both values are written, so the check holds whatever the option's starting value was.
        api->SetDocumentOption(type, 0);
        EXPECT_EQ(state.*member, 0) << type;
        api->SetDocumentOption(type, 1);
        EXPECT_EQ(state.*member, 1) << type;
    }

    RecordingServices services;
    app->HostApi()->SetServices(&services);
    // The modes 21 and -2 are turned down by the host itself. They never reach the services, whose
    // record holds just the 7.
    EXPECT_EQ(api->StartInputMode(21), 0);
    EXPECT_EQ(api->StartInputMode(-2), 0);
    EXPECT_EQ(api->StartInputMode(7), 1);
    EXPECT_EQ(services.modes, std::vector<int>{7});

    // No 3D window, no table window.
    EXPECT_EQ(api->GetPicked3DObject(0), -2);
    // Each operation has its own answer for a missing window: -2 for the picked object, -1 for the
    // image and the object lookup, 0 for the table.
    EXPECT_EQ(api->Save3DImage(u"/tmp/x.png", -1, 300), -1);
    EXPECT_EQ(api->Get3DObjectOf(0xDEAD, 0), -1);
    EXPECT_EQ(api->ShowTable(nullptr, u"t"), 0);
    // services is a local object and the application outlives it, so the pointer is taken back
    // before the test ends.
    app->HostApi()->SetServices(nullptr);

    api->SetLayerVisible(3, 0);
    EXPECT_EQ(app->GetDocumentObject()->GetLayer(3)->m_visible, 0);
    api->SetTableTitle(u"管理番号");
    EXPECT_EQ(QString::fromUtf16(api->GetTableTitle()), "管理番号");

    EXPECT_FALSE(api->HasStorageFields());
    api->AddStorageField(u"書類", 3, 0, 0);
    ASSERT_TRUE(api->HasStorageFields());
    // None of the numbers passed is 100, so this width is the host's own default.
    EXPECT_EQ(app->StorageContentsFields().front()->m_width, 100);
    api->ClearStorageFields();
    EXPECT_FALSE(api->HasStorageFields());

    // The extension is given without its dot. The host adds the dot and also puts the new
    // extension into the document filter.
    api->SetFileExtension(u"TSX", nullptr);
    EXPECT_EQ(app->DottedExtension(), ".TSX");
    EXPECT_TRUE(app->GetDocumentFilter().endsWith("|*.TSX||"));
}

// The plug-in's part sheet: answers the events and opens ShowPartProperty as a plug-in does.
class PartSheetApiTest : public HostApiTest
{
protected:
    // Sets what the plug-in will answer to events 45, 46 and 47 and clears its log, so counts read
    // later start from this call. A null pagePart means that event 47 adds no page.
    void Answers(std::int32_t takeObject, std::int32_t takeParts, const skPart* pagePart)
    {
        const std::uint64_t id = pagePart ? pagePart->m_id.GetValue() : 0;
        PluginProc<void (*)(std::int32_t, std::int32_t, std::int32_t, std::uint32_t, std::uint32_t)>(
            "PluginPropertyAnswers")(takeObject, takeParts, pagePart ? 1 : 0, std::uint32_t(id), std::uint32_t(id >> 32));
    }
    // Opens the sheet from inside the plug-in and returns only when it is closed, so Answer has to
    // be called first. The result is 0 after a completed OK and -1 otherwise.
    std::int32_t Show(const std::vector<const skPrimitive*>& objects, bool withPage, std::int32_t display1 = 0,
                      std::int32_t display2 = 0)
    {
        std::vector<std::uint32_t> pairs;
        for (const skPrimitive* object : objects) {
            pairs.push_back(object->m_id.Low());
            pairs.push_back(object->m_id.High());
        }
        return PluginProc<std::int32_t (*)(const std::uint32_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                           std::int32_t)>("PluginShowPartProperty")(
            pairs.data(), std::int32_t(objects.size()), withPage ? 1 : 0, display1, display2, 1);
    }
    struct Log
    {
        std::int32_t confirmed = 0, kinds[2] = {}, parts = 0, pageEvents = 0, pageInits = 0;
    };
    // Reads the plug-in's counters, which add up over all sheets opened since the last call of
    // Answers.
    Log SheetLog()
    {
        Log log;
        PluginProc<void (*)(std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*)>("PluginSheetLog")(
            &log.confirmed, log.kinds, &log.parts, &log.pageEvents, &log.pageInits);
        return log;
    }
    // Acts on the sheet once it runs, then presses the button.
    static void Answer(std::function<void(CPropertySheet&)> act, unsigned button = platform::ui::IDOK)
    {
        // The timer fires inside the sheet's own modal loop, after this function has returned,
        // which is why act is captured by value. A failed ASSERT in act leaves only act; the
        // button is still pressed and the sheet closes.
        QTimer::singleShot(0, [act, button] {
            auto* sheet = dynamic_cast<CPropertySheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            act(*sheet);
            sheet->PressButton(button);
        });
    }
};

TEST_F(PartSheetApiTest, PlugInsAnswerThePropertiesEventsThroughTheirAnswerCell)
{
    // One event is answered at a time, with 0 and with 1. The other must stay untaken, which shows
    // that the two answers are not mixed up.
    for (const std::int32_t take : {0, 1}) {
        Answers(take, 0, nullptr);
        EXPECT_EQ(PropertiesTakenByPlugIn(nullptr), take != 0) << "event 45";
        EXPECT_FALSE(PartSheetTakenByPlugIn(nullptr));
        Answers(0, take, nullptr);
        EXPECT_EQ(PartSheetTakenByPlugIn(nullptr), take != 0) << "event 46";
        EXPECT_FALSE(PropertiesTakenByPlugIn(nullptr));
    }
}

TEST_F(PartSheetApiTest, OnePartsSheetTakesThePlugInColourAndTheLabelInOneStep)
{
    skPart* part = AddPart(0);
    part->m_color = 0x0000FF;
    const std::uint64_t id = part->m_id.GetValue();
    // Compared after the sheet: colour and label together may add only one step.
    const std::uint32_t step = list->GetCurrentStep();
    // Event 47 puts a second page of the plug-in's on the sheet through AddPropertyPage.
    Answers(0, 0, part);
    Answer([](CPropertySheet& sheet) {
        ASSERT_EQ(sheet.GetPageCount(), 3) << "the plug-in's page, the label page, the page of event 47";
        // The plug-in's page names control 1006 as the place for the colour picker, so that ID
        // must now yield the picker and not the template's control.
        auto* picker = dynamic_cast<CColorPicker*>(sheet.GetPage(0)->GetDlgItem(1006));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->GetColor(), 0x0000FFu);
        picker->SetColor(0x00FF00);
        ASSERT_TRUE(sheet.SetActivePage(1));
        auto* kind1 = sheet.GetPage(1)->GetDlgItemAs<QComboBox>(1252);
        ASSERT_NE(kind1, nullptr);
        EXPECT_EQ(kind1->currentData().toInt(), 15) << "the call's first display kind";
        ASSERT_TRUE(sheet.SetActivePage(2));
    });
    // 15 and 21 are the display kinds to start from. Nothing in the sheet changes them, so they
    // must come back in the confirmation, the part and the display block.
    ASSERT_EQ(Show({part}, true, 15, 21), 0);
    const Log log = SheetLog();
    EXPECT_EQ(log.confirmed, 1);
    EXPECT_EQ(log.kinds[0], 15);
    EXPECT_EQ(log.kinds[1], 21);
    EXPECT_EQ(log.parts, 1);
    EXPECT_EQ(log.pageEvents, 1);
    EXPECT_EQ(log.pageInits, 2) << "both plug-in pages met their callback";

    EXPECT_EQ(list->GetCurrentStep(), step + 1);
    auto* changed = static_cast<skPart*>(Live(part));
    ASSERT_NE(changed, nullptr);
    // The part was there before the sheet's step, so the change went to a copy and the original
    // still holds the old colour.
    EXPECT_NE(changed, part);
    EXPECT_EQ(changed->m_color, 0x00FF00);
    EXPECT_EQ(changed->m_attrDisp.m_display1, 15);
    EXPECT_EQ(changed->m_attrDisp.m_display2, 21);
    std::uint64_t shown = 0;
    // The plug-in copied the block and its text during the callback, so both can be read after the
    // sheet has closed.
    const PartDisplayBlock* block = PluginProc<const PartDisplayBlock* (*)(std::uint64_t*)>("PluginLastDisplay")(&shown);
    EXPECT_EQ(shown, id);
    EXPECT_EQ(block->kind1, 15);
    EXPECT_EQ(block->kind2, 21);
    EXPECT_EQ(QString::fromUtf16(block->text), changed->m_attrDisp.m_text);
    EXPECT_EQ(block->size, changed->m_attrDisp.m_size);
    EXPECT_EQ(block->style, changed->m_attrDisp.m_style);
    EXPECT_EQ(block->values[0], changed->m_attrDisp.m_color);
    EXPECT_EQ(block->values[3], changed->m_attrDisp.m_display2Mode);

    // A single undo is enough, because the sheet put all its changes into one step.
    ASSERT_TRUE(list->Undo());
    EXPECT_EQ(static_cast<skPart*>(Live(part))->m_color, 0x0000FF);
}

TEST_F(PartSheetApiTest, SeveralPartsSheetChangesEachNamedPartOrStopsAtANonPart)
{
    skPart* a = AddPart(0);
    skPart* b = AddPart(2000);
    skPolygon* polygon = AddPolygon();
    const std::uint32_t step = list->GetCurrentStep();
    Answers(0, 0, nullptr);
    Answer([](CPropertySheet& sheet) {
        ASSERT_EQ(sheet.GetPageCount(), 2) << "the basic page and the label page";
        CPropertyPage& basic = *sheet.GetPage(0);
        EXPECT_TRUE(basic.GetDlgItem(1199)->isHidden()) << "the host's layout leaves out the management ID";
        // The box 1200 is ticked along with the text in field 1074, and that text ends up as the
        // width of both parts.
        basic.CheckDlgButton(1200, 1);
        basic.SetDlgItemText(1074, QStringLiteral("1500"));
    });
    ASSERT_EQ(Show({a, b}, false), 0);
    EXPECT_EQ(SheetLog().parts, 2);
    EXPECT_EQ(list->GetCurrentStep(), step + 1);
    for (const skPart* part : {a, b})
        EXPECT_DOUBLE_EQ(static_cast<skPart*>(Live(part))->GetWidth(), 1500.0);

    // Cancel changes nothing.
    Answers(0, 0, nullptr);
    Answer([](CPropertySheet& sheet) {
        sheet.GetPage(0)->CheckDlgButton(1200, 1);
        sheet.GetPage(0)->SetDlgItemText(1074, QStringLiteral("900"));
    }, platform::ui::IDCANCEL);
    // After Cancel the plug-in gets no confirmation and no step is opened, so the widths stay at
    // 1500.
    EXPECT_EQ(Show({a, b}, false), -1);
    EXPECT_EQ(SheetLog().confirmed, 0);
    EXPECT_EQ(list->GetCurrentStep(), step + 1);

    // A non-part among the IDs: the parts before it are changed in the open step, the rest not.
    Answers(0, 0, nullptr);
    Answer([](CPropertySheet& sheet) {
        sheet.GetPage(0)->CheckDlgButton(1200, 1);
        sheet.GetPage(0)->SetDlgItemText(1074, QStringLiteral("1000"));
    });
    // The IDs are worked through in order. a becomes 1000, the polygon ends the run, and b keeps
    // the 1500 of the first sheet. The result is -1 although OK was pressed, so -1 does not mean
    // that nothing changed.
    EXPECT_EQ(Show({a, polygon, b}, false), -1);
    EXPECT_DOUBLE_EQ(static_cast<skPart*>(Live(a))->GetWidth(), 1000.0);
    EXPECT_DOUBLE_EQ(static_cast<skPart*>(Live(b))->GetWidth(), 1500.0);
    // No Answer is waiting here: if the sheet did open, nothing would close it and the test would
    // hang.
    EXPECT_EQ(Show({polygon, a}, false), -1) << "a sheet whose first ID names no part never opens";
}

TEST_F(PartSheetApiTest, APageAddedInEvent47CarriesThePartsColourBackInTheSheetsStep)
{
    skPart* part = AddPart(0);
    part->m_color = 0x0000FF;
    // This opener works on the selection and not on IDs, so the part must be selected.
    part->Select();
    const std::uint32_t step = list->GetCurrentStep();
    Answers(0, 0, part);
    // The one-part sheet as the Properties command opens it, with the plug-ins' pages of event 47.
    const PartSheetContext context = PartSheetContextFor(*app->GetDocumentObject(), nullptr);
    Answer([](CPropertySheet& sheet) {
        int index = -1;
        // Looks the plug-in's page up by its type, because its place depends on which other pages
        // the sheet has.
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (dynamic_cast<CPartsPropertyPageInfo*>(sheet.GetPage(i)))
                index = i;
        ASSERT_GE(index, 0) << "the plug-in added no page";
        ASSERT_TRUE(sheet.SetActivePage(index));
        auto* picker = dynamic_cast<CColorPicker*>(sheet.GetPage(index)->GetDlgItem(1006));
        ASSERT_NE(picker, nullptr);
        picker->SetColor(0x00FF00);
    });
    ASSERT_EQ(EditSelectedPartProperties(context), platform::ui::IDOK);
    // The page must be added once per opened sheet, and its colour change shares the sheet's
    // single step, as the undo below confirms.
    EXPECT_EQ(SheetLog().pageEvents, 1);
    EXPECT_EQ(list->GetCurrentStep(), step + 1);
    EXPECT_EQ(static_cast<skPart*>(Live(part))->m_color, 0x00FF00);
    ASSERT_TRUE(list->Undo());
    EXPECT_EQ(static_cast<skPart*>(Live(part))->m_color, 0x0000FF);
}

// Every opener takes the program's context: a double click in the found-parts list opens the sheet
// the Properties command opens, with the extended-information page, the plug-ins' page of event 47
// and the user page.
TEST_F(PartSheetApiTest, TheFoundPartsListOpensTheSheetOfTheProgramsContext)
{
    CCorbelDoc& document = *app->GetDocumentObject();
    skPart* part = AddPart(0);
    skPart* other = AddPart(2000);
    // Settings and edition are changed before the context is built, because the context carries
    // their values.
    app->GetSettings().enableUserProperty = 1;
    app->GetSettings().promptClosePropertyDlg = 0;
    app->SetEditionType(3);
    Answers(0, 0, part);

    const PartSheetContext context = PartSheetContextFor(document, nullptr);
    EXPECT_EQ(context.settings.editionType, 3);
    EXPECT_TRUE(context.settings.enableUserProperty);
    EXPECT_EQ(context.settings.tableTitle, app->GetPlugInTableTitle());
    EXPECT_EQ(context.settings.ceilingHeight, document.GetDefaultCeilingHeight());
    // Checks that a callback is set at all; calling an empty one would throw.
    ASSERT_TRUE(context.confirmStorageContents);
    EXPECT_TRUE(context.confirmStorageContents()) << "no question once the hint is switched off";

    // The returned action keeps a reference to the caller's list, so the list has to live until
    // the sheet has run.
    const auto captionsInto = [](QStringList& captions) {
        return [&captions](CPropertySheet& sheet) {
            EXPECT_NE(dynamic_cast<skPropertySheet*>(&sheet), nullptr) << "plug-ins add pages to the program's sheet";
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                captions << sheet.GetPage(i)->GetCaption();
        };
    };
    QStringList byCommand;
    part->Select();
    Answer(captionsInto(byCommand), platform::ui::IDCANCEL);
    EXPECT_EQ(EditSelectedPartProperties(context), platform::ui::IDCANCEL);
    // This fixes the number of pages first, so that the slices below cannot go past the end. The
    // caption at index 3 is not compared with a fixed text.
    ASSERT_EQ(byCommand.size(), 6) << byCommand.join(u',').toStdString();
    EXPECT_EQ(byCommand.mid(0, 3), (QStringList{"基本情報", "拡張情報", "償却/リース"}));
    EXPECT_EQ(byCommand.mid(4), (QStringList{"表示", "使用者情報"}));

    // With nothing selected, the sheet from the list can only come from the row that was
    // double-clicked.
    part->Deselect();
    std::vector<CSearchResult> hits{{part, "品番", "D-1200", CSearchResult::PartAttribute},
                                    {other, "品番", "D-1200", CSearchResult::PartAttribute}};
    CDlgSelectSearchParts found(hits, &document);
    QStringList byList;
    // Two modal loops are nested here. This runs in the list dialog's loop and queues the answer;
    // the double click then opens the sheet and returns once that answer has cancelled it. Only
    // then can the click on Cancel close the list dialog.
    QTimer::singleShot(0, &found, [&] {
        Answer(captionsInto(byList), platform::ui::IDCANCEL);
        QTreeWidgetItem* row = found.List()->topLevelItem(0);
        found.List()->setCurrentItem(row);
        emit found.List()->itemDoubleClicked(row, 0);
        found.GetDlgItemAs<QPushButton>(platform::ui::IDCANCEL)->click();
    });
    found.DoModal();
    EXPECT_EQ(byList, byCommand);
    // One for the command and one for the list: Answers was called only once, so the counter
    // covers both sheets.
    EXPECT_EQ(SheetLog().pageEvents, 2);
}

} // namespace

// The target is replaced only by a whole copy of the download; the download goes only once it
// was copied, and stays when the copy failed.
TEST_F(HostApiTest, DownloadToTempFileReplacesTheTargetOnlyByAWholeCopy)
{
    RecordingServices services;
    app->HostApi()->SetServices(&services);
    QTemporaryDir dir;
    const QString target = dir.filePath("target.m3d");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The services write part.m3d into the folder they are given, which here is the application's
    // temporary work folder.
    const QString downloaded = QDir(app->GetTempWorkFolder()).filePath("part.m3d");
    EXPECT_EQ(api->DownloadToTempFile(u"http://127.0.0.1/part.m3d", target.toStdU16String().c_str()), 1);
    QFile result(target);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The old content is gone entirely, so the copy replaced the file and did not append to it.
    EXPECT_EQ(result.readAll(), "downloaded");
    EXPECT_FALSE(QFile::exists(downloaded));

    // A target that cannot be written: it stays as it was, and so does the download.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.m3d"));
    // A folder stands at the target's path, so no file can be written there.
    const QString blocked = dir.filePath("folder.m3d");
    EXPECT_EQ(api->DownloadToTempFile(u"http://127.0.0.1/part.m3d", blocked.toStdU16String().c_str()), 0);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    // The first call removed its download, so this file can only come from the second, failed one.
    EXPECT_TRUE(QFile::exists(downloaded));
    app->HostApi()->SetServices(nullptr);
}
