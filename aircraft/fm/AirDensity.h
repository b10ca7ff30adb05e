#pragma once
// The air-density ratio the engines and the airspeed indicator use: a base
// value per unit times (1 - h / 81,000 ft)^2 above sea level. Above
// 81,000 ft the factor stays 0 rather than rising again.

enum class DensityUnit { PoundsPerCubicFoot = 0, SlugsPerCubicFoot = 1, Ratio = 2 };

float airDensityRatio(DensityUnit unit, float altitudeFeet);
