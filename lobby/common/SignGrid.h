// The seven-cell week of a sign-in grid (the daily sign-in and the event sign-in share it): which
// cells show as signed and which one can be signed now, from the days signed so far and whether
// today is signed.
#pragma once

namespace lobby {

struct SignCell {
  bool isSigned = false;
  bool canSign = false;
};

inline constexpr int kSignWeekDays = 7;

// Cell `index` (0 to 6) after `signedCount` sign-ins. A week completed today stays on screen, all
// signed; a week completed before today gives way to a new one.
inline SignCell signGridCell(int signedCount, bool signedToday, int index) {
  const int k = signedCount % kSignWeekDays;
  if (k > 0) return {index < k, index == k && !signedToday};
  if (signedCount == 0) return {false, index == 0 && !signedToday};
  if (signedToday) return {true, false};
  return {false, index == 0};
}

}  // namespace lobby
