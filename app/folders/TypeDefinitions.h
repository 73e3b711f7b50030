// The type definitions of typedef.mwc: two tables of rows of text fields, looked up by the
// number in a row's first field.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TypeDefinitions
{
public:
    enum class LoadResult { Loaded, Missing, Unreadable };

    // Missing leaves both tables empty without a word; Unreadable is for the caller to report.
    LoadResult LoadTypeDefinitions(const QString& programFolder);
    void Parse(const QString& text);

    const std::vector<QStringList>& Table(int section) const { return m_tables.at(section); }
    // The row of the section whose first field reads as the number, or null.
    const QStringList* FindRow(int section, int number) const;

private:
    std::array<std::vector<QStringList>, 2> m_tables;
};
