// Skill documents: the catalogue's reader, then each record written out and read back (the same
// record again), and the declared names of every enumeration value it holds.
#include <cstdint>
#include <string>

#include "framework/core/SkillStruct.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/codec/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  using namespace SkillStruct;
  for (const auto& skill : readSkillDocument(fuzz::text(data, size), "fuzz")) {
    const platform::Json written = *skill;
    const std::string once = platform::codec::dumpJson(written);
    const std::string twice = platform::codec::dumpJson(platform::Json(written.get<sSkill>()));
    if (once != twice) fuzz::fail("a skill changed on its way back: " + once + " / " + twice);
    std::string names = nameOf(skill->type);
    for (const auto& op : skill->operateList)
      names += nameOf(op.targetType) + nameOf(op.roleProp) + nameOf(op.weaponProp) + nameOf(op.towerProp) +
               nameOf(op.param.type) + nameOf(op.param.paramFun) + nameOf(op.damageType);
    if (names.empty()) fuzz::fail("an enumerator without a name");
  }
  return 0;
}
