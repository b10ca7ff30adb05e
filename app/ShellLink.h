#pragma once
// The program's side of the link with the shell library: functions the
// program exports and the library calls back, resolved when it is loaded.

struct TransData;

// The shell library reports each entry with the transfer block it was given.
void appShellEntered(TransData* data);

// Entries seen since start-up, and the block of the last one.
int appShellEntryCount();
TransData* appLastShellTransData();
