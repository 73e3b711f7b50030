/*
 * Takes over the message box handler for the object's lifetime and puts the previous one back at
 * the end, so such objects must be destroyed in reverse order.
 */
#include "app/program/UnattendedMessages.h"

UnattendedMessages::UnattendedMessages(std::FILE* out)
    : m_out(out)
{
    m_previous = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
        ++m_count;
        QString text = request.text;
        text.replace(u'\n', QStringLiteral("\n  "));
        std::fprintf(m_out, "tessaro: %s\n", text.toUtf8().constData());
        std::fflush(m_out);
        return platform::ui::defaultAnswer(request.type);
    });
}

UnattendedMessages::~UnattendedMessages()
{
    platform::ui::setMessageBoxHandler(std::move(m_previous));
}
