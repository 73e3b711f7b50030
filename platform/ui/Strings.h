#pragma once
// Texts by string number: the current resource module first, then the window layer's own
// texts (the prompts of data exchange and a few command failures, numbers 61440 and up).

#include <QString>

namespace platform::ui {

// Numbers of the window layer's own texts. Placeholders are %1 and %2.
enum FrameworkString : unsigned {
    IDS_PRINT_START_FAILED = 61702,
    IDS_COMMAND_FAILURE = 61705,
    IDS_PARSE_INT = 61712,
    IDS_PARSE_REAL = 61713,
    IDS_PARSE_INT_RANGE = 61714,
    IDS_PARSE_REAL_RANGE = 61715,
    IDS_PARSE_STRING_SIZE = 61716,
    IDS_PARSE_RADIO_BUTTON = 61717,
    IDS_PARSE_BYTE = 61718,
    IDS_PARSE_UINT = 61719,
};

// The text of string `id`; empty when neither the resources nor the layer has it.
QString LoadString(unsigned id);

// The text of string `id` with %1 (and %2) replaced.
QString FormatString(unsigned id, const QString& arg1);
QString FormatString(unsigned id, const QString& arg1, const QString& arg2);

}  // namespace platform::ui
