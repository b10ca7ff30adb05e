#pragma once
// "An id or an object": an argument that names a control or a dialog either
// by its id or by itself, tagged so that no value range decides which.

#include <cstdint>

class GUIControl;
class GUIDialog;

template <typename T>
class GUIRef {
 public:
  GUIRef() = default;                     // none
  GUIRef(T* object) : object_(object) {}  // NOLINT: an object converts implicitly
  static GUIRef byId(uint32_t id) {
    GUIRef ref;
    ref.byId_ = true;
    ref.id_ = id;
    return ref;
  }
  bool isId() const { return byId_; }
  bool isNone() const { return !byId_ && object_ == nullptr; }
  uint32_t id() const { return id_; }
  T* object() const { return object_; }

 private:
  T* object_ = nullptr;
  uint32_t id_ = 0;
  bool byId_ = false;
};

using GUIControlRef = GUIRef<GUIControl>;
using GUIDialogRef = GUIRef<GUIDialog>;
