/*
 * Asks for a save path through the file dialog, leaving the caller's path untouched on cancel, and
 * hands out new XML writers that the caller owns.
 */
#include "app/program/ProgramSymbolFiles.h"

#include "core/XmlDocumentWriter.h"
#include "uikit/CTSFileDialog.h"

bool ProgramSymbolFiles::AskSavePath(QString& path)
{
    CTSFileDialog dialog(false, QString(), QString(), QString());
    dialog.m_request.overwritePrompt = true;
    if (!dialog.DoModal())
        return false;
    path = dialog.GetPathName();
    return true;
}

std::unique_ptr<IXmlDocumentWriter> ProgramSymbolFiles::CreateXmlDocument()
{
    return std::make_unique<XmlDocumentWriter>();
}
