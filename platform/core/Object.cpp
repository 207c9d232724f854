/*
 * Gives engine objects process-wide ids from an atomic counter and logs the type name when a gone
 * handle is dereferenced.
 */
#include "platform/core/Object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace platform {

namespace {
std::atomic<int64_t> nextObjectId{1};
}

Object::Object(std::string name) : name_(std::move(name)), id_(nextObjectId++) {}

Object::~Object() = default;

namespace detail {
void reportGonePtr(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Names with template arguments stay whole, since the last :: may lie inside the brackets;
  // platform::ui::GRoot is cut to GRoot.
  if (name.find('<') == std::string::npos) {
    if (auto cut = name.rfind("::"); cut != std::string::npos) name.erase(0, cut + 2);
  }
  log::error(fmt::format("Ptr<{}> used after destroy: test the handle first", name));
}
}  // namespace detail

}  // namespace platform
