#include "simview/gui/GUIDialog.h"

#include "simview/gui/GUIControl.h"
#include "simview/gui/GUIList.h"

using ControlList = GUIList<GUIControl>;
using DialogList = GUIList<GUIDialog>;

GUIDialog::GUIDialog() = default;

GUIDialog::GUIDialog(const GUIControlData& d)
    : GFXSprite(d.rect, {0, 0}, d.style),
      id(d.id),
      style(d.style),
      typeId(d.typeId),
      title(guiCopyText(d.text)),
      font(d.font),
      callback(d.callback ? d.callback : defaultGUICallback) {}

GUIDialog::~GUIDialog() {
  delete[] title;
  while (GUIDialog* child = childDialogs) {
    DialogList::remove(child, childDialogs);
    delete child;
  }
  deleteAllControls();
}

GUIControlData GUIDialog::describe() const {
  GUIControlData d;
  d.id = id;
  d.rect = rect;
  d.style = style;
  d.typeId = typeId;
  return d;
}

GUIControl* GUIDialog::findControl(uint32_t controlId) const {
  for (GUIControl* c = controls; c; c = c->next) {
    if (c->id == controlId) return c;
  }
  return nullptr;
}

GUIDialog* GUIDialog::findDialog(uint32_t dialogId) {
  if (id == dialogId) return this;
  for (GUIDialog* child = childDialogs; child; child = child->next) {
    if (GUIDialog* found = child->findDialog(dialogId)) return found;
  }
  return nullptr;
}

void GUIDialog::setFocus(GUIControlRef ref) {
  if (ref.isNone()) return;
  GUIControl* control = ref.isId() ? findControl(ref.id()) : ref.object();
  if (control == nullptr || control != controls) {
    if (GUIControl* old = controls) {
      old->onMessage(old, guimsg::kFocus, guiParam(control), guiParam(old));
    }
    if (control == nullptr) return;
    ControlList::moveToFront(control, controls);
  }
  control->onMessage(control, guimsg::kFocus, guiParam(control), 0);
}

void GUIDialog::deleteControl(uint32_t controlId) {
  GUIControl* control = findControl(controlId);
  if (!control) return;
  ControlList::remove(control, controls);
  if (hoverControl == control) hoverControl = nullptr;
  delete control;
}

void GUIDialog::deleteAllControls() {
  while (GUIControl* control = controls) {
    ControlList::remove(control, controls);
    delete control;
  }
  hoverControl = nullptr;
}

void GUIDialog::addChildDialog(GUIDialog* child) {
  if (!child) return;
  DialogList::moveToFront(child, childDialogs);
}

GUIDialog* GUIDialog::removeChildDialog(uint32_t childId) {
  for (GUIDialog* child = childDialogs; child; child = child->next) {
    if (child->id != childId) continue;
    DialogList::remove(child, childDialogs);
    if (activeChild == child) activeChild = nullptr;
    return child;
  }
  return nullptr;
}

void GUIDialog::setTitle(const char* text) {
  delete[] title;
  title = guiCopyText(text);
}

void GUIDialog::setCallback(GUICallback function) {
  GUICallback old = callback;
  callback = function ? function : defaultGUICallback;
  for (GUIDialog* child = childDialogs; child; child = child->next) {
    if (child->callback == old) child->setCallback(callback);
  }
  for (GUIControl* c = controls; c; c = c->next) {
    if (c->callback == old) c->callback = callback;
  }
}

void GUIDialog::setControlCallback(GUIControlRef ref, GUICallback function) {
  if (ref.isNone()) {
    setCallback(function);
    return;
  }
  GUIControl* control = ref.isId() ? findControl(ref.id()) : ref.object();
  if (control) control->callback = function ? function : defaultGUICallback;
}

bool GUIDialog::writeData(StreamIO&) { return true; }
