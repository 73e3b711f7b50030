// The keyword dialog of the parts palette's part-file search: an editable drop-down of the
// keyword history (kept in the application's "Search" section, newest first, at most 25).
// After OK the keyword is the trimmed text and heads the stored history.
#pragma once

#include "platform/ui/Dialog.h"

#include <QStringList>

class skPartsSearch : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 534;
    static constexpr unsigned IDC_KEYWORD = 1448;
    static constexpr int kMaxHistory = 25;

    explicit skPartsSearch(QWidget* parent = nullptr);

    // The stored history, newest first (missing and empty entries left out).
    static QStringList ReadHistory();
    // The history with `keyword` put first: its older copy removed, cut to kMaxHistory.
    static QStringList AddToHistory(QStringList history, const QString& keyword);
    // Stores the history; nothing happens when the section cannot be made.
    static void WriteHistory(const QStringList& history);

    QString m_keyword;
    QString m_title;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
