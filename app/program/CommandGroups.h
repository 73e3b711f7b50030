// The program's groups of document commands, added before the document's table is installed.
#pragma once

void RegisterCommandGroups();
