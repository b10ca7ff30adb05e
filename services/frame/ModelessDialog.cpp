#include "services/frame/ModelessDialog.h"

namespace {

ModelessDialog noDialog;
ModelessDialog* installed = &noDialog;

}  // namespace

ModelessDialog& modelessDialog() { return *installed; }
void setModelessDialog(ModelessDialog* dialog) { installed = dialog ? dialog : &noDialog; }
