#pragma once
// The class binders of the world: each world class stores the entity world
// (and sets up its class-wide state) once, when the start room finishes,
// after the object type table is loaded. They run in the order of the list.

#include <span>

class EntityWorld;

struct ClassBinder {
  const char* className;
  void (*bind)(EntityWorld* world);
};

std::span<const ClassBinder> classBinders();
void bindWorldClasses(EntityWorld* world);  // every binder, in order
