// The XML export of the layout (command 40149): the masters, the plan objects and the contents
// sets as one XML document, stored as the MD5 of its Base64 text followed by that text.
#pragma once

#include <QByteArray>
#include <QString>

class CCorbelDoc;

namespace XmlExport {

// The layout's XML document in UTF-8. The masters keep the export indices given them.
QByteArray MakeLayoutXml(CCorbelDoc& document);
// 32 lower-case hexadecimal digits of the MD5 of the Base64 text, then the Base64 text.
QByteArray Pack(const QByteArray& xml);
// Writes the export to the path through a temporary file; false with the reason on failure.
bool Write(CCorbelDoc& document, const QString& path, QString* error);

// The command: asks for the file and writes it; a failure is reported.
void OnExportXml(CCorbelDoc& document);
void Add();

} // namespace XmlExport
