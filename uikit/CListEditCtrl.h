// A report list whose cells are edited in place, column by column, with an editor laid exactly
// over the cell (CLVEdit). Only the columns the owner marks editable take an edit; the column is
// the one under the mouse, or the fixed one. The end of an edit changes the cell, sets the
// modified flag when the text changed and tells the owner (editEnded). A text the editor's
// validator (set by OnBeginEdit) does not accept leaves the cell as it was.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include <map>

class CLVEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CLVEdit(QWidget* parent) : QLineEdit(parent) {}
    // The cell rectangle the editor keeps, in the list's viewport coordinates.
    QRect m_cell;

signals:
    void finished(bool accepted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class CListEditCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CListEditCtrl(QWidget* parent = nullptr);

    // A column takes edits when its value is non-zero.
    std::map<int, int> m_editableColumns;
    int m_fixedEditColumn = -1;
    int m_modified = 0;
    int EditColumn() const { return m_editColumn; }
    CLVEdit* Editor() const { return m_editor; }

    // Starts an edit of the row at the column (the fixed one, when set); false when the column
    // takes none.
    bool BeginEdit(int row, int column);
    // Ends an edit still open, its text going into the cell.
    void CommitEdit() { EndEdit(true); }
    // The text cut to the width with "..." when it does not fit.
    static QString MakeShortString(const QFontMetrics& metrics, const QString& text, int width);

signals:
    // An edit ended (message 2048 to the owner): the column and the row.
    void editEnded(int column, int row);

protected:
    // Called when an edit starts; the property list of the part sheets overrides it.
    virtual void OnBeginEdit(int row, int column, CLVEdit& editor);
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void EndEdit(bool accepted);

    int m_editColumn = -1;
    int m_editRow = -1;
    QPointer<CLVEdit> m_editor;
};
