// The text of a DXF file as it is written: groups of a code right-aligned in
// three characters and a value, CR LF after each line, numbers in one fixed form
// whatever the locale. Bytes() gives the text in CP932 with \U+XXXX for every
// character CP932 cannot hold.
#pragma once

#include "core/dxf/DxfEntities.h"

#include <QString>

class DxfWriter
{
public:
    void Text(int code, const QString& value);
    void Real(int code, double value);
    // An integer right-aligned in six characters, as tables and flags are written.
    void Integer(int code, qint64 value);
    // An integer as its bare digits, as the common attributes (handle, colour) are written.
    void Number(int code, qint64 value);
    // A point as the groups code, code + 10 and code + 20.
    void Point(int code, const DxfVector& p);
    void Point2D(int code, const DxfVector& p);
    // The origin written as "0.0" three times, as the header's insertion base and a polyline's
    // header point are.
    void ZeroPoint(int code);

    QByteArray Bytes() const;
    const QString& Str() const { return m_text; }

private:
    void Code(int code);
    QString m_text;
};

// "%.6f" of value, the same in every locale; values that are not finite give 0.
QString FormatDxfReal(double value);
