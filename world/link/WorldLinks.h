#pragma once
// The world's part of the program's start-up: the records' links to the
// simulation's random draw and theatre projection, and the one entity world
// in the game object.

// Installs both (at start-up, after the game's own record links).
void installWorldLinks();
