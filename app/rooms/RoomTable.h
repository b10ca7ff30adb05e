#pragma once
// The program's table of rooms.

// Fills the room manager's table with the program's rooms and sets the
// start-up state.
void rmInitRoomTable();
