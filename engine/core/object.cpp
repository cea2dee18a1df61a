/*
 * Numbers objects upward from 1 and clears their shared life flag on destruction.
 */
#include "engine/core/object.h"

namespace engine {
namespace {
std::uint64_t nextId = 1;
}

Object::Object() : life_(std::make_shared<detail::Life>()), id_(nextId++) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
