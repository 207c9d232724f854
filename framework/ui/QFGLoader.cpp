/*
 * Loads pictures for UI loaders from web addresses, through pictureSource when one is set and the
 * platform's HTTP call otherwise. Both routes end in the same answer, which checks that the loader
 * still wants the picture before reporting success or failure.
 */
#include "framework/ui/QFGLoader.h"

#include "platform/assets/Asset.h"
#include "platform/core/Frame.h"
#include "platform/net/Http.h"
#include "platform/ui/UIPackage.h"

std::function<void(const std::string&, QFGLoader::PictureAnswer)> QFGLoader::pictureSource;

namespace {
const int kReset = platform::registerResetHook("QFGLoader", [] { QFGLoader::resetForTests(); });

void fetchFromWeb(const std::string& url, QFGLoader::PictureAnswer answer) {
  platform::net::getPicture(url, [answer = std::move(answer)](std::shared_ptr<platform::Texture2D> pic,
                                                              const std::string&) { answer(std::move(pic)); });
}
}  // namespace

void QFGLoader::resetForTests() { pictureSource = nullptr; }

void QFGLoader::registerAsLoader() {
  platform::ui::UIObjectFactory::setLoaderExtension([] { return std::make_shared<QFGLoader>(); });
}

void QFGLoader::loadExternal() {
  const std::string requested = url();
  if (requested.empty() || requested.rfind("http", 0) != 0) return;
  auto self = handle<QFGLoader>();
  auto answer = [self, requested](std::shared_ptr<platform::Texture2D> pic) {
    auto loader = self.lock();
    // Loaders can be reused while a fetch runs: if the address changed from A to B, the answer for
    // A must not replace B's picture.
    if (!loader || loader->isDisposed() || loader->url() != requested) return;
    if (!pic) {
      loader->onExternalLoadFailed();
      return;
    }
    loader->onExternalLoadSuccess(pic);
  };
  if (pictureSource)
    pictureSource(requested, answer);
  else
    fetchFromWeb(requested, answer);
}
