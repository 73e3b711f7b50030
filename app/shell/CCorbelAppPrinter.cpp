// The application's printer as the document sees it, and the default drawing-frame templates.
#include "app/shell/CCorbelApp.h"

#include "document/skPaper.h"
#include "planview/frame/FrameTemplates.h"
#include "platform/paths/FileSystemPath.h"

#include <QDir>

// Hands the document's paper choice to the application's printer, and finds and loads the default
// drawing-frame template by paper type and orientation from the common data folder.
std::int32_t CCorbelApp::ApplyPrinterPaper(std::int32_t type, std::int32_t portrait, double width, double height)
{
    m_printer.SetPrinterPaper(portrait, type, width, height);
    return m_printer.Settings().paperCode;
}

QString CCorbelApp::FrameTemplatePath(std::int32_t paperType, bool portrait) const
{
    const QString name = FrameTemplates::DefaultName(paperType, portrait);
    const QString found = platform::paths::findEntryIgnoringCase(m_folders.common, name);
    // Without a match in any letter case, the default name itself completes the path, so callers
    // must test that the file exists.
    return QDir(m_folders.common).filePath(found.isEmpty() ? name : found);
}

bool CCorbelApp::LoadDrawingFrameTemplate(skPaper& paper, std::int32_t paperType)
{
    const QString path = FrameTemplatePath(paperType, paper.m_portrait != 0);
    // With no common folder set, the path would be relative to the working directory.
    if (m_folders.common.isEmpty() || !QFileInfo::exists(path))
        return false;
    return paper.LoadFrameFile(path);
}
