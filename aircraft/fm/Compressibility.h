#pragma once
// Compressibility correction of a drag coefficient by Mach number:
// Prandtl-Glauert below Mach 0.9, a straight blend through the transonic
// band, then a wave-drag term of the reference angle that no longer depends
// on the coefficient.

double machCorrectedCoefficient(double coefficient, double mach, double angleDegrees);
