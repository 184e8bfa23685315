#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The positioned keys of the incident JSON.
namespace drim::com::json::serialization::detail {

// "<number>_<word>": the number is the position in decimal digits without
// leading zeros, or, when `padding` is longer than the digits, the padding with
// its last characters replaced by them ("000" and position 7 give "007").
std::string positioned_key(std::uint64_t position, std::string_view padding, std::string_view word);

}  // namespace drim::com::json::serialization::detail
