// The list view of the data management dialogs: an HTML view in place of a template static,
// which never follows the page's own links. "chb:" toggles a checked item, "notify:" hands a
// text to the dialog, "app:" runs a command of the command table; other http and https links
// open in the user's browser. Pictures come only over http or https through the service's
// verified connection; the check boxes are pictures drawn from the checked items.
#pragma once

#include <QSet>
#include <QStringList>
#include <QTextBrowser>

#include <vector>

class CDialog;

struct HtmlCommandEntry {
    QString name;
    unsigned id;
};

class CHtmlCtrl : public QTextBrowser {
    Q_OBJECT
public:
    explicit CHtmlCtrl(QWidget* parent = nullptr);

    // Takes the place and number of the dialog's static `id`; false when it has none.
    bool ReplaceStaticControl(unsigned id, CDialog* parent);
    // Replaces the page by the given one, with no item checked.
    int WriteHtml(const QString& html);
    // "about:blank", or a picture of the service shown alone.
    void Navigate2(const QString& address);
    void ClearCheckedItems();
    // What the view does with a link's address (as a click does).
    void OnBeforeNavigate2(const QString& address);
    void SetCommandTable(std::vector<HtmlCommandEntry> table) { m_pCommandTable = std::move(table); }

    bool m_bSwallowRightClick = false;
    QStringList m_checkedItems;
    QString m_strNotifyText;

    // The picture of a check box link's item, as the page shows it.
    static QString CheckBoxName(const QString& item) { return QStringLiteral("check:") + item; }

signals:
    // Queued, as the links' handling has returned.
    void checkChanged();
    void notified();
    void command(unsigned id);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnAppLink(const QString& name);
    void OnCheckLink(const QString& value);
    void OnNotifyLink(const QString& text);
    void redrawCheckBox(const QString& item);
    void showPicture(const QUrl& name);

    std::vector<HtmlCommandEntry> m_pCommandTable;
    QSet<QString> m_pendingPictures;
};
