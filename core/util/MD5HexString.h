// The MD5 digest of a narrow text as 32 lower-case hexadecimal digits, as the
// XML export puts it before its packed document.
#pragma once

// Writes the digest of the text's bytes (without its terminator) as 32 digits
// and a terminating zero into buffer, which holds at least 33 bytes. A null
// text counts as empty.
void MD5HexString(const char* text, char* buffer);
