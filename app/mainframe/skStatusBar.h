// The main window's status bar: pane 0 (stretching) for the mode's first text and the menu
// prompts, then the second mode text, the snap kind and the grid. While its text lock is set the
// menu and tool prompts do not overwrite pane 0.
#pragma once

#include <QStatusBar>

class QLabel;

class skStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr unsigned kIndicators[3] = {59147, 59144, 59143};
    static constexpr int kBarId = 59393;

    explicit skStatusBar(QWidget* parent = nullptr);

    // Pane 0 to 3: sets the text (and for 1 to 3 the pane's id and width). A pane whose text
    // does not fit the width given widens to show it whole.
    void SetPaneText(int pane, const QString& text);
    void SetPaneInfo(int pane, unsigned id, int width);
    QString GetPaneText(int pane) const;
    unsigned GetPaneId(int pane) const;
    // The width given for the pane.
    int GetPaneWidth(int pane) const;

    bool IsTextLocked() const { return m_textLock; }
    void SetTextLock(bool on) { m_textLock = on; }
    // A prompt from a menu or tool: shown in pane 0 unless the text is locked.
    bool ShowPrompt(const QString& text);

private:
    static constexpr int kTextPadding = 6;
    void FitPane(int pane);

    QLabel* m_panes[4] = {};
    int m_widths[4] = {0, 0, 0, 0};
    unsigned m_ids[4] = {0, kIndicators[0], kIndicators[1], kIndicators[2]};
    bool m_textLock = false;
};
