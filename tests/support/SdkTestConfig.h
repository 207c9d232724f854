// The in-process SDK's test configuration: the package configuration of
// tests/support/sdk/cConfig.test.json with every endpoint (remote configuration, statistics, gift
// codes, and the resource endpoint of remote package configurations) at the loopback server.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/codec/Json.h"
#include "tests/support/LoopbackServer.h"

namespace testing_support {

// The test package configuration with "{server}" replaced by the server's base address.
platform::Json sdkTestPackageConfig(const LoopbackServer& server);

// Writes `config` as the built-in resource "cConfig" (and, when given, the build information
// "qf_build_info") into <folder>, points the built-in resources there and every SDK endpoint at
// the server.
void installSdkResources(const std::filesystem::path& folder, const LoopbackServer& server,
                         const platform::Json& config, const std::optional<std::string>& buildInfo = std::nullopt);

// The reply body a remote package configuration is served as: the digest of the build
// information, then the Base64 of the configuration rotated by the build information's length.
std::string encodeRemotePackageConfig(const std::string& configText, const std::string& buildInfo);

}  // namespace testing_support
