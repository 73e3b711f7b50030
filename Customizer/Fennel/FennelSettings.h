// The office edition's default settings, written through the host before it reads its own.
#pragma once

class IKVTSApi;
class CFennelApp;

void WriteEditionDefaults(IKVTSApi& api, const CFennelApp& app);
