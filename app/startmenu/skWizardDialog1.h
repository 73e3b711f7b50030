// The start menu: a borderless picture dialog with big picture buttons (underlay, wizard,
// sample, open, blank plan, close). skWizardDialog1Rss adds a news panel and a user-service
// button. The result is the chosen button's number, 2 for close, -1 when it cannot be built.
#pragma once

#include "app/startmenu/StartMenuButtons.h"
#include "platform/ui/Dialog.h"

#include <QImage>

class IStartMenuHost;

class skWizardDialog1 : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 800;
    static constexpr unsigned kBackgroundBitmap = 799;

    explicit skWizardDialog1(IStartMenuHost& host, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    const std::vector<StartMenuButton>& Buttons() const { return m_buttons; }
    const QImage& Background() const { return m_background; }
    // The name written in the header band of the program's own picture (none over a picture of
    // the program folder's, which carries its own).
    const QString& ShownName() const { return m_shownName; }
    // A choice button pressed: its customizer event first; a plug-in may keep the menu open.
    void OnChoice(unsigned button);

protected:
    skWizardDialog1(unsigned templateId, bool newsMenu, IStartMenuHost& host, QWidget* parent);
    IStartMenuHost& Host() const { return m_host; }
    const StartMenuButton* FindButton(unsigned control) const;
    // Enter: the focused choice button, else the blank plan.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PlaceButton(const StartMenuButton& record);

    IStartMenuHost& m_host;
    std::vector<StartMenuButton> m_buttons;
    QImage m_background;
    QString m_shownName;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

class skWizardDialog1Rss : public skWizardDialog1
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 1772;

    explicit skWizardDialog1Rss(IStartMenuHost& host, QWidget* parent = nullptr);
    bool OnInitDialog() override;

    // The news panel's product key and English switch, as the panel was given them.
    const QString& NewsProductKey() const { return m_newsProductKey; }
    int NewsEnglish() const { return m_newsEnglish; }

protected:
    // B, N, O, S, U and W act as their buttons.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnUserService();

    QString m_newsProductKey;
    int m_newsEnglish = 0;
};
