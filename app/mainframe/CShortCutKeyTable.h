// The shortcut key list as an edition describes it in ShortCutKey.dat: one row a line, the key,
// the command and a description separated by tabs (a run of tabs separates once). Texts may
// name a layer by a row of the layer table with "%$LAYER<n>$%" (one or two digits).
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class CShortCutKeyTable
{
public:
    using Row = std::array<QString, 3>;

    explicit CShortCutKeyTable(QString path) : m_path(std::move(path)) {}

    // One line into one row, appended.
    void ParseLine(const QString& line);
    // Reads the file (UTF-8, UTF-16 or the ANSI code page); when it cannot be read nothing
    // changes and the table stays unloaded.
    bool Load();
    void RemoveAll();

    bool IsLoaded() const { return m_loaded; }
    const std::vector<Row>& Rows() const { return m_rows; }
    const QString& Path() const { return m_path; }

    // The field with its first layer placeholder, and every other occurrence of that same
    // placeholder, replaced by the name of the layer table's row (empty for a row that does not
    // exist). A placeholder cut short at the field's end leaves the field as it is.
    static QString ReplaceLayerPlaceholder(const QString& field, const std::function<QString(int row)>& layerName);

private:
    QString m_path;
    bool m_loaded = false;
    std::vector<Row> m_rows;
};
