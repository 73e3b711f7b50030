// The link has no code of its own: its signals are generated.
#include "app/mainframe/WorkerLink.h"
