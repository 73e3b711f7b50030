// The maker's product page of a part: a base address from the "Product" file in the program
// folder and a query naming the part, its values percent-encoded in EUC-JP.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>

// The JIS X 0208 code of the full-width form of a half-width katakana byte (0xA0..0xDF) of
// the ANSI code page; 0 for any other byte.
std::uint16_t HalfKanaToJis(std::uint8_t byte);
// A Shift_JIS double-byte code (lead byte high) as EUC-JP (first byte high).
std::uint16_t ShiftJisToEucJp(std::uint16_t code);
// The ANSI text percent-encoded in EUC-JP; letters and digits stay as they are.
QByteArray EncodeQueryValue(QByteArrayView ansi);

// The page address: the base followed by the query of the four values (each trimmed).
QString ProductAddress(const QString& base, const QString& maker, const QString& number, const QString& series,
                       const QString& name);

// Opens the page in the user's browser: 0 when handed on, -1 when the "Product" file cannot be
// opened (string 38817), -2 when it cannot be read (38818). Only an absolute http or https
// address is opened; any other base text counts as no product page (38817). `open` hands the
// address to the system; `message` shows a string by number.
int OpenProductPage(const QString& maker, const QString& number, const QString& series, const QString& name,
                    const QString& hostFolder, const std::function<bool(const QString&)>& open,
                    const std::function<void(int)>& message);
