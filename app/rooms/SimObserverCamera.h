#pragma once
// Observer mode seen through the flight's camera: the camera views the
// observer's entity from outside, lets it go for the player's aircraft when
// the mode stops, and swaps to the plain front look on the observer's key.

void installObserverCamera();
