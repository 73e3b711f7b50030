#include "converter/app/ListPages.h"

#include "converter/app/HtmlCtrl.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceClient.h"
#include "platform/text/CodePage.h"

#include <QFile>

namespace {

QString templatePath(const QString& base, const char* name)
{
    return base + QStringLiteral("/quillet/html/") + QLatin1String(name);
}

QString text(const QByteArray& value)
{
    return platform::text::fromAnsi(value).toHtmlEscaped();
}

QString itemAt(const QByteArrayList& values, qsizetype index)
{
    return index < values.size() ? text(values[index]) : QString();
}

void writePage(CHtmlCtrl* view, const QString& base, const QString& rows)
{
    QString page = ReadTextFile(templatePath(base, "index.dat"));
    ReplaceFirst(page, QStringLiteral("<%_TABLE_%>"), rows);
    view->WriteHtml(page);
}

void writeErrorPage(CHtmlCtrl* view, const QString& base, const QString& message)
{
    QString page = ReadTextFile(templatePath(base, "error.dat"));
    ReplaceFirst(page, QStringLiteral("<%_ERRORMSG_%>"), message.toHtmlEscaped());
    view->WriteHtml(page);
}

}  // namespace

QString ReadTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QByteArray joined;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        joined += line;
    }
    return platform::text::fromAnsi(joined);
}

bool ReplaceFirst(QString& text, const QString& placeholder, const QString& value)
{
    const qsizetype at = placeholder.isEmpty() ? -1 : text.indexOf(placeholder);
    if (at < 0)
        return false;
    text.replace(at, placeholder.size(), value);
    return true;
}

QString FillListRows(const QString& rowTemplate, const ServiceList& list, bool withAccessCode, bool withUser,
                     const QString* freeFlag)
{
    QString rows;
    for (qsizetype i = 0; i < list.names.size(); ++i) {
        if (freeFlag && platform::text::fromAnsi(i < list.frees.size() ? list.frees[i] : QByteArray()) != *freeFlag)
            continue;
        QString row = rowTemplate;
        // Pass after pass, so that a placeholder written twice is filled twice; the values are
        // escaped text and bring no placeholder of their own. A pass that fills nothing ends it.
        bool filled = true;
        while (filled && row.contains(QLatin1String("<%_"))) {
            filled = ReplaceFirst(row, QStringLiteral("<%_DATA_ID_%>"), itemAt(list.ids, i));
            if (withAccessCode)
                filled |= ReplaceFirst(row, QStringLiteral("<%_ACCESS_CODE_%>"), itemAt(list.accessCodes, i));
            filled |= ReplaceFirst(row, QStringLiteral("<%_DATA_IMG_%>"), itemAt(list.thumbs, i));
            filled |= ReplaceFirst(row, QStringLiteral("<%_DATA_TITLE_%>"), itemAt(list.names, i));
            filled |= ReplaceFirst(row, QStringLiteral("<%_DATA_USER_%>"), withUser ? itemAt(list.users, i) : QString());
            filled |= ReplaceFirst(row, QStringLiteral("<%_DATA_SIZE_%>"), itemAt(list.sizes, i));
            filled |= ReplaceFirst(row, QStringLiteral("<%_DATA_DATE_%>"), itemAt(list.regTimes, i));
        }
        rows += row;
    }
    return rows;
}

void BuildFreeAreaListPage(CHtmlCtrl* view, const QString& base)
{
    const CQuilletApp& app = theApp();
    const bool quickShare = app.applicationType == 2;
    ServiceList list;
    QString message;
    const bool listed = ServiceClient(app.registryKey).GetDataList(message, list) != 0;
    if (!listed && (quickShare || app.account.userNo.isEmpty())) {
        writeErrorPage(view, base, message);
        return;
    }
    QString row;
    if (quickShare)
        row = ReadTextFile(templatePath(base, "tableIL.dat"));
    if (row.isEmpty())
        row = ReadTextFile(templatePath(base, "table.dat"));
    writePage(view, base, FillListRows(row, list, quickShare, !quickShare, nullptr));
}

void BuildMemberAreaListPage(CHtmlCtrl* view, const QString& base, const QString& userNo, const QString& accessCode,
                             const QString& keyword, const QString& freeFlag)
{
    ServiceList list;
    QString message;
    if (!ServiceClient(theApp().registryKey).GetDataListPro(userNo, accessCode, keyword, message, list, freeFlag)) {
        writeErrorPage(view, base, message);
        return;
    }
    writePage(view, base, FillListRows(ReadTextFile(templatePath(base, "table.dat")), list, false, true, &freeFlag));
}
