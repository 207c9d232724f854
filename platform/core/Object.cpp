#include "platform/core/Object.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int64_t> nextObjectId{1};
}

Object::Object(std::string name) : name_(std::move(name)), id_(nextObjectId++) {}

Object::~Object() = default;

}  // namespace platform
