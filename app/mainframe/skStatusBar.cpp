/*
 * Builds four labels and keeps the three fixed ones wide enough for their text. Pane 0 shares its
 * place with Qt's temporary message, which covers the label while it is shown; prompts use that
 * message and mode texts use the label. The text lock holds back prompts only, so SetPaneText
 * still works while it is set.
 */
#include "app/mainframe/skStatusBar.h"

#include "platform/ui/Strings.h"

#include <QLabel>

#include <algorithm>

skStatusBar::skStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("bar%1").arg(kBarId));
    setSizeGripEnabled(true);
    for (int pane = 0; pane < 4; ++pane) {
        m_panes[pane] = new QLabel(this);
        if (pane == 0) {
            addWidget(m_panes[pane], 1);
            continue;
        }
        // The indicator array starts at pane 1, hence the shift: pane 1 takes kIndicators[0].
        m_panes[pane]->setText(platform::ui::LoadString(kIndicators[pane - 1]));
        m_panes[pane]->setFrameShape(QFrame::Panel);
        m_panes[pane]->setFrameShadow(QFrame::Sunken);
        addPermanentWidget(m_panes[pane]);
    }
}

void skStatusBar::SetPaneText(int pane, const QString& text)
{
    if (pane < 0 || pane > 3)
        return;
    // A prompt still showing would hide the new text.
    if (pane == 0)
        clearMessage();
    m_panes[pane]->setText(text);
    FitPane(pane);
    // Draws at once, so the text also appears while a long operation keeps the event loop waiting.
    m_panes[pane]->repaint();
}

// A pane is as wide as its mode asks, and never narrower than its text: the widths were chosen
// for another font.
void skStatusBar::FitPane(int pane)
{
    if (pane < 1 || pane > 3)
        return;
    QLabel& label = *m_panes[pane];
    const int margins = label.contentsMargins().left() + label.contentsMargins().right() + 2 * label.frameWidth();
    // A text of 50 with margins of 2 needs 50 + 2 + 6 = 58: a given width of 40 becomes 58, while
    // 80 stays 80. A shorter text later lets the pane shrink back to its given width.
    const int needed = label.fontMetrics().horizontalAdvance(label.text()) + margins + kTextPadding;
    label.setFixedWidth(std::max(m_widths[pane], needed));
}

void skStatusBar::SetPaneInfo(int pane, unsigned id, int width)
{
    if (pane < 1 || pane > 3)
        return;
    m_ids[pane] = id;
    m_widths[pane] = width;
    FitPane(pane);
}

QString skStatusBar::GetPaneText(int pane) const
{
    if (pane < 0 || pane > 3)
        return {};
    // Returns what the user sees: a prompt on display comes before the label's text.
    if (pane == 0 && !currentMessage().isEmpty())
        return currentMessage();
    return m_panes[pane]->text();
}

unsigned skStatusBar::GetPaneId(int pane) const
{
    return pane >= 0 && pane <= 3 ? m_ids[pane] : 0;
}

int skStatusBar::GetPaneWidth(int pane) const
{
    return pane >= 1 && pane <= 3 ? m_widths[pane] : 0;
}

bool skStatusBar::ShowPrompt(const QString& text)
{
    if (m_textLock)
        return false;
    if (text.isEmpty())
        clearMessage();
    else
        showMessage(text);
    return true;
}
