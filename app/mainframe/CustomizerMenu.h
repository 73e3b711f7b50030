// The customizer submenu of the Tools menu ("拡張機能"): commands that plug-ins append through the
// host API, each with a handler of its own. Plug-ins decide whether an item is enabled through
// event 52 before the menu opens.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CCmdTarget;
class CCmdUI;
class ICustomEventSink;
class QMenu;
class QMenuBar;

class CustomizerMenu
{
public:
    static constexpr unsigned kFirstCommand = 50000;
    static constexpr unsigned kLastCommand = 53000;

    // Maps the command range on the target, which must be on the menu bar's command route.
    CustomizerMenu(QMenuBar* menuBar, ICustomEventSink* customizer, CCmdTarget& target, std::uint64_t window);

    // The submenu whose item text holds "拡張機能" in the Tools menu; null without one.
    QMenu* GetCustomizerSubmenu();
    // Appends an item (menu flags: separator 0x800, checked 0x8); false without the submenu or
    // beyond the last command number.
    bool AddCommand(int kind, std::intptr_t userValue, int menuFlags, const QString& text, const QString& secondText,
                    std::function<void()> handler);

    void OnCommand(unsigned id) const;
    // Enabled unless a plug-in answers event 52 with 0.
    void OnUpdate(unsigned id, CCmdUI* ui) const;

private:
    struct Record
    {
        int kind = 0;
        std::intptr_t userValue = 0;
        QString text;
        QString secondText;
        std::function<void()> handler;
        unsigned id = 0;
    };

    QMenuBar* m_menuBar;
    ICustomEventSink* m_customizer;
    std::uint64_t m_window;
    QMenu* m_submenu = nullptr;
    std::vector<Record> m_records;
};
