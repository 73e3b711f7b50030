// Where the service's settings live: the converter's own key, with the endpoint, and the host
// application's keys.
#pragma once

#include <QString>

inline const QString kConverterKey = QStringLiteral("Software\\Korvath\\Aerie\\Converter");
// The service's host name ("host" or "host:port"), empty by default: no service configured.
inline const QString kServiceHostValue = QStringLiteral("ServiceHost");
// An extra trusted CA file (PEM) for a private deployment; empty by default.
inline const QString kServiceCaFileValue = QStringLiteral("ServiceCaFile");
// The number of items the free area accepts, as the dialogs tell it (the service's own rule).
inline const QString kFreeAreaItemsValue = QStringLiteral("FreeAreaItems");
