/*
 * A manager holds a list of top-level dialogs and a list of controls outside any dialog, along
 * with pointers to the active, focused and hovered ones. Constructing it makes it the current
 * manager and connects it to the input actions. Creation runs from inherit, which completes the
 * record, through the factory to attaching and focusing the new object. trackHover asks the lists
 * from the head on, where addDialog and addControl put new members.
 */
#include "simview/gui/GUIManager.h"

#include "services/input/EventHandlers.h"
#include "services/input/RemapContexts.h"
#include "simview/gui/GUIControl.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIFactory.h"
#include "simview/gui/GUIList.h"
#include "simview/gui/GUIManagerInput.h"

namespace {
GUIManager* currentManager = nullptr;
}

using ControlList = GUIList<GUIControl>;
using DialogList = GUIList<GUIDialog>;

GUIManager* GUIManager::current() { return currentManager; }
void GUIManager::setCurrent(GUIManager* manager) { currentManager = manager; }
void GUIManager::releaseCurrent(GUIManager* manager) {
  // Only the manager that is still current clears the pointer, so deleting an older one leaves its
  // successor in place.
  if (currentManager == manager) currentManager = nullptr;
}

bool simGuiIsOpen() { return currentManager && currentManager->activeDialog; }

void GUIManager::bindInput(bool allActions) {
  setCurrent(this);
  uint32_t last = allActions ? guiaction::kRightDrag : guiaction::kRightDouble;
  // The loop relies on the action ids from kPointerX to last being consecutive. kTypedKey is
  // registered separately below.
  for (uint32_t action = guiaction::kPointerX; action <= last; ++action) {
    evRegisterHandler(action, handleInputEvent, 1);
  }
  evActivateContext(guiaction::kGuiContext);
  evRegisterHandler(guiaction::kTypedKey, handleInputEvent, 1);
}

GUIManager::GUIManager() { bindInput(true); }

GUIManager::GUIManager(GUICallback function) {
  // The callback must be in place before kOpen is sent. A null function selects the default one.
  callback = function ? function : defaultGUICallback;
  bindInput(false);
  sendMessage(GUITarget(), guimsg::kOpen);
}

GUIManager::~GUIManager() {
  // kClose goes out while the dialogs and controls still exist; clear deletes them afterwards.
  sendMessage(GUITarget(), guimsg::kClose);
  evUnregisterHandler(guiaction::kTypedKey);
  evDeactivateContext(guiaction::kGuiContext);
  clear();
  releaseCurrent(this);
}

GUIManager* GUIManager::createFromFile(const char* name) {
  auto* manager = new GUIManager;
  if (manager->loadFile(name)) return manager;
  // A failed load leaves no manager behind: the destructor also takes it out of currentManager,
  // and the caller gets null. On success the caller owns the manager.
  delete manager;
  return nullptr;
}

GUIManager* GUIManager::createFromStream(StreamIO& stream) {
  auto* manager = new GUIManager;
  if (manager->load(stream)) return manager;
  delete manager;
  return nullptr;
}

void GUIManager::clear() {
  while (GUIDialog* d = dialogs) {
    // Unlinking comes before the delete, so that dialogs already names the next one and no
    // neighbour keeps a link to freed memory.
    DialogList::remove(d, dialogs);
    delete d;
  }
  while (GUIControl* c = controls) {
    ControlList::remove(c, controls);
    delete c;
  }
  // These pointers may still name objects deleted above.
  activeDialog = pointerDialog = hoverDialog = nullptr;
  focusControl = hoverControl = nullptr;
}

GUIDialog* GUIManager::findDialog(uint32_t dialogId) const {
  for (GUIDialog* d = dialogs; d; d = d->next) {
    if (GUIDialog* found = d->findDialog(dialogId)) return found;
  }
  return nullptr;
}

GUIControl* GUIManager::findControl(uint32_t dialogId, uint32_t controlId) const {
  GUIDialog* d = findDialog(dialogId);
  return d ? d->findControl(controlId) : nullptr;
}

void GUIManager::deleteControl(uint32_t dialogId, uint32_t controlId) {
  if (GUIDialog* d = findDialog(dialogId)) d->deleteControl(controlId);
}

void GUIManager::addDialog(GUIDialog* dialog) {
  if (dialog) DialogList::moveToFront(dialog, dialogs);
}

void GUIManager::addControl(GUIControl* control) {
  if (control) ControlList::moveToFront(control, controls);
}

// The losing side is told first, while activeDialog still names the old dialog; the gaining side
// is told after the change. A null dialog leaves none active and returns false.
bool GUIManager::setActiveDialog(GUIDialog* dialog, GUIControl* control) {
  if (GUIDialog* old = activeDialog) {
    if (old != dialog) old->onMessage(old, guimsg::kFocus, guiParam(dialog), guiParam(old));
    // The head control stands for the focused one. It is told even when the dialog stays the same,
    // so that the focus can move between two controls of one dialog.
    if (GUIControl* focused = old->controls) {
      focused->onMessage(focused, guimsg::kFocus, guiParam(control), guiParam(focused));
    }
  }
  activeDialog = dialog;
  if (!dialog) return false;
  dialog->onMessage(dialog, guimsg::kFocus, guiParam(dialog), 0);
  // Without a given control the focus goes to the head of the dialog's list.
  dialog->setFocus(control ? control : dialog->controls);
  return true;
}

