/*
 * Points the SDK at a loopback server for tests. A test gets the package configuration with the
 * server's address filled in, may change that JSON, then installs it, which writes the resource
 * files and redirects the endpoints. The encoder stands apart and builds a reply body for a server
 * to serve.
 */
#include "tests/support/SdkTestConfig.h"

#include <fstream>

#include "platform/assets/Resources.h"
#include "platform/codec/Bytes.h"
#include "platform/files/Files.h"
#include "sdk/base/QFEndpoints.h"
#include "tests/support/GameTest.h"

namespace testing_support {

platform::Json sdkTestPackageConfig(const LoopbackServer& server) {
  std::string text = platform::files::readFile(sourceDir() / "tests/support/sdk/cConfig.test.json");
  const std::string base = server.url("");
  // The search restarts at the front after each replacement, so the address itself must not
  // contain "{server}"; 8 is the length of that marker.
  for (size_t at; (at = text.find("{server}")) != std::string::npos;) text.replace(at, 8, base);
  return platform::codec::parseJson(text);
}

void installSdkResources(const std::filesystem::path& folder, const LoopbackServer& server,
                         const platform::Json& config, const std::optional<std::string>& buildInfo) {
  std::filesystem::create_directories(folder);
  platform::files::writeFileAtomic(folder / "cConfig.json", platform::codec::dumpJson(config, 2));
  if (buildInfo) platform::files::writeFileAtomic(folder / "qf_build_info.txt", *buildInfo);
  platform::Resources::setRoot(folder.string());
  using QFSDK::Base::QFEndpoints;
  QFEndpoints::setResourceUrl(server.url(""));
  QFEndpoints::setVexUrl(server.url("/h5/getdata/"));
  QFEndpoints::setBulkstatHost(server.url(""));
  QFEndpoints::setCdkHost(server.url(""));
}

std::string encodeRemotePackageConfig(const std::string& configText, const std::string& buildInfo) {
  std::string digest = platform::codec::md5Hex(buildInfo);
  std::string b64 = platform::codec::base64Encode(platform::codec::asBytes(configText));
  // The Base64 text must have at least n characters, or substr(n) throws. With "QUJD" and n = 1
  // the rotated text is "UJDQ".
  size_t n = buildInfo.size();
  // The client moves the last n characters to the front, so they are sent first here.
  std::string rotated = b64.substr(n) + b64.substr(0, n);
  return digest + rotated;
}

}  // namespace testing_support
