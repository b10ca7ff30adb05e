#pragma once
// Euler angles in radians. The rotation turns a point about y, then about x, then about z.

struct TMat3F;

struct EulerF {
  float x, y, z;

  EulerF() = default;  // unset
  constexpr EulerF(float x, float y, float z) : x(x), y(y), z(z) {}

  EulerF& set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
    return *this;
  }
  TMat3F& makeMatrix(TMat3F& out) const;  // writes out's rotation; its translation untouched
};

// The angles of M's rotation: x in [-pi/2, pi/2], y and z in (-pi, pi]; zero when M has no
// rotation.
void matrixToEuler(EulerF& out, const TMat3F& m);
