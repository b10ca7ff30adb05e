#pragma once
// The records' links to the game: the game object's random draw, transfer
// block and local pilot, and the game's texts.

// Installs them (at start-up; tests that use the records through the game
// object install them too).
void installGameRecordLinks();
