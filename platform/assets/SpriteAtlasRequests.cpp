/*
 * Forwards each atlas request to one process-wide handler, which receives the answer callback and
 * may call it later; without a handler the request is answered with null before it returns.
 */
#include "platform/assets/SpriteAtlasRequests.h"

#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
SpriteAtlasRequests::Handler& handler() {
  static SpriteAtlasRequests::Handler h;
  return h;
}
const int kResetHook = registerResetHook("assets.SpriteAtlasRequests", [] { SpriteAtlasRequests::resetForTests(); });
}  // namespace

void SpriteAtlasRequests::setHandler(Handler h) {
  (void)kResetHook;
  handler() = std::move(h);
}

bool SpriteAtlasRequests::hasHandler() { return static_cast<bool>(handler()); }

void SpriteAtlasRequests::request(const std::string& tag, Answer answer) {
  if (!handler()) {
    log::warning("sprite atlas " + tag + " requested before a handler was set");
    // Answered even here so that the asker is not left waiting; an empty callback is skipped
    // because calling it would throw.
    if (answer) answer(nullptr);
    return;
  }
  handler()(tag, std::move(answer));
}

void SpriteAtlasRequests::resetForTests() { handler() = nullptr; }

}  // namespace platform
