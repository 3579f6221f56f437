// SPDX-License-Identifier: GPL-3.0-or-later
// The DLL entry routine: every notification is accepted and nothing depends on it.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
