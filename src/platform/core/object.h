// Base of everything that lives in a scene (objects and their components), and Ref<T>,
// the weak handle that reads empty once its target has been removed. Depends on nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace lw {

// Shared between an object and every handle to it; outlives the object.
struct ObjectToken {
  class Object* target = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint64_t instanceId() const { return id_; }
  // True once removal has been requested (it happens at the end of the frame).
  bool IsRemovalPending() const { return removalPending_; }
  const std::shared_ptr<ObjectToken>& token() const { return token_; }

 protected:
  friend class Engine;
  void MarkRemovalPending() { removalPending_ = true; }
  // Handles read empty from here on.
  void Invalidate() { token_->target = nullptr; }

 private:
  std::shared_ptr<ObjectToken> token_;
  std::uint64_t id_;
  bool removalPending_ = false;
};

// A weak handle: anything kept across frames is one of these, never a raw pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, handles are taken from pointers
    if (target) {
      token_ = static_cast<const Object*>(target)->token();
      ptr_ = target;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return token_ && token_->target ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    token_.reset();
    ptr_ = nullptr;
  }
  // Never pointed at an object since it was made or reset (a handle whose object is gone
  // reads empty but is not unset).
  bool unset() const { return !token_; }
  // A handle to an object that is gone already.
  static Ref Expired() {
    Ref r;
    r.token_ = std::make_shared<ObjectToken>();
    return r;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<ObjectToken> token_;
  T* ptr_ = nullptr;
};

}  // namespace lw
