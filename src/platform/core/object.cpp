/*
 * Numbers objects from 1 and empties an object's shared token when it dies.
 */
#include "platform/core/object.h"

#include <atomic>

namespace lw {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : token_(std::make_shared<ObjectToken>()), id_(nextId++) { token_->target = this; }

Object::~Object() { token_->target = nullptr; }

}  // namespace lw
