/*
 * Turns the argument list into the fields of skCommandLineInfo in one pass from left to right.
 * Parse takes the program's own keywords itself and hands the rest to ParseParam, which parts
 * switches from plain arguments. Plain arguments carry no names, so their order decides which
 * field they fill.
 */
#include "converter/app/QuilletCommandLine.h"

#include "platform/text/NumberParse.h"

namespace {

bool isKeyword(const QString& text, const char* keyword)
{
    return text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

}  // namespace

void skCommandLineInfo::Parse(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // "/" opens a switch only when no other separator follows: "/tmp/a.m3d" is a path.
        const bool flag = argument.startsWith(u'-') || (argument.startsWith(u'/') && argument.count(u'/') == 1);
        const QString word = flag ? argument.mid(1) : argument;
        const bool last = i + 1 == arguments.size();
        if (isKeyword(word, "LocalOut")) {
            LocalOut = 1;
            continue;
        }
        if (isKeyword(word, "DELETE")) {
            deleteScene = true;
            continue;
        }
        QString* text = nullptr;
        if (isKeyword(word, "REG"))
            text = &registryKey;
        else if (isKeyword(word, "APP"))
            text = &applicationName;
        else if (isKeyword(word, "AUTHOR"))
            text = &author;
        else if (isKeyword(word, "TITLE"))
            text = &title;
        const bool number = isKeyword(word, "TYPE") || isKeyword(word, "DIR");
        if (text || number) {
            if (last)
                continue;
            // Moves the index past the value, so the loop does not see it as an argument of its
            // own: /TITLE /DELETE sets title to "/DELETE" and leaves deleteScene false.
            const QString& value = arguments[++i];
            if (text)
                *text = value;
            else if (isKeyword(word, "TYPE"))
                applicationType = platform::text::toInt(value);
            else
                northDirection = platform::text::toDouble(value);
            continue;
        }
        ParseParam(word, flag, last);
    }
}

void skCommandLineInfo::ParseParam(const QString& param, bool flag, bool last)
{
    if (flag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    // Only FileNew gives way here, so a print switch read earlier is kept: a lone a.m3d ends as
    // FileOpen, /p a.m3d stays FilePrint.
    if (last && m_nShellCommand == FileNew && !m_strFileName.isEmpty())
        m_nShellCommand = FileOpen;
}

void skCommandLineInfo::ParseParamFlag(const QString& param)
{
    if (isKeyword(param, "p"))
        m_nShellCommand = FilePrint;
    else if (isKeyword(param, "pt"))
        m_nShellCommand = FilePrintTo;
}

void skCommandLineInfo::ParseParamNotFlag(const QString& param)
{
    // A field is free while it holds its default, and the first free one takes the argument: a.m3d
    // 1234 x fills the file name, the window and the preview argument. Printer names follow these
    // three, and only once /pt has been read.
    if (m_strFileName.isEmpty())
        m_strFileName = param;
    else if (ownerWindow == 0)
        ownerWindow = platform::text::toInt(param);
    else if (previewArgument.isEmpty())
        previewArgument = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.isEmpty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.isEmpty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.isEmpty())
        m_strPortName = param;
}
