#include "sdk/base/QFEndpoints.h"

#include "platform/core/Frame.h"

namespace QFSDK::Base {

namespace {
// No such service exists for this desktop build (".invalid" never resolves); the shipped package
// configuration switches the remote services off, so nothing asks these by default.
struct Urls {
  std::string resource = "https://res.qfsdk.invalid";
  std::string vex = "https://vex.qfsdk.invalid/h5/getdata/";
  std::string bulkstat = "https://stat.qfsdk.invalid/bulkstat";
  std::string cdk = "https://cdk.qfsdk.invalid/cdkey/use";
};
Urls& urls() {
  static Urls u;
  static int hook = platform::registerResetHook("QFEndpoints", [] { u = Urls{}; });
  (void)hook;
  return u;
}
}  // namespace

const std::string& QFEndpoints::resourceUrl() { return urls().resource; }
const std::string& QFEndpoints::vexUrl() { return urls().vex; }
const std::string& QFEndpoints::bulkstatUrl() { return urls().bulkstat; }
const std::string& QFEndpoints::cdkUrl() { return urls().cdk; }
void QFEndpoints::setResourceUrl(std::string url) { urls().resource = std::move(url); }
void QFEndpoints::setVexUrl(std::string url) { urls().vex = std::move(url); }
void QFEndpoints::setBulkstatUrl(std::string url) { urls().bulkstat = std::move(url); }
void QFEndpoints::setCdkUrl(std::string url) { urls().cdk = std::move(url); }
void QFEndpoints::resetToDefaults() { urls() = Urls{}; }

}  // namespace QFSDK::Base
