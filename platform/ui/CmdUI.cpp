/*
 * Applies the state of one command to an action, a control or both, whichever pointers are set.
 * DoUpdate falls back on the presence of a handler only when no target took the step and Enable
 * was not called.
 */
#include "platform/ui/CmdUI.h"

#include "platform/ui/CommandRoute.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QWidget>

void CCmdUI::Enable(bool on)
{
    if (m_pAction)
        m_pAction->setEnabled(on);
    if (m_pOther) {
        m_pOther->setEnabled(on);
    }
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pAction) {
        // An action that is not checkable ignores setChecked, so a check makes it checkable first;
        // clearing leaves a plain item plain.
        m_pAction->setCheckable(check != 0 || m_pAction->isCheckable());
        m_pAction->setChecked(check != 0);
    }
    // Only a tristate box can show 2 as partial; other checkable buttons show it as checked.
    if (auto* box = qobject_cast<QCheckBox*>(m_pOther); box && box->isTristate())
        box->setCheckState(check == 2 ? Qt::PartiallyChecked : (check ? Qt::Checked : Qt::Unchecked));
    else if (auto* button = qobject_cast<QAbstractButton*>(m_pOther); button && button->isCheckable())
        button->setChecked(check != 0);
}

void CCmdUI::SetRadio(bool on)
{
    if (m_pAction) {
        // A menu draws a bullet for a checked item of an exclusive group; each item gets a group of
        // its own so that setting one never clears another.
        if (!m_pAction->actionGroup()) {
            auto* group = new QActionGroup(m_pAction);
            // Plain exclusivity would not let the group's only member be unchecked again.
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            group->addAction(m_pAction);
        }
    }
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(const QString& text)
{
    if (m_pAction)
        m_pAction->setText(text);
    if (auto* button = qobject_cast<QAbstractButton*>(m_pOther))
        button->setText(text);
}

void CCmdUI::DoUpdate(platform::ui::CommandRoute& route, bool disableIfNoHandler)
{
    m_bEnableChanged = false;
    if (route.update(*this))
        return;
    if (disableIfNoHandler && !m_bEnableChanged)
        Enable(route.hasHandler(m_nID));
}
