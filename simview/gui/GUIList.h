#pragma once
// The intrusive doubly linked lists that controls and dialogs live in. T has
// `next` and `prev` links; the list's first element is its head, which the
// owner keeps in a variable of its own.

template <typename T>
struct GUIList {
  static T* first(T* node) {
    if (!node) return nullptr;
    while (node->prev) node = node->prev;
    return node;
  }
  static T* last(T* node) {
    if (!node) return nullptr;
    while (node->next) node = node->next;
    return node;
  }
  // Removes the node; the new first element of its list, none when it was in none.
  static T* unlink(T* node) {
    if (!node->prev && !node->next) return nullptr;
    T* neighbour = node->prev ? node->prev : node->next;
    if (node->prev) node->prev->next = node->next;
    if (node->next) node->next->prev = node->prev;
    node->prev = node->next = nullptr;
    return first(neighbour);
  }
  static T* insertBefore(T* node, T* other) {
    node->next = other;
    node->prev = other->prev;
    if (other->prev) other->prev->next = node;
    other->prev = node;
    return first(node);
  }
  static T* insertAfter(T* node, T* other) {
    node->prev = other;
    node->next = other->next;
    if (other->next) other->next->prev = node;
    other->next = node;
    return first(node);
  }
  // Takes the node out of any list and makes it the head of `head`'s list.
  static void moveToFront(T* node, T*& head) {
    if (node == head) return;
    unlink(node);
    if (head) insertBefore(node, head);
    head = node;
  }
  static void append(T* node, T*& head) {
    if (node == head) head = node->next;
    unlink(node);
    if (head) {
      insertAfter(node, last(head));
    } else {
      head = node;
    }
  }
  // Takes the node out of the list whose head is `head`.
  static void remove(T* node, T*& head) {
    if (node == head) head = node->next;
    unlink(node);
  }
};
