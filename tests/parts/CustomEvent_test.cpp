// The customizer event record as a plug-in receives it: the record's reset rules, and a C
// plug-in loaded with dlopen that gets whole object IDs, reads the record through its address
// and converts model bytes, freeing its buffers when told.

#include "core/plugin/CustomEvents.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The argument passing of the application's plug-in host, for the events the model raises.
class PluginSink : public ICustomEventSink
{
public:
    // The library handle is borrowed: the sink never closes it, so it must not be used after the
    // fixture's TearDown has run dlclose.
    explicit PluginSink(void* library) : m_library(library) {}

    // Turns an event number into a call of the plug-in's exported function, choosing which record
    // members become its arguments. Numbers not listed reach the default branch and leave the
    // record as it was.
    void RaiseEvent(tagCUSTOMEVENT& r, int eventNumber) override
    {
        switch (eventNumber) {
        case CustomEvent::ArrangeParts:
            proc<PFN_CUSTOMEVENT_OBJECT>("OnArrangeParts")(r.Value6);
            break;
        case CustomEvent::DeleteParts:
            proc<PFN_CUSTOMEVENT_OBJECT>("OnDeleteParts")(r.Value6);
            break;
        case CustomEvent::CutParts:
            proc<PFN_CUSTOMEVENT_OBJECT>("OnCutParts")(r.Value6);
            break;
        case CustomEvent::NewDocumentMenu:
            // The plug-in gets the address of the record itself and of two of its members, so what
            // it writes lands in the caller's record without any copying back here.
            proc<PFN_CUSTOMEVENT_NEWDOCUMENTMENU>("OnNewDocumentMenu")(&r, &r.Param7, &r.Param8);
            break;
        case CustomEvent::ConvertM3DData:
            // Value2 and Value7 go by address for the plug-in to fill in, while the returned value
            // is cut to one byte before it is stored in Result.
            r.Result = std::uint8_t(proc<PFN_CUSTOMEVENT_CONVERTM3DDATA>("ConvertM3DData")(
                r.Param7, r.Value1, r.Value6, &r.Value2, &r.Value7));
            break;
        case CustomEvent::FreeData:
            // Value1 is also the second argument of ConvertM3DData, so what it holds depends on
            // the event being raised.
            proc<PFN_CUSTOMEVENT_FREEDATA>("FreeData")(r.Value1);
            break;
        default:
            break;
        }
    }

    // Looks the function up by name on each call. The cast is unchecked, so F has to match the
    // exported signature exactly. A missing name is reported with EXPECT because the ASSERT macros
    // only work in functions that return void.
    template <class F>
    F proc(const char* name) const
    {
        void* symbol = dlsym(m_library, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<F>(symbol);
    }

private:
    void* m_library;
};

// No plug-in loaded: raising changes nothing.
class NoPlugins : public ICustomEventSink
{
public:
    // The record is left alone and only the count moves, so a caller finds no answer in it and the
    // tests can tell how many events were raised.
    void RaiseEvent(tagCUSTOMEVENT&, int) override { ++raised; }
    int raised = 0;
};

// Loads the plug-in for each test and unloads it afterwards. The tests compare absolute counts
// kept by the plug-in, so they rely on those counts starting at zero.
class PluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // RTLD_NOW makes an unresolved function fail here instead of in the middle of a test, and
        // RTLD_LOCAL keeps the plug-in's symbols out of the global lookup, so they are reached
        // through this handle.
        library = dlopen(TEST_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in SetUp, when there is no handle to close.
        if (library)
            dlclose(library);
    }
    template <class F>
    F query(const char* name)
    {
        return reinterpret_cast<F>(dlsym(library, name));
    }
    int freed() { return query<int (*)()>("TestPlugin_Freed")(); }

    void* library = nullptr;
};

} // namespace

TEST(CustomEventRecord, NewRecordIsClearAndClearKeepsTextsAndTheRaisersOwnMembers)
{
    tagCUSTOMEVENT r;
    // Integers joined with OR give zero only if each of them is zero, so one check covers several
    // members.
    EXPECT_EQ(r.Result | r.Result2, 0);
    EXPECT_EQ(r.Window, 0u);
    EXPECT_EQ(r.Param1 | r.Param11 | r.Param12 | r.Param14, 0);
    EXPECT_EQ(r.Real5 + r.Real10, 0.0);
    EXPECT_EQ(r.Value9 | r.Value11, 0u);
    for (const CustomEventText* t : {&r.Text1, &r.Text2, &r.Text3, &r.Text4, &r.Text5}) {
        ASSERT_NE(t->c_str(), nullptr);
        EXPECT_TRUE(t->IsEmpty());
    }

    r.Result = r.Result2 = 1;
    r.Window = 0xFFFF'0000'1234ull;
    r.Param11 = r.Param12 = r.Param14 = 5;
    r.Real5 = r.Real6 = r.Real10 = 2.5;
    // The value needs more than 32 bits: cut to 32 it would read 1, and the comparisons after
    // Clear would notice.
    r.Value9 = r.Value10 = r.Value11 = 0x1'0000'0001ull;
    CustomEvent::SetText(r.Text3, QStringLiteral("床.m3d"));
    r.Clear();
    EXPECT_EQ(r.Result | r.Result2, 0);
    EXPECT_EQ(r.Window, 0u);
    EXPECT_EQ(r.Param11, 0);
    EXPECT_EQ(r.Real5, 0.0);
    EXPECT_EQ(r.Value9, 0u);
    // From here on come the members that Clear must leave as the raiser set them. Their neighbours
    // above, such as Param11 and Real5, are reset.
    EXPECT_EQ(r.Param12, 5);
    EXPECT_EQ(r.Param14, 5);
    EXPECT_EQ(r.Real6, 2.5);
    EXPECT_EQ(r.Real10, 2.5);
    EXPECT_EQ(r.Value10, 0x1'0000'0001ull);
    EXPECT_EQ(r.Value11, 0x1'0000'0001ull);
    EXPECT_EQ(CustomEvent::GetText(r.Text3), QStringLiteral("床.m3d"));
    CustomEvent::SetText(r.Text3, QString());
    EXPECT_TRUE(r.Text3.IsEmpty());
}

