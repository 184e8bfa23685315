#pragma once

#include "services/layouts.hpp"

// Project data: unsigned fields of 8, 32, 8 and 8 bits, raw big-endian (7 bytes
// in the record).
namespace zel::services::diag::d_f1d5 {
struct Project_data {
  std::uint8_t member_1{};
  std::uint32_t member_2{};
  std::uint8_t member_3{};
  std::uint8_t member_4{};
  DIAG_MEMBERS(member_1, member_2, member_3, member_4)
};
}  // namespace zel::services::diag::d_f1d5

DIAG_DATA_IDENTIFIER(d_f1d5, DataIdentifier_KWTProjectData, Project_data)
