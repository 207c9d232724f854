// Culture-free number texts: "1.5" is one and a half on every device, whatever its locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::codec {

// Decimal whole numbers with an optional sign and surrounding blanks; none when empty,
// malformed or out of range.
std::optional<int> parseInt(std::string_view text);
std::optional<int64_t> parseInt64(std::string_view text);
// Decimal numbers (sign, decimal point, exponent; ".5" and "5." too); none when malformed, out
// of range, or not finite ("nan" and "inf" are refused).
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

// The shortest text that reads back as the same value ("0.1", "3", "1e+20").
std::string formatNumber(double value);
std::string formatNumber(float value);

}  // namespace platform::codec