TEST(CustomEventRecord, WithoutPluginsNothingIsConvertedOrChanged)
{
    NoPlugins sink;
    QByteArray converted("untouched");
    EXPECT_FALSE(ConvertModelDataThroughCustomizer(sink, CustomEvent::Storing, "model", converted));
    EXPECT_EQ(converted, "untouched");
    EXPECT_EQ(sink.raised, 1); // event 93 only: no FreeData without an answer
    EXPECT_FALSE(PassDownloadedModelThroughCustomizer(sink, 7, QStringLiteral("http://host/desk.m3d"), "model", converted));
    EXPECT_EQ(converted, "untouched");
    EXPECT_EQ(sink.raised, 2); // event 92 only
}

TEST_F(PluginTest, ObjectEventsCarryTheWholeId)
{
    PluginSink sink(library);
    CustomizerPluginHost host(sink);
    // These IDs show a loss of the upper half: cut to 32 bits the first would be 0x80000001 and
    // the second 7.
    host.RaiseArrangeParts(0x0000'0002'8000'0001ull);
    host.RaisePartEvent(CustomEvent::DeleteParts, 0xFFFF'FFFF'0000'0007ull);
    host.RaisePartEvent(CustomEvent::CutParts, 9);
    ASSERT_EQ(query<int (*)()>("TestPlugin_ObjectEvents")(), 3);
    // The plug-in numbers the IDs in the order the events were raised, whichever of the three
    // events brought them.
    auto id = query<std::uint64_t (*)(int)>("TestPlugin_ObjectId");
    EXPECT_EQ(id(0), 0x0000'0002'8000'0001ull);
    EXPECT_EQ(id(1), 0xFFFF'FFFF'0000'0007ull);
    EXPECT_EQ(id(2), 9u);
}

TEST_F(PluginTest, APluginReadsAndAnswersThroughTheRecordsAddress)
{
    PluginSink sink(library);
    tagCUSTOMEVENT r;
    // Result and both parameters start with values the plug-in does not answer with, so the 0, 3
    // and 9 checked below can only have been written through the addresses it was given.
    r.Result = 1;
    r.Window = 0x7FFF'0000'0042ull;
    r.Param7 = r.Param8 = -1;
    r.Param14 = 10; // a member Clear leaves to the raiser
    CustomEvent::SetText(r.Text1, QStringLiteral("新規図面"));
    sink.RaiseEvent(r, CustomEvent::NewDocumentMenu);
    EXPECT_EQ(r.Result, 0);
    EXPECT_EQ(r.Param7, 3);
    EXPECT_EQ(r.Param8, 9);
    const auto* text = query<const char16_t* (*)()>("TestPlugin_Text")();
    EXPECT_EQ(QString::fromUtf16(text), QStringLiteral("新規図面"));
    EXPECT_EQ(query<std::uint64_t (*)()>("TestPlugin_Window")(), 0x7FFF'0000'0042ull);
}

TEST_F(PluginTest, ModelBytesAreConvertedBothWaysAndThePluginsBuffersFreed)
{
    PluginSink sink(library);
    CustomizerPluginHost host(sink);
    // The length is given because the first byte is zero, which would otherwise end the string at
    // once and leave the array empty.
    const QByteArray model("\x00\x01model", 7);
    QByteArray stored;
    ASSERT_TRUE(host.ConvertModelData(CustomEvent::Storing, model, stored));
    EXPECT_EQ(stored, QByteArray("CONV") + model);
    // The plug-in has already freed its buffer by now, yet the stored bytes still compare equal,
    // so the host must hand out its own copy.
    EXPECT_EQ(freed(), 1);

    QByteArray loaded;
    ASSERT_TRUE(host.ConvertModelData(CustomEvent::Loading, stored, loaded));
    EXPECT_EQ(loaded, model);
    EXPECT_EQ(freed(), 2);

    // Bytes the plug-in does not convert: no answer, nothing to free.
    QByteArray untouched("kept");
    // The plain model lacks the CONV prefix that the stored form has, so loading it gets no answer
    // and the free count stays at 2.
    EXPECT_FALSE(host.ConvertModelData(CustomEvent::Loading, model, untouched));
    EXPECT_EQ(untouched, "kept");
    EXPECT_EQ(freed(), 2);
}
