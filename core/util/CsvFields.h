// Comma-separated fields of the CSV imports and exports. A line is a mutable,
// terminated UTF-16 buffer (QString::data()); each reader cuts one field out of
// it in place and returns the position after the field, or null at the end of
// the line.
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

// Cuts the field at position: field points at its text (terminated in place)
// or is null when there is none. A quoted field keeps its doubled quotes.
QChar* ReadCsvToken(QChar* position, QChar*& field);
// The field with each pair of double quotes made one; empty when there is none.
QChar* ReadCsvString(QString& text, QChar* position);
// The field read as _wtoi, _wtof and wcstoul (base 10) read it; 0 without a field.
QChar* ReadCsvInt(QChar* position, int& value);
QChar* ReadCsvDouble(QChar* position, double& value);
QChar* ReadCsvUInt(QChar* position, std::uint32_t& value);

// A text holding a comma, a double quote or a line break in double quotes, its
// own quotes doubled; any other text unchanged.
QString QuoteCsvField(const QString& text);
