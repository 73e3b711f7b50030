#pragma once
// Records message boxes instead of showing them, answering with a chosen button.

#include "platform/ui/MessageBox.h"

#include <vector>

class MessageRecorder {
public:
    explicit MessageRecorder(int answer = platform::ui::IDOK)
    {
        m_previous = platform::ui::setMessageBoxHandler([this, answer](const platform::ui::MessageBoxRequest& r) {
            boxes.push_back(r);
            return answer;
        });
    }
    ~MessageRecorder() { platform::ui::setMessageBoxHandler(m_previous); }

    std::vector<platform::ui::MessageBoxRequest> boxes;

private:
    platform::ui::MessageBoxHandler m_previous;
};
