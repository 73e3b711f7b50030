// The plug-in host over real plug-ins: loading from the program's Customizer folder in name
// order, callbacks bound by name, arguments and answers as plug-ins receive and give them.

#include "app/customizer/CustomizerHost.h"
#include "app/customizer/LoadCustomizers.h"
#include "platform/classlib/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Plug-ins answer with the address of a zero-terminated UTF-16 text held in an integer field. The
// text is copied here, and address 0, meaning no answer, gives a null string.
QString Text(std::uint64_t address)
{
    return address ? QString::fromUtf16(reinterpret_cast<const char16_t*>(std::uintptr_t(address))) : QString();
}

// A program folder whose Customizer folder holds copies of the test plug-ins under given names.
class ProgramFolder
{
public:
    using Plugin = std::pair<const char*, const char*>; // built library, name in Customizer/
    // The name given to each copy decides its place in the load order. Copies are separate files
    // to the loader, so each has static data of its own and counters start afresh.
    explicit ProgramFolder(std::initializer_list<Plugin> plugins = {})
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("Customizer"));
        for (const auto& [source, name] : plugins)
            QFile::copy(QString::fromUtf8(source), customizer(QString::fromUtf8(name)));
    }
    QString path() const { return m_dir.path(); }
    QString customizer(const QString& name = {}) const
    {
        return QDir(m_dir.path()).filePath(QStringLiteral("Customizer/") + name);
    }

private:
    QTemporaryDir m_dir;
};

// Looks up a test function in one loaded plug-in; module counts in load order. The cast is
// unchecked, so F must match the function's real signature.
template <class F>
F Proc(const CustomizerHost& host, int module, const char* name)
{
    return reinterpret_cast<F>(dlsym(host.Modules().at(module)->handle, name));
}

TEST(CustomizerHost, EmptyHostLeavesEveryPreset)
{
    CustomizerHost host;
    tagCUSTOMEVENT record;
    // Presets other than the record's usual zero, so that a host clearing the fields would be
    // noticed.
    record.Result = 1;
    record.Param7 = -1;
    host.RaiseEvent(record, 57);
    host.RaiseEvent(record, 12);
    host.RaiseEvent(record, 500); // no library: returns before looking at the number
    EXPECT_EQ(record.Result, 1);
    EXPECT_EQ(record.Param7, -1);

    ProgramFolder folder;
    QStringList logged;
    const auto result = LoadCustomizers(host, folder.path(), [&](const QString& l) { logged << l; });
    EXPECT_TRUE(result.loaded.isEmpty());
    EXPECT_TRUE(logged.isEmpty());
}

TEST(CustomizerHost, LoadsInNameOrderAndLaterPluginsWin)
{
    // B's file name sorts first, so B is called first and A's answers remain.
    ProgramFolder folder({{PLUGIN_A, "zz_a.so"}, {PLUGIN_B, "aa_b.so"}});
    CustomizerHost host;
    const auto result = LoadCustomizers(host, folder.path(), {});
    ASSERT_EQ(result.loaded.size(), 2);
    EXPECT_TRUE(result.loaded[0].endsWith("aa_b.so"));
    EXPECT_EQ(Proc<int (*)()>(host, 0, "TestLoadCount")(), 1) << "OnLoadCustomizer raised once";

    // Each plug-in adds its letter to the buffer whose address travels in Window, so the text
    // spells the order of the calls.
    char order[8] = {};
    tagCUSTOMEVENT init;
    init.Window = std::uint64_t(reinterpret_cast<std::uintptr_t>(order));
    host.RaiseEvent(init, 5);
    EXPECT_STREQ(order, "BA");

    // One record passes through all plug-ins in turn: B writes its company word first, then A
    // writes over it.
    tagCUSTOMEVENT strings;
    host.RaiseEvent(strings, 2);
    EXPECT_EQ(Text(strings.Value1), "Aco");
    EXPECT_EQ(Text(strings.Value3), "Software\\A");
    EXPECT_EQ(Text(strings.Value5), "~a");
    // B was called first and so found no earlier answer in the record.
    EXPECT_EQ(Proc<int (*)()>(host, 0, "TestSawFirst")(), 0);

    // Reversed names: B comes second, sees A's answer and replaces only the company word.
    ProgramFolder reversed({{PLUGIN_A, "aa_a.so"}, {PLUGIN_B, "zz_b.so"}});
    CustomizerHost second;
    LoadCustomizers(second, reversed.path(), {});
    tagCUSTOMEVENT again;
    second.RaiseEvent(again, 2);
    EXPECT_EQ(Text(again.Value1), "Bco");
    EXPECT_EQ(Text(again.Value2), "Aname");
    EXPECT_EQ(Proc<int (*)()>(second, 1, "TestSawFirst")(), 1);
}

