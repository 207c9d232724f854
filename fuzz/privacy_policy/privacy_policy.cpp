// The privacy policy document as the policy screen reads it from the web: any answer either gives
// a text or none, and a long one is refused before parsing.
#include <cstdint>
#include <string>

#include "channel/prompts/PanelPrivacy.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  std::string answer(fuzz::text(data, size));
  auto policy = PanelPrivacy::readPolicyText(answer);
  if (policy && answer.size() > PanelPrivacy::kMaxPolicyBytes) fuzz::fail("an over-long answer was read");
  return 0;
}
