#pragma once
// The force-feedback stick in a flight: its springs, the two buffet effects
// and the jolt. Everything here does nothing without a force-feedback
// joystick or while its actuators are off. The autopilot takes the forces
// away from the stick (only the centring spring stays) and gives them back.

namespace cockpit {

// The flight's start and end: the actuators on, and off again.
void stickActuatorsOn();
void stickActuatorsOff();

void enableStickForces();
void disableStickForces();
bool stickForcesActive();

void setStickStiffness(int axis, float stiffness);  // axis 0 roll, 1 pitch; 0..1
void startBuffet(float a, float b, float period);
void stopBuffet();
// Degrees, the jolt's length and its strength 0..1.
void stickJolt(float direction, float magnitude, float strength);

}  // namespace cockpit
