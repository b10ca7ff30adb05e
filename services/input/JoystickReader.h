#pragma once
// Where the joystick device takes its readings from: the platform's
// joysticks, or a script in tests.

#include "platform/Joystick.h"

class JoystickReader {
 public:
  virtual ~JoystickReader() = default;
  virtual int count() = 0;
  virtual bool caps(int index, plat::JoystickCaps& out) = 0;
  virtual bool read(int index, plat::JoystickReading& out) = 0;
};

class PlatformJoystickReader : public JoystickReader {
 public:
  int count() override { return plat::joystickCount(); }
  bool caps(int index, plat::JoystickCaps& out) override { return plat::joystickCaps(index, out); }
  bool read(int index, plat::JoystickReading& out) override {
    return plat::readJoystick(index, out);
  }
};
