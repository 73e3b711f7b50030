// Which callback a plug-in exports for each customizer event and how the host calls it.
//
// Calling convention of the plug-in interface (64-bit): every callback is a plain extern "C"
// function exported under its name. It takes its arguments in the order the table lists:
// a 32-bit slot by value as int32_t, a window handle (slot Window) or a pointer-sized slot
// (Value1 to Value11) by value as uint64_t, a slot's address as a pointer to its member type,
// a text as const uint16_t* (UTF-16, never null) or, for events 80, 81 and 92, as const char*
// in the CP932 code page. It returns int32_t, except events 10, 90, 95 and 105, whose answer is
// pointer-sized (uint64_t). Callbacks for which the table takes nothing back may return void.
#pragma once

#include <cstdint>
#include <span>

namespace CustomizerEvents {

// The record's slots an argument can name. Int covers Param1..Param14, Real Real1..Real10,
// Value Value1..Value11 and Text Text1..Text5 (index from 1).
enum class ArgKind : std::uint8_t {
    Record,       // the record's address
    Window,       // the Window slot by value
    Int,          // ParamN by value
    IntRef,       // &ParamN
    RealRef,      // &RealN
    Value,        // ValueN by value
    ValueRef,     // &ValueN
    Text,         // TextN as UTF-16
    NarrowText,   // TextN in the ANSI code page
};

struct Arg
{
    ArgKind kind;
    std::uint8_t index = 0;
};

// What the host writes back from the callback's answer, at once, before the next callback runs.
enum class Answer : std::uint8_t {
    None,
    ResultNonZero,     // Result = answer != 0
    ResultLowByte,     // Result = low byte
    Result2LowByte,    // Result2 = low byte
    Param7,            // Param7 = answer
    Value1,            // Value1 = answer (pointer-sized)
    Value7,            // Value7 = answer (pointer-sized)
    StoreAtValue1,     // the answer is stored at the address the raiser put in Value1
    TextReplacement,   // a non-null answer is UTF-16 text that replaces Text1
};

struct Event
{
    int number;
    const char* name;
    std::span<const Arg> args;
    Answer answer;
};

constexpr int kEventCount = 111;
constexpr int kMaxArgs = 14;

// The event of that number, or null when no callback name belongs to it.
const Event* FindEvent(int number);

} // namespace CustomizerEvents
