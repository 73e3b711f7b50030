// Cleans the registrant and data name of an upload as they are typed: markup and form
// characters become full-width, half-width katakana full-width, and the characters of the
// Japanese code page that other systems cannot show are spelled out or become "・".
#pragma once

#include <QString>

void NormaliseUploadText(QString& text);
