#pragma once
// Quayside's exports, as a caller binds them by name from libQuayside.so. Text
// is UTF-16 and zero-terminated; buffer sizes count characters, the terminating
// zero included. Sibling types: 0 Mosaix, 1 Mosaix's trial edition, 2 Flyleaf.

extern "C" {

// Copies the installed sibling's data path into the buffer: the type, or -1
// (not installed, an unknown type, or a path that does not fit).
using QYS_GetDataPathFunction = int (*)(int type, char16_t *buffer, int size);
// Starts the installed sibling with the arguments (may be null): the type, or -1.
using QYS_RunApplicationFunction = int (*)(int type, const char16_t *arguments);
// Picks the sibling to hand the plan to (edition 0: Mosaix, else its trial
// edition), asking the user where there is a choice and for a floor-plan name
// for Flyleaf: 0, 1 or 2; -1 when none is installed or a text does not fit; -2
// when the user cancelled.
using QYS_SelectApplicationFunction = int (*)(char16_t *path, int pathSize, char16_t *name, int nameSize,
                                              int edition);
// The caption of the library's message boxes (null: empty).
using QYS_SetApplicationNameFunction = void (*)(const char16_t *caption);

__attribute__((visibility("default"))) int QYS_GetDataPath(int type, char16_t *buffer, int size);
__attribute__((visibility("default"))) int QYS_RunApplication(int type, const char16_t *arguments);
__attribute__((visibility("default"))) int QYS_SelectApplication(char16_t *path, int pathSize, char16_t *name,
                                                                 int nameSize, int edition);
__attribute__((visibility("default"))) void QYS_SetApplicationName(const char16_t *caption);
}
