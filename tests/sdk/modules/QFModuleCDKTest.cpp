/*
 * Redeems gift codes against a local HTTP server and checks the answers the game receives. A test
 * sets the body and status the server will return, starts the SDK, and sends the redeem command;
 * the server handler keeps the query it was sent so that its encoding can be checked. Replies are
 * held until the version report, so most tests send that report before redeeming. Missing settings
 * or an empty code must be answered without reaching the server.
 */
#include <gtest/gtest.h>

#include "sdk/modules/QFModuleCDK/QFModuleCDK.h"
#include "tests/sdk/base/SdkManagerFixture.h"

using QFSDK::Modules::QFModuleCDK::QFModuleCDK;
using platform::Json;

namespace {

class GiftCode : public sdk_test::SdkManagerTest {
 protected:
  void SetUp() override {
    SdkManagerTest::SetUp();
    config["s_sdk_module_list"] = "QFModuleCDK";
    server.get("/cdk", [this](const httplib::Request& req, httplib::Response& res) {
      // The handler runs on a server thread while the test thread sets the body and reads the
      // query, so the strings are shared under this lock.
      std::lock_guard lock(m);
      cdkQuery = req.target;
      res.status = cdkStatus;
      res.set_content(cdkBody, "application/json");
    });
  }
  // Redeems after the version report and returns the answer's data.
  Json redeem(const Json& request) {
    // Emptied first so that the wait below ends on this command's answer and not on one left from
    // the start or an earlier redeem.
    delivered.clear();
    send("/c/useCdkey", request);
    EXPECT_TRUE(testing_support::runFramesUntil([this] { return !delivered.empty(); }, 5));
    EXPECT_EQ(paths(), std::vector<std::string>{"/c/useCdkey"});
    return dataOf("/c/useCdkey");
  }

  // The code contains "&appId=evil" to try to slip in a second query key. The channelId given here
  // is not the one sent: the query carries the configured "chn-test".
  Json request = {{"userId", "u1"}, {"cdkStr", "CODE&appId=evil"}, {"channelId", "ignored"}};
  std::string cdkBody;
  int cdkStatus = 200;
  std::string cdkQuery;
};

TEST_F(GiftCode, ServiceRepliesBecomeTheGamesAnswers) {
  ASSERT_TRUE(start());
  versionReport();
  struct Case {
    const char* reply;
    Json expected;
  } cases[] = {
      // The service's "0" is the game's "1"; the goods list inside the text is parsed and its
      // own "0" values stay as they are.
      {R"({"code":"0","message":"[{\"goodsid\":\"2\",\"count\":\"0\"},{\"goodsid\":\"15\",\"count\":\"30\"}]"})",
       {{"code", 1},
        {"message", "兑换成功"},
        {"data", Json::array({{{"goodsid", "2"}, {"count", "0"}}, {{"goodsid", "15"}, {"count", "30"}}})}}},
      {R"({"code":"3","message":"兑换码已使用"})", {{"code", 0}, {"message", "兑换码已使用"}}},
      {R"({"code":"0"})", {{"code", 0}, {"message", "result is null"}}},
      {R"({"message":"[]"})", {{"code", 0}, {"message", "[]"}}},  // no code is no success
      {"<html>busy</html>", {{"code", 0}, {"message", "result is null"}}},
  };
  for (auto& c : cases) {
    {
      // The inner scope releases the lock before redeem is called. Held any longer, it would block
      // the handler while redeem waits for the reply, and the wait would time out.
      std::lock_guard lock(m);
      cdkBody = c.reply;
    }
    EXPECT_EQ(platform::codec::dumpJson(redeem(request)), platform::codec::dumpJson(c.expected)) << c.reply;
  }
  // Every key and value is encoded: the typed code cannot add a query key.
  std::lock_guard lock(m);
  EXPECT_EQ(cdkQuery, "/cdk?userId=u1&cdkStr=CODE%26appId%3Devil&appId=cdk-test&channelId=chn-test");
}

TEST_F(GiftCode, MissingInputOrSettingAnswersAtOnceWithoutARequest) {
  // Blanks the application id before the start; the code itself is valid, so the setting alone
  // causes the refusal.
  config["s_sdk_cdk_app_id"] = "";
  ASSERT_TRUE(start());
  versionReport();
  EXPECT_EQ(redeem(request), (Json{{"code", 0}, {"message", "配置错误，请检查配置"}}));
  EXPECT_EQ(server.requestCount("/cdk"), 0);
}

TEST_F(GiftCode, EmptyCodeAnswersTheConfigurationErrorWithoutARequest) {
  ASSERT_TRUE(start());
  versionReport();
  EXPECT_EQ(redeem({{"userId", "u1"}, {"cdkStr", ""}}), (Json{{"code", 0}, {"message", "配置错误，请检查配置"}}));
  EXPECT_EQ(server.requestCount("/cdk"), 0);
}

TEST_F(GiftCode, NetworkFailureAnswersWithTheRequestsErrorText) {
  cdkStatus = 500;
  cdkBody = "down";
  ASSERT_TRUE(start());
  versionReport();
  Json got = redeem(request);
  EXPECT_EQ(got["code"], 0);
  // The message is the status line, not the body "down" that the server sent with it.
  EXPECT_EQ(got["message"], "HTTP/1.1 500 Internal Server Error");
  EXPECT_FALSE(got.contains("data"));
}

TEST_F(GiftCode, EmptyErrorTextBecomesTheNetworkFailureText) {
  std::optional<std::string> message;
  // Calls the reply handler directly, since the server route above yields an error with text. A
  // failed reply with empty text must still produce an error and null data.
  QFModuleCDK::onReply(false, "", [&](const std::optional<QFSDK::Tools::QFError>& err, const Json& data) {
    ASSERT_TRUE(err.has_value());
    EXPECT_TRUE(data.is_null());
    message = err->errMsg();
  });
  EXPECT_EQ(message, "网络请求失败");
}

TEST_F(GiftCode, AnswerWaitsForTheVersionReport) {
  {
    std::lock_guard lock(m);
    cdkBody = R"({"code":"0","message":"[]"})";
  }
  ASSERT_TRUE(start());
  send("/c/useCdkey", request);
  // The reply arrives and is held back.
  ASSERT_TRUE(testing_support::runFramesUntil(
      [] { return !QFSDK::Base::QFSdkManager::Instance()->pendingResponses().empty(); }));
  // The request went out before the version report; only its answer is held back.
  EXPECT_EQ(server.requestCount("/cdk"), 1);
  EXPECT_TRUE(delivered.empty());
  versionReport();
  // An empty goods list is still a success: the text "[]" becomes an empty array under data.
  EXPECT_EQ(dataOf("/c/useCdkey"), (Json{{"code", 1}, {"message", "兑换成功"}, {"data", Json::array()}}));
}

}  // namespace
