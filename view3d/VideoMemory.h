// The display adapter's video memory as the OpenGL driver reports it, for the graphics settings
// dialogs: Mesa's renderer query, else the vendor's memory extension; 0 when neither answers.
#pragma once

#include <QString>

#include <cstdint>

std::uint32_t VideoMemoryMegabytes();
// "%luMB", or empty for 0.
QString VideoMemoryText(std::uint32_t megabytes);
