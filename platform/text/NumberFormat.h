#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <variant>

// printf-style formatting that gives the same text whatever the process locale
// (the decimal point is always '.'). Conversions: d i u o x X c s f F e E g G and
// %%, with the flags - + blank # 0, a width and a precision (either may be '*'),
// and the length prefixes h hh l ll L z j t I I32 I64. Without ll or I64 an
// integer conversion takes 32 bits ("%x" of -1 is ffffffff), as the stored
// formats expect. As the program's own run time writes them, a value exactly
// halfway is rounded away from zero ("%.0f" of 2.5 is 3) and exponents have at
// least three digits ("1.5e+003"). Infinity and NaN are written inf and nan.
// A conversion that lacks its argument, or gets a text for a number or a number
// for a text, throws std::invalid_argument.
namespace platform::text {

class FormatArg
{
public:
    FormatArg(int v) : m_value(std::int64_t(v)) {}
    FormatArg(long v) : m_value(std::int64_t(v)) {}
    FormatArg(long long v) : m_value(std::int64_t(v)) {}
    FormatArg(unsigned v) : m_value(std::uint64_t(v)) {}
    FormatArg(unsigned long v) : m_value(std::uint64_t(v)) {}
    FormatArg(unsigned long long v) : m_value(std::uint64_t(v)) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(float v) : m_value(double(v)) {}
    FormatArg(QChar v) : m_value(std::uint64_t(v.unicode())) {}
    FormatArg(char16_t v) : m_value(std::uint64_t(v)) {}
    FormatArg(const QString &v) : m_value(v) {}
    FormatArg(QStringView v) : m_value(v.toString()) {}
    FormatArg(const char16_t *v) : m_value(QString::fromUtf16(v)) {}
    FormatArg(const char *) = delete; // narrow text has a code page: convert it first

    using Value = std::variant<std::int64_t, std::uint64_t, double, QString>;
    const Value &value() const { return m_value; }

private:
    Value m_value;
};

QString formatArgs(QStringView format, std::initializer_list<FormatArg> args);

template <typename... Args>
QString format(QStringView format, const Args &...args)
{
    return formatArgs(format, {FormatArg(args)...});
}

} // namespace platform::text
