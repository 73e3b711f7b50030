/*
 * Binds the exported callbacks of loaded plug-in libraries to event numbers and calls them when an
 * event is raised. RegisterModule looks up the table's names in the library and appends what it
 * finds to the list of that event. RaiseEvent walks the list and, for each callback, turns record
 * slots into 64-bit arguments, calls through a prototype of matching arity and writes the answer
 * back. The record is the shared state: what one plug-in writes there, the next one sees.
 */
#include "app/customizer/CustomizerHost.h"

#include "app/customizer/CustomizerEventTable.h"
#include "platform/classlib/Exceptions.h"
#include "platform/text/CodePage.h"

#include <dlfcn.h>

#include <array>
#include <utility>

using namespace CustomizerEvents;

namespace {

using Args = std::array<std::uint64_t, kMaxArgs>;

// Every argument of the interface is passed in an integer register or stack slot of 64 bits
// (pointers, and 32-bit integers the callee reads from the low half), so a callback is called
// through a prototype of n 64-bit integers.
template <std::size_t... I>
std::uint64_t CallWithArity(void* proc, const Args& a, std::index_sequence<I...>)
{
    using Proc = std::uint64_t (*)(decltype((void)I, std::uint64_t{})...);
    // The decltype expression yields uint64_t once per index, so three indices give a prototype
    // with three 64-bit parameters.
    return reinterpret_cast<Proc>(proc)(a[I]...);
}

template <std::size_t... N>
std::uint64_t Call(void* proc, const Args& a, std::size_t count, std::index_sequence<N...>)
{
    using Caller = std::uint64_t (*)(void*, const Args&);
    // One caller per arity: N runs from 0 to kMaxArgs, which makes 15 entries, and count selects
    // one directly. It must therefore not exceed 14.
    static constexpr Caller callers[] = {
        [](void* p, const Args& args) { return CallWithArity(p, args, std::make_index_sequence<N>()); }...};
    return callers[count](proc, a);
}

// Slot numbers start at 1, so n = 7 takes table[6], which is Param7. The range is not checked here
// or in the three functions below; the event table has to name existing slots.
std::int32_t& ParamSlot(tagCUSTOMEVENT& r, int n)
{
    std::int32_t* table[] = {&r.Param1, &r.Param2, &r.Param3,  &r.Param4,  &r.Param5,  &r.Param6,  &r.Param7,
                             &r.Param8, &r.Param9, &r.Param10, &r.Param11, &r.Param12, &r.Param13, &r.Param14};
    return *table[n - 1];
}

double& RealSlot(tagCUSTOMEVENT& r, int n)
{
    double* table[] = {&r.Real1, &r.Real2, &r.Real3, &r.Real4, &r.Real5,
                       &r.Real6, &r.Real7, &r.Real8, &r.Real9, &r.Real10};
    return *table[n - 1];
}

std::uint64_t& ValueSlot(tagCUSTOMEVENT& r, int n)
{
    std::uint64_t* table[] = {&r.Value1, &r.Value2, &r.Value3, &r.Value4,  &r.Value5, &r.Value6,
                              &r.Value7, &r.Value8, &r.Value9, &r.Value10, &r.Value11};
    return *table[n - 1];
}

CustomEventText& TextSlot(tagCUSTOMEVENT& r, int n)
{
    CustomEventText* table[] = {&r.Text1, &r.Text2, &r.Text3, &r.Text4, &r.Text5};
    return *table[n - 1];
}

template <class T>
std::uint64_t Address(T& slot)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(&slot));
}

// Narrow texts live until the call returns.
struct NarrowTexts
{
    // When the vector grows it moves the QByteArray objects but not their character data, so
    // pointers taken from earlier entries stay valid.
    std::vector<QByteArray> texts;
};

