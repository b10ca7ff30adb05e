#pragma once
// A simple air-density ratio: a base value per unit times
// (1 - h / 81,000 ft)^2 above sea level. Above 81,000 ft the factor stays 0
// rather than rising again. The engines and the airspeed indicator take the
// standard atmosphere's density (world/maths/Atmosphere.h) instead: this one
// falls too slowly aloft.

enum class DensityUnit { PoundsPerCubicFoot = 0, SlugsPerCubicFoot = 1, Ratio = 2 };

float airDensityRatio(DensityUnit unit, float altitudeFeet);
