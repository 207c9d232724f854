/*
 * Pins the JSON form of the SDK message records and the rows of the SDK command table. Record
 * types go through two templates, one that reads a text strictly and writes it back and one that
 * writes a default record, and a table of cases holds the expected text for both. Later tests
 * cover what the table cannot show: unknown keys, lists that are missing rather than empty, values
 * of the wrong kind, and user data text that cannot be read. The command table is checked for
 * repeated rows, for its path prefix and for the number of answers it lists.
 */
#include "channel/records/SdkStruct.h"

#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "channel/records/AdvUserData.h"
#include "channel/records/SdkCommands.h"
#include "tests/support/GameTest.h"

namespace {

using namespace SdkStruct;
using platform::Json;
namespace codec = platform::codec;

// With strict reading a value of the wrong kind throws JsonError. Keys the record does not know
// are still skipped, so strict does not mean that the key sets must match.
const codec::ReadOptions kStrict{.strict = true};

// Reads the text strictly into a T and writes it back: the same text means every key is read
// into its member and written in declaration order.
template <class T>
std::string roundTrip(const std::string& text) {
  // A key without a member would be dropped here without an error. It shows only when the caller
  // compares the written text with the text it passed in.
  return codec::toJsonText(codec::fromJson<T>(codec::parseJson(text), kStrict));
}

// Writes a value-initialized T, so the result shows the defaults: null for unset strings, lists
// and nested records, false for flags and 0 for numbers.
template <class T>
std::string writtenEmpty() {
  return codec::toJsonText(T{});
}

// One row of the record table. The functions hide the record type, which lets records of unrelated
// types share one array and one loop.
struct RecordCase {
  const char* name;
  std::function<std::string(const std::string&)> roundTrip;
  std::function<std::string()> empty;
  // Compared character by character with the written text, so it must be compact, without spaces,
  // and have its keys in the order the record declares them.
  const char* full;
  // Serves two checks: the text of a default record, and the text written after reading {}.
  const char* emptyText;
};

// A macro is needed because #T turns the type's name into the text shown on failure. The commas
// inside the raw strings do not split the arguments, since a string literal is one token.
#define RECORD(T, full, empty) RecordCase{#T, roundTrip<T>, writtenEmpty<T>, full, empty}

// A new record needs one row here. A member that is renamed, moved or left out of the written keys
// changes the text and fails its row.
TEST(SdkStruct, EveryRecordWritesItsKeysInOrderAndReadsBack) {
  // Some rows pin more than names. A double keeps its decimal point, so the default durationTime
  // is 0.0 and not 0. An empty string stays "" and is not turned into null. vexInfo is a string
  // that contains JSON, so its quotes come back escaped, while userData of R_jumpOtherGameNormal
  // takes a whole JSON value such as {"any":[1,"x"]}. R_clickNativeAdvResult has no keys and is {}
  // both times.
  const RecordCase cases[] = {
      RECORD(NativeData, R"({"url":"u","desc":"d","title":"t","targetTitle":"go"})",
             R"({"url":null,"desc":null,"title":null,"targetTitle":null})"),
      RECORD(JumpInfoData, R"({"index":"proj1","url":"i.png","bReceived":true,"rewards":[[1,2],[3,4]]})",
             R"({"index":null,"url":null,"bReceived":false,"rewards":null})"),
      RECORD(PayInfoItem,
             R"({"payCode":"p","proName":"n","price":"6","currencyCode":"CNY","displayPrice":"¥6"})",
             R"({"payCode":null,"proName":null,"price":null,"currencyCode":null,"displayPrice":null})"),
      RECORD(CdkItem, R"({"goodsid":3,"count":2})", R"({"goodsid":0,"count":0})"),
      RECORD(C_setVersion, R"({"patchChannel":"c","patchPid":"p","patchHash":"h"})",
             R"({"patchChannel":null,"patchPid":null,"patchHash":null})"),
      RECORD(C_recorderGameVideo, R"({"action":"start","durationTime":120.5})",
             R"({"action":null,"durationTime":0.0})"),
      RECORD(C_shareGameVideo, R"({"userData":"","videoTag":""})", R"({"userData":null,"videoTag":null})"),
      RECORD(C_installShortcut, R"({"userData":"x"})", R"({"userData":null})"),
      RECORD(C_openAdv, R"({"advId":"a","userData":"{}","tag":"t"})", R"({"advId":null,"userData":null,"tag":null})"),
      RECORD(C_closeAdv, R"({"advId":"a","userData":"u"})", R"({"advId":null,"userData":null})"),
      RECORD(C_closeNativeAdv, R"({"advId":"a","closeType":1,"userData":"u"})",
             R"({"advId":null,"closeType":0,"userData":null})"),
      RECORD(C_clickNativeAdv, R"({"advId":"a","userData":"u","tag":"t"})",
             R"({"advId":null,"userData":null,"tag":null})"),
      RECORD(C_openShare, R"({"title":"t","content":"c","imagePath":"i","url":"u","userData":"none"})",
             R"({"title":null,"content":null,"imagePath":null,"url":null,"userData":null})"),
      RECORD(C_openJumpGame, R"({"gameIndex":"proj71","type":"single","count":0})",
             R"({"gameIndex":null,"type":null,"count":0})"),
      RECORD(C_jumpOtherGame, R"({"gameIndex":"g","type":"t","userData":"u"})",
             R"({"gameIndex":null,"type":null,"userData":null})"),
      RECORD(C_useCdkey, R"({"userId":"id","cdkStr":"CODE","channelId":"0"})",
             R"({"userId":null,"cdkStr":null,"channelId":null})"),
      RECORD(C_openPay, R"({"payId":"p","userData":"7"})", R"({"payId":null,"userData":null})"),
      RECORD(C_getUserCloudStorage, R"({"userData":"u"})", R"({"userData":null})"),
      RECORD(C_setUserCloudStorage, R"({"data":"H4sI","userData":null})", R"({"data":null,"userData":null})"),
      RECORD(R_getBaseChannelInfoResult,
             R"({"gameName":"g","gameLanguage":"zh-cn","channelName":"c","appName":"a","isShowLicenceInfo":true,)"
             R"("licenceInfo":"l","isShowAgeLevelInfo":true,"ageLevelInfo":"8+","isSupportUserCloudStorage":true})",
             R"({"gameName":null,"gameLanguage":null,"channelName":null,"appName":null,"isShowLicenceInfo":false,)"
             R"("licenceInfo":null,"isShowAgeLevelInfo":false,"ageLevelInfo":null,"isSupportUserCloudStorage":false})"),
      RECORD(R_channelInfoResult,
             R"({"isAbout":true,"isThirdExit":false,"isShareEnabled":true,"isPayEnabled":false,"isQFMoreGame":true,)"
             R"("isUseSdkRank":false,"isWebView":true,"isShowUrlAdIcon":false,"isSupportRecordShare":true,)"
             R"("isSupportInstallShortcut":false,"isSupportFindMinigames":true,"isSupportRecommendationBtn":false,)"
             R"("is4399Watermark":true,"isJumpLeisureEnabled":false,"isSupportFollowOfficialAccount":true,)"
             R"("isSupportFavoriteGuide":false,"isShowAgeLevelInfo":true,"ageLevelInfo":"a","appName":"n",)"
             R"("findMinigamesImageUrl":"f","uuid":"u","vexInfo":"{\"k\":1}",)"
             R"("jumpInfo":[{"index":"i","url":"u","bReceived":false,"rewards":[]}]})",
             R"({"isAbout":false,"isThirdExit":false,"isShareEnabled":false,"isPayEnabled":false,"isQFMoreGame":false,)"
             R"("isUseSdkRank":false,"isWebView":false,"isShowUrlAdIcon":false,"isSupportRecordShare":false,)"
             R"("isSupportInstallShortcut":false,"isSupportFindMinigames":false,"isSupportRecommendationBtn":false,)"
             R"("is4399Watermark":false,"isJumpLeisureEnabled":false,"isSupportFollowOfficialAccount":false,)"
             R"("isSupportFavoriteGuide":false,"isShowAgeLevelInfo":false,"ageLevelInfo":null,"appName":null,)"
             R"("findMinigamesImageUrl":null,"uuid":null,"vexInfo":null,"jumpInfo":null})"),
      RECORD(R_vexInfoResult, R"({"vexInfo":"{}"})", R"({"vexInfo":null})"),
      RECORD(R_recorderGameVideoResult, R"({"code":1})", R"({"code":0})"),
      RECORD(R_shareGameVideoResult, R"({"code":1,"userData":"u"})", R"({"code":0,"userData":null})"),
      RECORD(R_installShortcutResult, R"({"userData":"u","msg":"m","code":2})",
             R"({"userData":null,"msg":null,"code":0})"),
      RECORD(R_getShortcutStateResult, R"({"code":1,"state":1,"bHasPrompt":true,"userData":"u"})",
             R"({"code":0,"state":0,"bHasPrompt":false,"userData":null})"),
      RECORD(R_openAdvResult, R"({"code":1,"userData":"u","msg":"m"})", R"({"code":0,"userData":null,"msg":null})"),
      RECORD(R_openNativeAdvResult,
             R"({"code":1,"userData":"u","msg":"m","nativeData":{"url":"p","desc":"d","title":"t","targetTitle":"g"}})",
             R"({"code":0,"userData":null,"msg":null,"nativeData":null})"),
      RECORD(R_clickNativeAdvResult, R"({})", R"({})"),
      RECORD(R_clickAdvResult, R"({"code":1,"userData":"u"})", R"({"code":0,"userData":null})"),
      RECORD(R_shareResult, R"({"code":1,"userData":"u"})", R"({"code":0,"userData":null})"),
      RECORD(R_openJumpGame,
             R"({"code":1,"jumpInfo":[{"index":"i","url":"u","bReceived":true,"rewards":[[5,1]]}],"type":"reward","msg":"m"})",
             R"({"code":0,"jumpInfo":null,"type":null,"msg":null})"),
      RECORD(R_jumpOtherGameNormal, R"({"code":1,"userData":{"any":[1,"x"]},"msg":"m"})",
             R"({"code":0,"userData":null,"msg":null})"),
      RECORD(R_jumpOtherGameReward, R"({"code":1,"userData":"u","rewards":[[1001,20],[1002,1]],"msg":"m"})",
             R"({"code":0,"userData":null,"rewards":null,"msg":null})"),
      RECORD(R_StorePay,
             R"({"code":1,"msg":"m","payInfo":{"p1":{"payCode":"p1","proName":"n","price":"6",)"
             R"("currencyCode":"CNY","displayPrice":"¥6"}}})",
             R"({"code":0,"msg":null,"payInfo":null})"),
      RECORD(R_openPay, R"({"code":1,"msg":"m","userData":"7","payId":"p"})",
             R"({"code":0,"msg":null,"userData":null,"payId":null})"),
      RECORD(R_PrePayResult, R"({"code":1,"userData":"7","msg":"m","payId":"p"})",
             R"({"code":0,"userData":null,"msg":null,"payId":null})"),
      RECORD(R_getUserCloudStorage, R"({"code":1,"msg":"m","data":"H4sI","userData":"u"})",
             R"({"code":0,"msg":null,"data":null,"userData":null})"),
      RECORD(R_setUserCloudStorage, R"({"code":1,"msg":"m","userData":"u"})",
             R"({"code":0,"msg":null,"userData":null})"),
      RECORD(ShortcutState, R"({"bHasPrompt":true})", R"({"bHasPrompt":false})"),
      RECORD(AdvUserData, R"({"advName":"map_item","param":"300","bClick":true})",
             R"({"advName":null,"param":null,"bClick":false})"),
  };
  for (const auto& c : cases) {
    // All rows fail at the same few lines, so the trace adds the record's name to the message.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.roundTrip(c.full), c.full);
    // Checks the defaults without any reading; the check after it must reach the same text through
    // the reader.
    EXPECT_EQ(c.empty(), c.emptyText);
    // Every result reads {} as all defaults.
    EXPECT_EQ(c.roundTrip("{}"), c.emptyText);
  }
}

// A missing list and an empty list are different states: the first leaves the optional unset, the
// second sets it to a list of size 0.
TEST(SdkStruct, ResultsIgnoreUnknownKeysAndKeepMissingListsUnset) {
  // The unknown key holds a nested object with a list, so a whole subtree has to be skipped and
  // not just a single value.
  auto r = codec::fromJson<R_channelInfoResult>(
      codec::parseJson(R"({"isPayEnabled":true,"uuid":"u1","extra":{"deep":[1]}})"), kStrict);
  EXPECT_TRUE(r.isPayEnabled);
  EXPECT_EQ(r.uuid, "u1");
  EXPECT_FALSE(r.jumpInfo.has_value());
  auto reward = codec::fromJson<R_jumpOtherGameReward>(codec::parseJson(R"({"code":1,"rewards":[]})"), kStrict);
  // Must stop the test on failure, because the next line dereferences the optional.
  ASSERT_TRUE(reward.rewards.has_value());
  EXPECT_TRUE(reward.rewards->empty());
}

// There is no partial result: one bad value makes the read throw, even when the other keys are
// fine.
TEST(SdkStruct, AValueOfTheWrongKindFailsTheWholeRecord) {
  // In order: a string for a number, a number for a string, null for a plain number, and a
  // fraction for an integer. Null fails only because code is not optional; an optional string
  // accepts it and stays unset.
  const char* bad[] = {R"({"code":"1"})", R"({"code":1,"userData":5})", R"({"code":null})", R"({"code":1.5})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(codec::fromJson<R_openAdvResult>(codec::parseJson(text), kStrict), platform::JsonError);
  }
  // The bad flag sits in an element of the list, two levels down, and still fails the outer
  // record.
  EXPECT_THROW(codec::fromJson<R_openJumpGame>(codec::parseJson(R"({"jumpInfo":[{"bReceived":"yes"}]})"), kStrict),
               platform::JsonError);
}

TEST(SdkStruct, ShortcutStateQueryUsesTheInstallRecord) {
  EXPECT_EQ(codec::toJsonText(C_installShortcut{}), R"({"userData":null})");
  // The table names its records as text, so the compiler does not tie a row to the struct; this
  // loop checks the name for the shortcut state path.
  for (const auto& c : SdkCmd::kCommandTable) {
    if (c.path == SdkCmd::kGetShortcutState) {
      EXPECT_EQ(c.data, "C_installShortcut");
    }
  }
}

// The same path may appear twice, once for each direction, but a path and direction pair may not
// repeat.
TEST(SdkStruct, CommandTableHasOneRowPerPathAndDirection) {
  std::set<std::pair<std::string_view, SdkCmd::Direction>> seen;
  int results = 0;
  for (const auto& c : SdkCmd::kCommandTable) {
    // insert returns false in second when the pair is already in the set, which exposes a
    // duplicate row and prints its path.
    EXPECT_TRUE(seen.insert({c.path, c.direction}).second) << c.path;
    EXPECT_TRUE(c.path.starts_with("/c/")) << c.path;
    // Counts only incoming rows that name an answer, so outgoing rows and rows with an empty
    // answer do not change the total.
    if (c.direction == SdkCmd::kIn && !c.answer.empty()) ++results;
  }
  // mgrSdk handles 16 result paths and mgrAdv 4.
  EXPECT_EQ(results, 20);
}

using AdvUserDataTest = testing_support::GameTest;

// Unset members survive the trip as null and come back unset, and a text that cannot be read gives
// no record instead of an exception.
TEST_F(AdvUserDataTest, TextRoundTripsAndUnreadableTextGivesNone) {
  AdvUserData d;
  d.advName = "role_item";
  EXPECT_EQ(d.toText(), R"({"advName":"role_item","param":null,"bClick":false})");
  auto back = AdvUserData::fromText(d.toText());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->advName, "role_item");
  EXPECT_FALSE(back->param.has_value());
  // The five texts are an unset one, an empty one, a JSON null, broken JSON, and valid JSON whose
  // flag is a string. The last shows that fromText also rejects a wrong kind. Each is wrapped in
  // the same optional type because a braced list in a range loop needs one element type.
  for (const std::optional<std::string>& text :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("null"),
        std::optional<std::string>("{bad"), std::optional<std::string>(R"({"bClick":"yes"})")}) {
    // value_or keeps the failure message printable for the unset case.
    EXPECT_FALSE(AdvUserData::fromText(text).has_value()) << text.value_or("(unset)");
  }
}

}  // namespace