std::uint64_t ArgumentValue(tagCUSTOMEVENT& r, const Arg& arg, NarrowTexts& narrow)
{
    switch (arg.kind) {
    case ArgKind::Record:
        return Address(r);
    case ArgKind::Window:
        return r.Window;
    case ArgKind::Int:
        // Widened with its sign: -1 becomes 64 one bits, and the callee still reads -1 from the
        // low half.
        return std::uint64_t(std::int64_t(ParamSlot(r, arg.index)));
    case ArgKind::IntRef:
        return Address(ParamSlot(r, arg.index));
    case ArgKind::RealRef:
        return Address(RealSlot(r, arg.index));
    case ArgKind::Value:
        return ValueSlot(r, arg.index);
    case ArgKind::ValueRef:
        return Address(ValueSlot(r, arg.index));
    case ArgKind::Text:
        return std::uint64_t(reinterpret_cast<std::uintptr_t>(TextSlot(r, arg.index).c_str()));
    case ArgKind::NarrowText: {
        const CustomEventText& text = TextSlot(r, arg.index);
        narrow.texts.push_back(platform::text::toAnsi(CustomEvent::GetText(text)));
        return std::uint64_t(reinterpret_cast<std::uintptr_t>(narrow.texts.back().constData()));
    }
    }
    return 0;
}

// The length of a NUL-terminated UTF-16 text a plug-in handed back.
std::size_t Utf16Length(const char16_t* text)
{
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

void TakeAnswer(tagCUSTOMEVENT& r, Answer answer, std::uint64_t value)
{
    // A callback returning int32_t defines only the low half of the return register, so 32-bit
    // answers must not look at the upper half.
    const auto low32 = std::int32_t(std::uint32_t(value));
    switch (answer) {
    case Answer::None:
        break;
    case Answer::ResultNonZero:
        r.Result = low32 != 0 ? 1 : 0;
        break;
    case Answer::ResultLowByte:
        // Keeps the low 8 bits: 0x101 gives 1 and 0x100 gives 0.
        r.Result = std::uint8_t(value);
        break;
    case Answer::Result2LowByte:
        r.Result2 = std::uint8_t(value);
        break;
    case Answer::Param7:
        r.Param7 = low32;
        break;
    case Answer::Value1:
        r.Value1 = value;
        break;
    case Answer::Value7:
        r.Value7 = value;
        break;
    case Answer::StoreAtValue1:
        // A raiser that leaves Value1 at 0 gets no answer stored.
        if (r.Value1 != 0)
            *reinterpret_cast<std::uint64_t*>(std::uintptr_t(r.Value1)) = value;
        break;
    case Answer::TextReplacement:
        if (value != 0) {
            const auto* text = reinterpret_cast<const char16_t*>(std::uintptr_t(value));
            r.Text1.Assign(text, Utf16Length(text));
        }
        break;
    }
}

} // namespace

CustomizerHost::~CustomizerHost() = default;

void CustomizerHost::RegisterModule(std::unique_ptr<CustomizerModule> module)
{
    // Done for a module without a handle too, so from the first module on RaiseEvent checks its
    // number range.
    if (m_events.empty())
        m_events.resize(kEventCount);
    if (module->handle) {
        for (int number = 0; number < kEventCount; ++number) {
            const Event* event = FindEvent(number);
            if (!event)
                continue;
            // A name the library does not export yields null and binds nothing, so plug-ins
            // implement only the events they need.
            if (void* proc = dlsym(module->handle, event->name))
                m_events[number].push_back(proc);
        }
    }
    m_modules.push_back(std::move(module));
}

bool CustomizerHost::HasCallback(int eventNumber) const
{
    return eventNumber >= 0 && eventNumber < int(m_events.size()) && !m_events[eventNumber].empty();
}

void CustomizerHost::RaiseEvent(tagCUSTOMEVENT& record, int eventNumber)
{
    if (m_events.empty())
        return;
    if (eventNumber < 0 || eventNumber >= kEventCount)
        throw CInvalidArgException();
    // Null for a number without a table row, but then nothing was bound to it, the loop does not
    // run and event is not dereferenced.
    const Event* event = FindEvent(eventNumber);
    for (void* proc : m_events[eventNumber]) {
        NarrowTexts narrow;
        Args args{};
        // Built anew for each callback, so values written back by the previous plug-in are passed
        // on.
        for (std::size_t i = 0; i < event->args.size(); ++i)
            args[i] = ArgumentValue(record, event->args[i], narrow);
        const std::uint64_t answer =
            Call(proc, args, event->args.size(), std::make_index_sequence<kMaxArgs + 1>());
        TakeAnswer(record, event->answer, answer);
    }
}
