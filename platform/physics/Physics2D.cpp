#include "platform/physics/Physics2D.h"

#include "platform/core/Frame.h"

namespace platform::physics {
namespace {
constexpr Vector2 kDefaultGravity{0.0f, -9.81f};
Vector2 gGravity = kDefaultGravity;
const int kResetHook = registerResetHook("physics2d", [] { gGravity = kDefaultGravity; });
}  // namespace

Vector2 Physics2D::gravity() { return gGravity; }

void Physics2D::setGravity(Vector2 gravity) { gGravity = gravity; }

}  // namespace platform::physics
