// The scene model's one failure: an exception carrying a message of at most 1023 bytes.
#pragma once

#include <exception>
#include <string>

namespace korvath {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// Formats printf-style into a buffer of 1024 bytes and throws the text.
[[noreturn]] void ThrowException(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "Assertion failed: ASSERT_EXCEPTION(<condition>), file = <unit>(line <line>)."
[[noreturn]] void ThrowAssertion(const char* condition, const char* unit, int line);
// "ASSERT_EXCEPTION_FALSE <unit>, <line>": a branch that must not be reached.
[[noreturn]] void ThrowUnreachable(const char* unit, int line);

}  // namespace korvath
