#pragma once
// The in-flight exit-menu request, kept beside the preferences: the escape
// action requests the menu (kind 1 to 4), the simulation room's frame
// clears the request and opens the menu of that kind.

#include <cstdint>

void requestExitMenu(uint32_t kind);
bool isExitMenuRequested();
// Stores the kind; 0 also clears the request (the simulation room does
// this when a flight starts and ends).
void setExitMenuChoice(uint32_t kind);
uint32_t getExitMenuChoice();
void clearExitMenuRequest();
