#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The ANSI code page of stored narrow text: CP932 with the Windows mapping,
// the same whatever the process locale.
namespace platform::text {

// Characters CP932 cannot hold become the default character '?'.
QByteArray toAnsi(QStringView text);

// Byte sequences CP932 does not define become U+30FB, as Windows decodes them.
QString fromAnsi(QByteArrayView bytes);

} // namespace platform::text
