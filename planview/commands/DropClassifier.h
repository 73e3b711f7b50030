// What a drop from another program brings to the plan view, the picture grid or the main
// frame: a link to a part to download (a browser's "UniformResourceLocator" or "text/x-moz-url",
// or an http or https address in a "text/uri-list"), or part model files (file addresses in the
// list). A link is looked at before files; a link that is no part link refuses the drop.
#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

namespace DropClassifier {

enum class DropKind { None = 0, Link = 1, PartFiles = 2 };

struct DropData
{
    DropKind kind = DropKind::None;
    QString link;      // Link: the address
    QStringList files; // PartFiles: every dropped file (at least one a part model file)
};

// An http or https address whose path ends in ".exe", ".lzh" or ".m3d", in any case.
bool IsDownloadUrl(const QString& address);
// Whether the file name ends in ".m3d", in any case.
bool IsPartFileName(const QString& path);

DropData Classify(const QMimeData& data);

// How parts came into the extraction folder: each way has its own notes of where they were filed.
enum class PartArrival { PlanDownload, PlanFileDrop, FrameFileDrop };

} // namespace DropClassifier
