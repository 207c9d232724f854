#include "framework/data/game_cnf.h"

#include <algorithm>
#include <cmath>

namespace db {

game_cnf::ChestWeights game_cnf::chestWeights(float luck) {
  // Every operand stays a float so the result matches the single-precision original weights.
  const float inverse = 1.0f / luck;
  const int middle = static_cast<int>(std::floor((box_2 - inverse) * 1000.0f));
  const int best = static_cast<int>(std::floor((box_3 - inverse) * 1000.0f));
  const int plain = std::clamp(1000 - middle - best, 0, 1000);
  return {plain, middle, best};
}

}  // namespace db
