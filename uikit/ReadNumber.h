// Reading a number typed into an edit for the dialogs' own exchanges.
#pragma once

class CDataExchange;

// The number at the start of the edit's text (at most maxChars of it); a text without one, or an
// empty edit, is refused with the number message.
double ReadNumberOrFail(CDataExchange* pDX, unsigned nIDC, int maxChars);