void GUIManager::setFocusControl(GUIControl* control) {
  if (GUIControl* old = focusControl) {
    old->onMessage(old, guimsg::kManagerFocus, guiParam(control), guiParam(old));
  }
  focusControl = control;
  if (control) control->onMessage(control, guimsg::kManagerFocus, guiParam(control), 0);
}

void GUIManager::setHover(GUIDialog* dialog, GUIControl* control) {
  if (hoverDialog) {
    hoverDialog->flags &= ~guiflag::kHovered;
  } else if (hoverControl) {
    hoverControl->flags &= ~guiflag::kHovered;
  }
  hoverDialog = dialog;
  hoverControl = control;
  // A control takes the flag in preference to the dialog it was found in.
  if (control) {
    control->flags |= guiflag::kHovered;
  } else if (dialog) {
    dialog->flags |= guiflag::kHovered;
  }
}

void GUIManager::trackHover(GUIParam point, GUIParam origin) {
  pointerDialog = nullptr;
  GUIDialog* foundDialog = nullptr;
  GUIControl* foundControl = nullptr;
  // Dialogs are asked only while one is active, and not while that one is being sized.
  if (activeDialog && !(activeDialog->flags & guiflag::kSizing)) {
    for (GUIDialog* d = dialogs; d; d = d->next) {
      if (GUIParam answer = d->onMessage(d, guimsg::kHitTest, point, origin)) {
        // The answer may be a nested dialog, while pointerDialog keeps the top-level one: for a
        // hit in B, a child of A, foundDialog is B and pointerDialog is A.
        foundDialog = guiPointer<GUIDialog>(answer);
        foundControl = foundDialog->hoverControl;
        pointerDialog = d;
        break;
      }
    }
  }
  // Controls outside dialogs come second, only when no dialog was hit and one of them has the
  // focus. Here the answer is the control itself.
  if (!foundDialog && focusControl && !(focusControl->flags & guiflag::kSizing)) {
    for (GUIControl* c = controls; c; c = c->next) {
      if (GUIParam answer = c->onMessage(c, guimsg::kHitTest, point, origin)) {
        foundControl = guiPointer<GUIControl>(answer);
        break;
      }
    }
  }
  setHover(foundDialog, foundControl);
}

void GUIManager::setCallback(GUICallback function) {
  GUICallback old = callback;
  callback = function ? function : defaultGUICallback;
  for (GUIDialog* d = dialogs; d; d = d->next) {
    // Only members that still use the manager's old callback follow the change; one with a
    // callback of its own keeps it.
    if (d->callback == old) d->setCallback(callback);
  }
  for (GUIControl* c = controls; c; c = c->next) {
    if (c->callback == old) c->callback = callback;
  }
}

void GUIManager::setControlCallback(GUIDialogRef dialog, GUIControlRef control,
                                    GUICallback function) {
  if (dialog.isNone()) return;
  GUIDialog* d = dialog.isId() ? findDialog(dialog.id()) : dialog.object();
  if (d) d->setControlCallback(control, function);
}

// Fills gaps in the caller's record and leaves values already set. The callback comes from the
// parent, else from the active dialog if the style asks to attach there, else from the manager. A
// font comes only from a parent.
void GUIManager::inherit(GUIControlData& data) const {
  bool intoActive = activeDialog && (data.style & guiflag::kAttachToActive);
  if (!data.callback) {
    data.callback = data.parent  ? data.parent->callback
                    : intoActive ? activeDialog->callback
                                 : callback;
  }
  if (!data.font && data.parent) data.font = data.parent->font;
}

GUIDialog* GUIManager::createDialog(GUIControlData& data) {
  inherit(data);
  GUIDialog* dialog = createGUIDialogFromData(data);
  if (!dialog) return nullptr;
  if (data.parent) {
    data.parent->addChildDialog(dialog);
  } else if (activeDialog && (data.style & guiflag::kAttachToActive)) {
    activeDialog->addChildDialog(dialog);
  } else {
    addDialog(dialog);
  }
  // The dialog is attached before this message, so a callback can already reach it through its
  // parent or the manager's list. It becomes the active dialog only afterwards.
  dialog->onMessage(dialog, guimsg::kDialogCreated, GUIParam(dialog->id), 0);
  setActiveDialog(dialog, nullptr);
  return dialog;
}

GUIControl* GUIManager::createControl(GUIControlData& data) {
  inherit(data);
  GUIControl* control = createGUIControlFromData(data);
  if (!control) return nullptr;
  // Unlike a dialog, a control gets its creation message before it is handed to its dialog or list
  // below.
  control->onMessage(control, guimsg::kControlCreated, GUIParam(control->id), 0);
  if (data.parent) {
    data.parent->setFocus(control);
  } else if (activeDialog && (data.style & guiflag::kAttachToActive)) {
    activeDialog->setFocus(control);
  } else {
    addControl(control);
    setFocusControl(control);
  }
  return control;
}
