// The pages of the data management dialogs, made here from the installed templates
// (<base>/quillet/html/index.dat, table.dat, tableIL.dat, error.dat) and the service's list:
// every value goes into the page as text, never as markup.
#pragma once

#include <QString>

class CHtmlCtrl;
struct ServiceList;

// The file's lines joined without their line ends; empty when it cannot be read.
QString ReadTextFile(const QString& path);
// Replaces the first occurrence of the placeholder; false when there is none.
bool ReplaceFirst(QString& text, const QString& placeholder, const QString& value);
// One row per item of the list (only those whose free flag matches, when one is given).
QString FillListRows(const QString& rowTemplate, const ServiceList& list, bool withAccessCode, bool withUser,
                     const QString* freeFlag);

// The free area's list (the quick-share area's in application type 2), or the error page.
void BuildFreeAreaListPage(CHtmlCtrl* view, const QString& base);
// One folder of the member area, its items with the free flag.
void BuildMemberAreaListPage(CHtmlCtrl* view, const QString& base, const QString& userNo, const QString& accessCode,
                             const QString& keyword, const QString& freeFlag);
