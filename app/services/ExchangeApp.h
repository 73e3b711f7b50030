// The installed sibling presentation-board application the plan can be handed
// to. Each installation writes a subkey under the machine's ExchangeInfo key
// (the key text is string 37000) with its `Level`, `Exe` and `Path`; the
// highest level whose executable exists wins (the first one found among equal
// levels, none with a level of 0 or less).
#pragma once

#include <QString>

struct ExchangeApp
{
    QString executable;
    QString folder;
};

// True with the chosen application's executable and folder (trailing
// backslashes removed), false with both empty when none qualifies.
bool FindExchangeApp(ExchangeApp& out);
