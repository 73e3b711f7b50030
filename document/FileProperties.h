// The eighteen property texts of a layout (site, drawing name, company...):
// their labels, which "fprop.ini" may rename, and the settlement date rule of
// the depreciation figures.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace FileProperties {

constexpr int kCount = 18;

// The labels: the defaults (the office edition names the first one differently), with those
// that the file's "FileProperty" section names ("Property01" to "Property18", up to 126
// characters) in their place.
QStringList ReadLabels(const QString& fpropIniPath, bool officeEdition);

// The settlement date for the figures: 3/31 without a month; the day cut to the month.
void SettleMonthDay(std::int32_t storedMonth, std::int32_t storedDay, std::int32_t& month, std::int32_t& day);
// The days of a month (1..12) as settlement dates count them: February has 29.
std::int32_t MonthLength(std::int32_t month);

} // namespace FileProperties
