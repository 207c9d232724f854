/*
 * Builds a plain GET request from its arguments and hands it to the shared worker, which owns the
 * transfer from there.
 */
#include "platform/net/Download.h"

namespace platform::net {

std::shared_ptr<Transfer> httpGet(const std::string& url, const Headers& headers,
                                  const TransferLimits& limits, CurlWorker::Callback onDone) {
  TransferRequest req;
  req.url = url;
  req.headers = headers;
  req.limits = limits;
  return CurlWorker::shared().start(std::move(req), std::move(onDone));
}

}  // namespace platform::net
