// The distribution wizard's commands: recording the parts registration (33145) and making the
// revision-difference package from a recorded list (33146). The folder trees are taken on the
// user-interface thread; the work runs behind the wait box; every message is shown afterwards
// on the user-interface thread.
#pragma once

namespace PartsRegistrationCommands {

void Add();

void RecordPartsRegistration();
void MakeRevisionDifference();

} // namespace PartsRegistrationCommands
