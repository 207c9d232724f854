#include "sdk/base/QFEndpoints.h"

#include "platform/core/Frame.h"

namespace QFSDK::Base {

namespace {
// No such service exists for this desktop build (".invalid" never resolves); the shipped package
// configuration switches the remote services off, so nothing asks these by default.
struct Urls {
  std::string resource = "https://res.qfsdk.invalid";
  std::string vex = "https://vex.qfsdk.invalid/h5/getdata/";
  std::string bulkstatHost = "https://stat.qfsdk.invalid";
  std::string cdkHost = "https://cdk.qfsdk.invalid";
};

// A host given with a trailing "/" still yields one "/" before the path.
std::string under(const std::string& host, const char* path) {
  std::string base = host;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + path;
}
Urls& urls() {
  static Urls u;
  static int hook = platform::registerResetHook("QFEndpoints", [] { u = Urls{}; });
  (void)hook;
  return u;
}
}  // namespace

const std::string& QFEndpoints::resourceUrl() { return urls().resource; }
const std::string& QFEndpoints::vexUrl() { return urls().vex; }
std::string QFEndpoints::bulkstatUrl() { return under(urls().bulkstatHost, kBulkstatPath); }
std::string QFEndpoints::cdkUrl() { return under(urls().cdkHost, kCdkPath); }
void QFEndpoints::setResourceUrl(std::string url) { urls().resource = std::move(url); }
void QFEndpoints::setVexUrl(std::string url) { urls().vex = std::move(url); }
void QFEndpoints::setBulkstatHost(std::string host) { urls().bulkstatHost = std::move(host); }
void QFEndpoints::setCdkHost(std::string host) { urls().cdkHost = std::move(host); }
void QFEndpoints::resetToDefaults() { urls() = Urls{}; }

}  // namespace QFSDK::Base
