/*
 * Edits one cell at a time through a line edit laid over it. F2 or a double click leads to
 * BeginEdit, which creates the editor; Enter, Escape or the loss of focus makes the editor emit
 * finished, and EndEdit then stores or drops the text and emits editEnded. A non-null m_editor is
 * the mark of an open edit, so BeginEdit refuses a second one until EndEdit has cleared it.
 */
#include "uikit/CListEditCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>

void CLVEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit finished(true);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit finished(false);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CLVEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit finished(true);
}

// The editor keeps its cell whatever moves or sizes it.
void CLVEdit::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    // The comparison ends the recursion: move() raises another moveEvent, which then finds the
    // position right.
    if (!m_cell.isNull() && pos() != m_cell.topLeft())
        move(m_cell.topLeft());
}

void CLVEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    if (!m_cell.isNull() && size() != m_cell.size())
        resize(m_cell.size());
}

CListEditCtrl::CListEditCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QString CListEditCtrl::MakeShortString(const QFontMetrics& metrics, const QString& text, int width)
{
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    QString shortened = text;
    // At least one character stays before the dots, so in a very narrow column the result can
    // still be wider than the width.
    while (shortened.size() > 1 && metrics.horizontalAdvance(shortened + dots) > width)
        shortened.chop(1);
    return shortened + dots;
}

void CListEditCtrl::OnBeginEdit(int, int, CLVEdit&) {}

bool CListEditCtrl::BeginEdit(int row, int column)
{
    if (m_editor)
        return false;
    if (m_fixedEditColumn >= 0)
        column = m_fixedEditColumn;
    QTreeWidgetItem* item = topLevelItem(row);
    // Looked up with find, so that asking about a column adds no entry; an absent column and one
    // with the value 0 both refuse the edit.
    const auto editable = m_editableColumns.find(column);
    if (!item || column < 0 || column >= columnCount() || editable == m_editableColumns.end() || !editable->second)
        return false;
    m_editColumn = column;
    m_editRow = row;
    m_editor = new CLVEdit(viewport());
    const Qt::Alignment alignment(item->textAlignment(column));
    m_editor->setAlignment(alignment & Qt::AlignRight ? Qt::AlignRight : alignment & Qt::AlignHCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    int x = 0;
    // Hidden columns count as 0. With visible columns of 50 and 80 before it, the cell starts at
    // 130; a list scrolled right by 20 then puts the editor at 110.
    for (int c = 0; c < column; ++c)
        x += header()->sectionSize(c) * !header()->isSectionHidden(c);
    const QRect rowRect = visualItemRect(item);
    m_editor->m_cell = QRect(x - header()->offset(), rowRect.top(), header()->sectionSize(column), rowRect.height());
    m_editor->setGeometry(m_editor->m_cell);
    m_editor->setText(item->text(column));
    connect(m_editor, &CLVEdit::finished, this, [this](bool accepted) { EndEdit(accepted); });
    // Called with the text set but the editor still hidden, so an override can add a validator or
    // change the text before it is selected.
    OnBeginEdit(row, column, *m_editor);
    m_editor->show();
    m_editor->setFocus();
    m_editor->selectAll();
    return true;
}

void CListEditCtrl::EndEdit(bool accepted)
{
    if (!m_editor)
        return;
    CLVEdit* editor = m_editor;
    // Cleared before anything else: a focus loss while the editor goes away emits finished again,
    // and that second call must return at once.
    m_editor = nullptr;
    const int row = m_editRow, column = m_editColumn;
    if (QTreeWidgetItem* item = topLevelItem(row); item && accepted && editor->hasAcceptableInput()) {
        if (editor->text() != item->text(column))
            m_modified = 1;
        item->setText(column, editor->text());
    }
    // The editor may be the sender of the signal being handled, so it is deleted only once control
    // is back in the event loop.
    editor->deleteLater();
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setSelected(false);
    setCurrentItem(nullptr);
    // Reset before editEnded is emitted, so a slot finds no edit open and may start the next one;
    // the local copies carry the old cell.
    m_editColumn = m_editRow = -1;
    setFocus();
    emit editEnded(column, row);
}

void CListEditCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && currentItem()) {
        BeginEdit(indexOfTopLevelItem(currentItem()), currentColumn());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CListEditCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && BeginEdit(index.row(), index.column()))
        return;
    QTreeWidget::mouseDoubleClickEvent(event);
}
