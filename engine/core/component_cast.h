#pragma once

#include "engine/core/component.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

/// dynamic_cast<T*>(c), remembered per concrete type: the first component of each type pays
/// for the real cast, every later one reads the answer from a small table. For the walks
/// that look at every component of a tree every frame (the UI's), where a cross cast to an
/// interface costs a walk of the class hierarchy each time.
///
/// Exact: an object of one concrete type always holds its T part at the same offset from its
/// Component part (or has none), so the remembered offset is the cast's answer. `c` must not
/// be null.
template <class T>
T* ComponentCast(Component* c) {
  struct Entry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool hit = false;
  };
  constexpr std::size_t kSlots = 128;
  thread_local Entry table[kSlots];
  const std::type_info* type = &typeid(*c);
  std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) % kSlots) {
    Entry& e = table[slot];
    if (e.type == type) {
      return e.hit ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
    }
    if (!e.type) {
      T* cast = dynamic_cast<T*>(c);
      e.type = type;
      e.hit = cast != nullptr;
      e.offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : 0;
      return cast;
    }
  }
  return dynamic_cast<T*>(c);  // more types than slots: no table, the plain cast
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
