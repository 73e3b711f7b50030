// The program's messages when nobody is there to answer them (the pictures run): every message
// box is written to standard error and answered with its default button, and counted, so that
// the run can end with a status that says something went wrong.
#pragma once

#include "platform/ui/MessageBox.h"

#include <cstdio>

class UnattendedMessages
{
public:
    explicit UnattendedMessages(std::FILE* out = stderr);
    ~UnattendedMessages();
    UnattendedMessages(const UnattendedMessages&) = delete;
    UnattendedMessages& operator=(const UnattendedMessages&) = delete;

    int Count() const { return m_count; }

private:
    std::FILE* m_out;
    int m_count = 0;
    platform::ui::MessageBoxHandler m_previous;
};
