/*
 * Drives the configuration loader with injected document sources and checks what callers, event
 * listeners and the db tables see afterwards. A test sets a source, calls init, and then compares
 * the collected results, the count of finish events, the log and db::allDbs. Loader and tables are
 * static state, so they carry over from one init to the next within a test. Sources may answer
 * inside the call or later, and both ways are covered. The last test leaves init out and reads
 * real files through fileSource.
 */
#include "framework/data/CfgLoader.h"

#include <fstream>

#include <gtest/gtest.h>

#include "framework/core/IEventListener.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "tests/framework/data/CfgFixture.h"
#include "tests/support/GameTest.h"

namespace {

using platform::LogLevel;

class CfgLoaderTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QFEventDispatcher::RegisterCommonEvent("CFG_LOAD_FINISH", [this](const std::any&) { ++finishMessages; });
  }

  void init() {
    // Appends one entry per completed init, so the length of results counts callbacks and its
    // order tells which init succeeded.
    CfgLoader::init([this](bool ok) { results.push_back(ok); });
  }

  int finishMessages = 0;
  std::vector<bool> results;
};

TEST_F(CfgLoaderTest, FirstInitLoadsTheDocumentAndAnnouncesIt) {
  int* reads = cfg_fixture::serveText(cfg_fixture::kSmallDocument);
  init();
  EXPECT_EQ(*reads, 1);
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_EQ(finishMessages, 1);
  EXPECT_TRUE(CfgLoader::loaded);
  ASSERT_TRUE(db::allDbs);
  EXPECT_TRUE(db::get_item_db("2"));
  EXPECT_TRUE(logs.contains(LogLevel::Info, "decode cfg cost time:"));
  EXPECT_TRUE(logs.contains(LogLevel::Info, "init cfg cost time:"));
}

TEST_F(CfgLoaderTest, SecondInitSendsTheFinishAgainWithoutReading) {
  int* reads = cfg_fixture::serveText(cfg_fixture::kSmallDocument);
  init();
  // Comparing this pointer after the second init shows that the tables were kept and not built
  // anew.
  auto tables = db::allDbs;
  init();
  EXPECT_EQ(*reads, 1);
  EXPECT_EQ(finishMessages, 2);
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_EQ(db::allDbs, tables);
  // A null callback is allowed.
  CfgLoader::init(nullptr);
  EXPECT_EQ(finishMessages, 3);
}

TEST_F(CfgLoaderTest, FailedDocumentsReportFailureWithOneErrorLine) {
  struct Case {
    const char* name;
    // nullopt means the source found no document, which is logged differently from a text that
    // cannot be parsed.
    std::optional<std::string> text;
    const char* line;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "configuration document \"Assets/Game/cfg/allCfgDb.json\" is missing"},
      {"broken", std::string("{\"item_db\": {"), "configuration document \"Assets/Game/cfg/allCfgDb.json\" cannot be read"},
      {"not an object", std::string("[1, 2]"), "the configuration document is array, not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The expectations below are absolute counts, so loader state, log and counters all have to
    // start afresh for each case.
    CfgLoader::resetForTests();
    logs.clear();
    results.clear();
    finishMessages = 0;
    int unloads = 0;
    CfgLoader::setSource(
        [&](const std::string&, std::function<void(std::optional<std::string>)> done) { done(c.text); },
        [&](const std::string& path) {
          EXPECT_EQ(path, "Assets/Game/cfg/allCfgDb.json");
          ++unloads;
        });
    init();
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(finishMessages, 0);
    EXPECT_FALSE(CfgLoader::loaded);
    EXPECT_EQ(db::allDbs, nullptr);
    // The document is released once even when it was missing or unusable.
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(logs.count(c.line), 1);
    // Counting by level as well as by text catches a second error line with other wording.
    int errors = 0;
    for (const auto& l : logs.lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
  }
}

TEST_F(CfgLoaderTest, AFailedLoadIsTriedAgainByTheNextInit) {
  std::optional<std::string> answer;
  // The source reads answer by reference at call time, so assigning it later changes what the next
  // init gets without a new source.
  CfgLoader::setSource([&](const std::string&, std::function<void(std::optional<std::string>)> done) { done(answer); });
  init();
  answer = cfg_fixture::kSmallDocument;
  init();
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  // Two inits give one event, because the failed one sends none.
  EXPECT_EQ(finishMessages, 1);
  EXPECT_TRUE(db::get_item_db("1"));
}

TEST_F(CfgLoaderTest, ALoadThatAnswersLaterCompletesEveryWaitingCaller) {
  std::function<void(std::optional<std::string>)> pending;
  int reads = 0;
  int unloads = 0;
  CfgLoader::setSource(
      [&](const std::string&, std::function<void(std::optional<std::string>)> done) {
        ++reads;
        // The callback is kept past the source call, which leaves the load open until the test
        // answers it.
        pending = std::move(done);
      },
      [&](const std::string&) { ++unloads; });
  init();
  // This init arrives while the load is open, so it joins the wait and starts no second read.
  init();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(db::allDbs, nullptr);
  ASSERT_TRUE(pending);
  pending(std::string(cfg_fixture::kSmallDocument));
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  // Callers that share one load share one event, unlike an init after a finished load, which sends
  // its own.
  EXPECT_EQ(finishMessages, 1);
}

TEST_F(CfgLoaderTest, FileSourceReadsProjectPathsBelowTheAssetsFolder) {
  auto root = dataDir / "assets";
  std::filesystem::create_directories(root / "Game" / "cfg");
  {
    // The inner scope closes the stream, so the text is on disk before the source reads it.
    std::ofstream out(root / "Game" / "cfg" / "allCfgDb.json");
    out << cfg_fixture::kSmallDocument;
  }
  // The given root takes the place of the leading Assets folder: "Assets/Game/cfg/x" is read from
  // root/Game/cfg/x.
  auto source = CfgLoader::fileSource(root.string());
  std::optional<std::string> got;
  source("Assets/Game/cfg/allCfgDb.json", [&](std::optional<std::string> t) { got = std::move(t); });
  EXPECT_EQ(got, std::string(cfg_fixture::kSmallDocument));
  // got still holds the text of the first read, so nullopt here proves that the callback ran for
  // the missing file.
  source("Assets/Game/cfg/none.json", [&](std::optional<std::string> t) { got = std::move(t); });
  EXPECT_EQ(got, std::nullopt);
  // A file does exist at this path below root, yet without the "Assets/" prefix it is not served.
  source("Game/cfg/allCfgDb.json", [&](std::optional<std::string> t) { got = std::move(t); });
  EXPECT_EQ(got, std::nullopt);
}

}  // namespace
