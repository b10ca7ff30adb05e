// The button types an interface file may hold, with their names and
// descriptions.
#include "toolbox/base/TBError.h"
#include "toolbox/buttons/TBIEditButton.h"
#include "toolbox/buttons/TBIPushButton.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/iface/TBInterface.h"

namespace {

struct TypeText {
  const char* name;
  const char* description;
};

const TypeText kTypes[] = {
    {"Toolbox: User button",
     "Toolbox: User button\r\nThis button is simply the default interface button.\r\nIf the "
     "process flag is set, this button can be used to show an ambient animation on the "
     "interface.\r\nEach time the mouse button is clicked on a user button, the logic function "
     "is called."},
    {"Toolbox: Default push button",
     "Toolbox: Default push button\r\nThe first frame of animation for the button is drawn until "
     "mouse button 1 is pressed.  The animation for the button is played till the end of the "
     "animation is reached.  As long as the mouse button is down and over the button, this last "
     "frame is held.  Once the button is released, or the mouse is moved off the button, the "
     "animation returns to its first frame.  If the mouse is still over the button when the "
     "mouse button is released, the logic function is called."},
    {"Toolbox: Animating push button",
     "Toolbox: Animating push button\r\nThe first frame of animation for the button is drawn "
     "until the mouse cursor moves over the button.  As long as the mouse is over the button, "
     "the animation for the button is played, looping back to the second frame of the "
     "animation.  If mouse button 1 is pressed while the mouse is over the button, the logic "
     "function is called. "},
    {"Toolbox: Toggle button",
     "Toolbox: Toggle button\r\nA toggle button is one that changes states (on/off) each time it "
     "is pressed.  If the toggle switch is on, the animation plays forwards till the end of the "
     "sequence is reached and then holds this frame.  If the toggle switch is off, the "
     "animation playes backwards till the beginning of the sequence is reached and then hold "
     "this frame.\r\n\r\nEach time the animation reaches either the beginning or ending frames, "
     "the logic function is called."},
    {"Toolbox: Edit button",
     "Toolbox: Edit button\r\nThe edit button create a edit window and allows the system do "
     "handle most of the processing.  However, the edit button does allow a animation to be "
     "attached and control over the color of the edit window."},
    {"Toolbox: AutoRepeat push button",
     "Toolbox: AutoRepeat push button\r\nThe first frame of animation for the button is drawn "
     "until mouse button 1 is pressed over the button.  The animation for the button will play "
     "until the end of the animation is reached.  If the mouse button is still down and over "
     "the button, the logic function will be called and the animation will start over at the "
     "second frame of animation for the button."},
    {"Toolbox: Rollover push button",
     "Toolbox: Rollover push button\r\nThe first frame of the animation for the button is drawn "
     "until the mouse moves over the button.  When the mouse is over the button,  the second "
     "frame of the animation is drawn.  If mouse button is pressed while the mouse is over the "
     "button, the rest of the animation is played until the end if reached.  When the end of "
     "the animation is reached the logic function is called."},
};
constexpr uint16_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

}  // namespace

TBIButton* TBInterface::CreateButton(uint16_t type, TBFile* stream) {
  switch (type) {
    case kTBIUser: return new TBIButton(this, type, stream);
    case kTBIToggle: return new TBIToggleButton(this, type, stream);
    case kTBIEdit: return new TBIEditButton(this, type, stream);
    case kTBIPush:
    case kTBIAnimating:
    case kTBIAutoRepeat:
    case kTBIRollover: return new TBIPushButton(this, type, stream);
    default:
      TBDebugPrintf("TBInterface::CreateButton()\nButton type %d is unsupported.", type);
      TBLastError = kTBErrorButtonType;
      return nullptr;
  }
}

const char* TBInterface::GetButtonTypeName(uint16_t type) {
  return type < kTypeCount ? kTypes[type].name : nullptr;
}

const char* TBInterface::GetButtonTypeDescription(uint16_t type) {
  return type < kTypeCount ? kTypes[type].description : nullptr;
}
