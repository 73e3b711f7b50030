// A part model file's sizes and attribute texts, read through the
// application's part model file library.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

struct PartModelSummary
{
    double width = 0.0;  // in the model's unit
    double depth = 0.0;  // plan depth
    double height = 0.0;
    QString loadText;    // the name the library gives the loaded model
    QString maker;
    // The part name, the product number, the price (with thousands separators,
    // which callers remove) and the remarks; empty without an attribute.
    std::array<QString, 4> fields;
};

// False without the application (or its part file host), or when the file cannot be sized,
// loaded or measured; the library is closed again on every way out.
bool ReadPartModelSummary(const QString& path, PartModelSummary& summary);

// Cuts a narrow attribute text into fields of 48, 48 and 16 characters and the
// rest, a double-byte character counting once; trailing blanks are removed
// from each field, and fields past the end of the text are empty.
std::array<QByteArray, 4> SplitAttributeFields(QByteArrayView text);