TEST(CustomizerHost, ArgumentsAndAnswersPerEvent)
{
    ProgramFolder folder({{PLUGIN_A, "a.so"}, {PLUGIN_B, "b.so"}});
    CustomizerHost host;
    LoadCustomizers(host, folder.path(), {});

    tagCUSTOMEVENT menu;
    // Set to 1 beforehand, so that the 0 can only come from a plug-in.
    menu.Result = 1;
    host.RaiseEvent(menu, 57);
    EXPECT_EQ(menu.Result, 0) << "a plug-in answering 0 hides the 3D view's context menu";

    tagCUSTOMEVENT move;
    move.Param7 = 2;
    move.Param8 = 5;
    host.RaiseEvent(move, 35);
    EXPECT_EQ(move.Param9, -1);

    tagCUSTOMEVENT light;
    light.Param7 = 1;
    // Real10 is argument and answer at once: the plug-in must receive 2.5 to give back 3.5.
    light.Real10 = 2.5;
    host.RaiseEvent(light, 13);
    EXPECT_EQ(light.Result, 1);
    EXPECT_EQ(light.Param8, 3);
    EXPECT_DOUBLE_EQ(light.Real1, 128.0);
    EXPECT_DOUBLE_EQ(light.Real10, 3.5);
    EXPECT_EQ(light.Param9, 1);
    EXPECT_EQ(Text(light.Value1), "Aname");

    tagCUSTOMEVENT render;
    CustomEvent::SetText(render.Text1, QStringLiteral("写真"));
    host.RaiseEvent(render, 80);
    EXPECT_EQ(render.Param7, 1) << "the narrow text arrives in CP932";
    EXPECT_EQ(render.Param8, 640);
    EXPECT_EQ(render.Param10, 7);

    tagCUSTOMEVENT convert;
    host.RaiseEvent(convert, 93);
    EXPECT_EQ(convert.Result, 0);
    EXPECT_EQ(convert.Value2, 0u);

    // The answer is written through the address in Value1. It needs more than 32 bits; cut to that
    // size it would read 0x56789abc.
    std::uint64_t splash = 0;
    tagCUSTOMEVENT bitmap;
    bitmap.Value1 = std::uint64_t(reinterpret_cast<std::uintptr_t>(&splash));
    host.RaiseEvent(bitmap, 90);
    EXPECT_EQ(splash, 0x123456789abcULL) << "a pointer-sized answer is kept whole";

    tagCUSTOMEVENT title;
    CustomEvent::SetText(title.Text1, QStringLiteral("default"));
    // With 11 the plug-in leaves the text alone, with 10 it replaces it. The untouched case runs
    // first because both share one record.
    title.Param7 = 11;
    host.RaiseEvent(title, 10);
    EXPECT_EQ(CustomEvent::GetText(title.Text1), "default");
    title.Param7 = 10;
    host.RaiseEvent(title, 10);
    EXPECT_EQ(CustomEvent::GetText(title.Text1), "置換");

    tagCUSTOMEVENT esc;
    esc.Param7 = 2;
    host.RaiseEvent(esc, 100);
    EXPECT_EQ(esc.Param7, 42);

    tagCUSTOMEVENT part;
    // Both halves of the number are non-zero and differ, so a lost or swapped half would show.
    CustomEvent::FillObjectEvent(part, 0x0000000700000009ULL);
    host.RaiseEvent(part, 15);
    const int a = host.Modules().at(0)->path.endsWith("a.so") ? 0 : 1;
    EXPECT_EQ(Proc<std::uint64_t (*)()>(host, a, "TestLastObject")(), 0x0000000700000009ULL);

    // With plug-ins loaded, a number outside the range throws, unlike in the empty host, where 500
    // returns quietly.
    EXPECT_THROW(host.RaiseEvent(esc, 111), CInvalidArgException);
    EXPECT_THROW(host.RaiseEvent(esc, -1), CInvalidArgException);
}

// One refused file does not stop the others: a.so loads although its neighbours are turned away.
TEST(CustomizerHost, RefusesWhatCannotOrMustNotBeLoaded)
{
    ProgramFolder folder({{PLUGIN_A, "a.so"}});
    QFile junk(folder.customizer("broken.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    // A folder named like a library is passed over silently, which is why only two lines are
    // logged below.
    QDir(folder.customizer()).mkdir("folder.so");
    QFile::copy(PLUGIN_B, folder.customizer("shared.so"));
    // This copy is a working plug-in; the write permission for others alone gets it refused.
    QFile::setPermissions(folder.customizer("shared.so"),
                          QFile::permissions(folder.customizer("shared.so")) | QFile::WriteOther);

    CustomizerHost host;
    QStringList logged;
    const auto result = LoadCustomizers(host, folder.path(), [&](const QString& l) { logged << l; });
    ASSERT_EQ(result.loaded.size(), 1);
    EXPECT_TRUE(result.loaded[0].endsWith("a.so"));
    ASSERT_EQ(logged.size(), 2) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged[0].contains("broken.so"));
    EXPECT_TRUE(logged[1].contains("shared.so"));
    EXPECT_TRUE(logged[1].contains("other users"));

    // A Customizer folder others can write is not searched at all.
    QFile::setPermissions(folder.customizer(), QFile::permissions(folder.customizer()) | QFile::WriteGroup);
    CustomizerHost refused;
    const auto none = LoadCustomizers(refused, folder.path(), {});
    EXPECT_TRUE(none.loaded.isEmpty());
    // One entry stands for the whole folder rather than one for each file in it, and even a.so,
    // loaded above, is left out.
    ASSERT_EQ(none.skipped.size(), 1);
}

} // namespace
