// HTTP GET of a whole reply into memory, delivered on the main thread. Used for bundle
// downloads; the other request kinds build on the same worker.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/CurlWorker.h"

namespace platform::net {

using Headers = std::vector<std::pair<std::string, std::string>>;

// onDone runs exactly once on the main thread (at the earliest at the start of the next frame),
// unless the returned transfer is cancelled first.
std::shared_ptr<Transfer> httpGet(const std::string& url, const Headers& headers,
                                  const TransferLimits& limits, CurlWorker::Callback onDone);

}  // namespace platform::net
