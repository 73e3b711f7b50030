// The underlay commands of the File menu: reading a picture file, scanning a picture and erasing
// the underlay, run as the underlay palette's buttons run them.
#pragma once

void AddUnderlayCommands();
