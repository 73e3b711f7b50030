/*
 * Turns printf-style arguments into a korvath::Exception, with the assertion and unreachable forms
 * routed through ThrowException.
 */
#include "converter/scene/KorvathException.h"

#include <cstdarg>
#include <cstdio>

namespace korvath {

void ThrowException(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to fit and still ends in a null byte.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    throw Exception(buffer);
}

void ThrowAssertion(const char* condition, const char* unit, int line)
{
    ThrowException("Assertion failed: ASSERT_EXCEPTION(%s), file = %s(line %d).", condition, unit, line);
}

void ThrowUnreachable(const char* unit, int line)
{
    ThrowException("ASSERT_EXCEPTION_FALSE %s, %d", unit, line);
}

}  // namespace korvath
