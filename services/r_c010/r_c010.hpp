#pragma once

#include "services/layouts.hpp"

// Update start: Start takes two option bytes and every further byte of the
// record as a byte vector; the result is three bytes, then a byte vector.
namespace zel::services::diag::r_c010 {
struct Update_status {
  std::uint8_t member_1{};
  std::uint8_t member_2{};
  std::uint8_t member_3{};
  std::vector<std::uint8_t> member_4;
  DIAG_MEMBERS(member_1, member_2, member_3, member_4)
};
}  // namespace zel::services::diag::r_c010

DIAG_ROUTINE_FULL(r_c010, RoutineService_StartUpdate,
                  (std::uint8_t, std::uint8_t, std::vector<std::uint8_t>), Update_status)
