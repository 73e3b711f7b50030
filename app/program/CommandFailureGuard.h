// The program's answer to a command or event that failed with an exception: the layout goes back
// to where it stood before the failed handler began (the undo steps it opened are taken back and
// forgotten), the failure goes to the daily log, and the user is told in a message box.
#pragma once

#include "platform/ui/CommandBarrier.h"

#include <cstdint>
#include <vector>

class CCorbelApp;
class CCorbelDoc;

class CommandFailureGuard final : public platform::ui::CommandGuard
{
public:
    // Installed for as long as it lives.
    explicit CommandFailureGuard(CCorbelApp& app);
    ~CommandFailureGuard() override;

    void Enter() override;
    void Leave() override;
    void Recover(const char* what, bool tell) override;

private:
    struct Mark
    {
        const CCorbelDoc* document = nullptr;
        std::uint32_t step = 0;
    };

    CCorbelApp& m_app;
    std::vector<Mark> m_marks;
    bool m_telling = false; // the message box is up: failures behind it are only logged
};
