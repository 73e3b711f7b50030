// Where no keyring answers, a remembered password is kept in a file only the user can read;
// the user is told so once, the first time it happens.
#pragma once

// After the sign-in settings were written: `fileStoreUsed` is what WriteLoginSettings answered.
void TellPasswordFileStoreOnce(bool fileStoreUsed);
