// Shared set-up of the resource tests: bundles built from the test asset tree, the built-in
// resources pointed at them, and a loopback server that serves the built bundle files.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/BundleBuilder.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackServer.h"

namespace res_test {

namespace fs = std::filesystem;

inline std::string fixtureRoot() { return (testing_support::sourceDir() / "tests/fixtures/assets").string(); }

// Reads bytes unchanged. A file that is missing gives an empty string, which the server handler
// below turns into a 404.
inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Owns the paths, the server and its switches. A test calls build() and then startManager() before
// it loads, except where loose assets replace the build.
class ResTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    built = dataDir / "built";
    persistent = dataDir / "persistent";
    fs::create_directories(persistent);
    platform::Application::setPersistentDataPath(persistent.string());
    server.get("/res/StreamingAssets/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::string name = req.matches[1];
      {
        // Handlers run on the server's threads while a test may be calling override(), so both
        // take this lock.
        std::lock_guard lock(mutex);
        if (auto it = overrides.find(name); it != overrides.end()) {
          if (it->second.empty()) {
            res.status = 404;
          } else {
            res.set_content(it->second, "application/octet-stream");
          }
          // Returning here skips the wait below, so overridden files are answered even while hold
          // is set.
          return;
        }
      }
      while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // Read anew for each request, so a file changed after build() is served as it is now.
      std::string bytes = readFile(built / "StreamingAssets" / name);
      if (bytes.empty()) {
        res.status = 404;
        return;
      }
      res.set_content(bytes, "application/octet-stream");
    });
    ASSERT_TRUE(server.start());
  }
  void TearDown() override {
    // Releases handlers still spinning on hold before the rest is torn down; otherwise stopping
    // the server could wait for them forever.
    hold = false;
    GameTest::TearDown();
  }

  // Builds the test tree; `local` is the build record's copyResToStreamDir.
  void build(bool local) {
    auto report = platform::bundles::buildBundles(fixtureRoot(), built.string(), {local, "2024-01-01 00:00:00"});
    ASSERT_EQ(report.error, "");
    // Both paths must point at the fresh build before the manager starts.
    platform::Application::setStreamingAssetsPath((built / "StreamingAssets").string());
    platform::Resources::setRoot((built / "Resources").string());
  }

  void startManager() {
    AssetBundleManager::settings().remoteBaseUrl = server.url("/res/StreamingAssets");
    AssetBundleManager::create();
    bool ready = false;
    AssetBundleManager::Initialize(AppConst::PublishAssetDirName, [&] { ready = true; });
    // The callback has to run inside Initialize, as no frame is run in between.
    ASSERT_TRUE(ready);
  }

  // Built file name of a logical bundle name.
  std::string fileOf(const std::string& logical) {
    auto it = AssetBundleManager::hashMap().find(logical);
    return it == AssetBundleManager::hashMap().end() ? logical : it->second;
  }

  // Answers 404 ("" body) or the given bytes for a bundle file.
  void override(const std::string& file, std::string bytes) {
    std::lock_guard lock(mutex);
    overrides[file] = std::move(bytes);
  }

  // Turns the callback into a return value by running frames until it fires. A null result means
  // the load failed or the asset is not a T; a timeout is reported with the key.
  template <class T>
  std::shared_ptr<T> load(const std::string& key, const std::string& assetName = "") {
    bool done = false;
    std::shared_ptr<T> out;
    ResLoader::loadRes<T>(key, assetName, [&](std::shared_ptr<T> a) {
      out = a;
      done = true;
    });
    EXPECT_TRUE(testing_support::runFramesUntil([&] { return done; })) << key;
    return out;
  }

  fs::path built;
  fs::path persistent;
  testing_support::LoopbackServer server;
  std::mutex mutex;
  std::map<std::string, std::string> overrides;
  // Atomic because the test thread sets it while server threads poll it without the lock.
  std::atomic<bool> hold{false};
};

}  // namespace res_test
