// A child process rewrites the record in a loop and is killed with SIGKILL at random moments;
// the next start must always find a complete record, the old one or a newer one.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Random.h"
#include "tests/support/GameTest.h"

using namespace platform;

namespace {

class SaveRecordCrash : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    compose::installSdkBridge();
  }
};

// A payload large enough that a write takes a while, derived from the counter so a mix of two
// writes is caught.
std::string payloadOf(long n) { return std::string(16 * 1024, static_cast<char>('a' + n % 26)) + std::to_string(n); }

bool initRecord() {
  bool ok = false;
  FileRecord::init([&](bool r) { ok = r; });
  return ok;
}

[[noreturn]] void childLoop(long start) {
  // Never outlive the test, even if the parent dies before killing us.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  FileRecord::autoCloudEnable = false;
  for (long n = start + 1; n < start + 100000; ++n) {
    FileRecord::setData("n", std::to_string(n));
    FileRecord::setData("blob", payloadOf(n));
    FileRecord::flush();
  }
  _exit(0);
}

}  // namespace

TEST_F(SaveRecordCrash, KilledMidWriteTheNextStartLoadsACompleteRecordEveryTime) {
  ASSERT_TRUE(initRecord());
  FileRecord::setData("n", std::string("0"));
  FileRecord::setData("blob", payloadOf(0));
  FileRecord::flush();

  long last = 0;
  int advanced = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    // Up to 3 ms: from before the first write to a few writes in.
    int delayUs = Random::range(0, 3000);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) childLoop(last);
    usleep(static_cast<useconds_t>(delayUs));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    FileRecord::resetForTests();
    logs.clear();
    ASSERT_TRUE(initRecord());
    ASSERT_FALSE(logs.contains("重置存档")) << "round " << round << " reset the record";
    ASSERT_TRUE(logs.contains("---> 读取存档！"));
    long n = std::stol(FileRecord::getData("n").value_or("-1"));
    ASSERT_GE(n, last);
    ASSERT_EQ(FileRecord::getData("blob"), payloadOf(n));
    if (n > last) ++advanced;
    last = n;
  }
  // How far the children got depends on the machine; it is reported, not asserted.
  RecordProperty("roundsThatAdvanced", advanced);
}
