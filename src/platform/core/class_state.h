// Class-wide state with an owner. Every mutable class-wide (static) field of the game and
// every process-wide singleton of the engine registers here, in the .cpp of the class
// that owns it, with the way back to its program-start value. A new engine puts them all
// back (ClassState::ResetAll), so the program's engine and each test's engine start as a
// freshly started program would; a scene load resets nothing.
//
//   // game_play_manager.cpp
//   namespace {
//   const lw::ClassState kRunState{LW_CLASS_FIELD(GamePlayManager::CurrentScore),
//                                  LW_CLASS_FIELD(GamePlayManager::isPaused)};
//   }
//
// A field's program-start value is copied when its ClassState is made, during static
// initialisation of the owner's .cpp, before any code can have changed it. Back-ends that
// are installed (input, store, renderer) are not state: the runtime that installs them
// takes them out again.
// Depends on core/object.h (Ref).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace lw {

// One registered field or singleton.
struct ClassStateEntry {
  std::string name;               // "GamePlayManager::CurrentScore"
  std::function<void()> reset;    // back to the program-start value
  std::function<bool()> atStart;  // holds the program-start value now
  std::function<void()> dirty;    // moves it off that value (the registry's own test)
};

class ClassState {
 public:
  // Registers the entries for the life of the program.
  ClassState(std::initializer_list<ClassStateEntry> entries);
  explicit ClassState(std::vector<ClassStateEntry> entries);
  ClassState(const ClassState&) = delete;
  ClassState& operator=(const ClassState&) = delete;

  // Every entry back to its program-start value, in registration order (a new engine).
  static void ResetAll();
  static const std::vector<ClassStateEntry>& entries();
  // Names of the entries not at their program-start value now.
  static std::vector<std::string> changed();
};

// A type of its own says how it starts: Reset(T&), AtStart(const T&) and Dirty(T&).
template <class T>
struct ClassStateTraits;

// An entry for a field: numbers, enums, flags, texts, handles, shared pointers, and any
// type with ClassStateTraits.
template <class T>
ClassStateEntry ClassField(std::string name, T& field) {
  ClassStateEntry e;
  e.name = std::move(name);
  T* p = &field;
  if constexpr (requires { ClassStateTraits<T>::Reset(*p); }) {
    e.reset = [p] { ClassStateTraits<T>::Reset(*p); };
    e.atStart = [p] { return ClassStateTraits<T>::AtStart(*p); };
    e.dirty = [p] { ClassStateTraits<T>::Dirty(*p); };
  } else if constexpr (requires {
                         p->reset();
                         p->get();
                         typename T::element_type;
                       }) {
    // std::shared_ptr: empty at start. The dirty value points at the field itself and is
    // never read through: only the registry's test makes it, and puts it back.
    e.reset = [p] { p->reset(); };
    e.atStart = [p] { return *p == nullptr; };
    e.dirty = [p] {
      *p = T(std::shared_ptr<void>(), reinterpret_cast<typename T::element_type*>(p));
    };
  } else if constexpr (requires {
                         p->reset();
                         p->unset();
                       }) {
    // Ref<T>: never pointed anywhere at start; dirtied to a handle whose object is gone,
    // the state a field is in after the engine that held its object.
    e.reset = [p] { p->reset(); };
    e.atStart = [p] { return p->unset(); };
    e.dirty = [p] { *p = T::Expired(); };
  } else {
    e.reset = [p, initial = field] { *p = initial; };
    e.atStart = [p, initial = field] { return *p == initial; };
    if constexpr (std::is_same_v<T, bool>) {
      e.dirty = [p, initial = field] { *p = !initial; };
    } else if constexpr (std::is_enum_v<T>) {
      e.dirty = [p, initial = field] {
        *p = static_cast<T>(static_cast<std::underlying_type_t<T>>(initial) + 1);
      };
    } else if constexpr (std::is_arithmetic_v<T>) {
      e.dirty = [p, initial = field] { *p = static_cast<T>(initial + 1); };
    } else {
      e.dirty = [p, initial = field] { *p = initial + "~"; };  // texts
    }
  }
  return e;
}

// An entry for state kept behind functions (a singleton's own Reset).
inline ClassStateEntry ClassSingleton(std::string name, std::function<void()> reset,
                                      std::function<bool()> atStart, std::function<void()> dirty) {
  return {std::move(name), std::move(reset), std::move(atStart), std::move(dirty)};
}

}  // namespace lw

// The field's own spelling is its entry's name.
#define LW_CLASS_FIELD(field) ::lw::ClassField(#field, field)
