#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "combat/skill/mgrSkill.h"
#include "platform/core/Frame.h"

// A level-up draw of 3 over a map's N skills in N / 4 groups, without a battle hero (nothing
// owned: every group is new), and a chest draw of 5 with one super slot.
static void BM_SkillDraw(benchmark::State& state) {
  platform::resetAllForTests();
  for (int i = 0; i < state.range(0); ++i) {
    auto s = std::make_shared<SkillStruct::sSkill>();
    s->id = "s" + std::to_string(i);
    s->group = i / 4;
    s->weight = 1 + i % 7;
    s->bSuper = i % 50 == 0;
    s->includeSkill = i % 3 == 0 ? std::vector<std::string>{} : std::vector<std::string>{"nope"};
    mgrSkill::skillList.push_back(s);
  }
  mgrSkill::skillListInGame = mgrSkill::skillList;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mgrSkill::randomSkills(3, 0, false));
    benchmark::DoNotOptimize(mgrSkill::randomSkills(5, 1, true));
  }
  platform::resetAllForTests();
}
BENCHMARK(BM_SkillDraw)->Arg(50)->Arg(400);
