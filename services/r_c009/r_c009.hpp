#pragma once

#include "services/layouts.hpp"

// Protection logging-data request: Start takes the first option byte; the
// result is one unsigned byte, one unsigned 16-bit value and a byte string of
// the length the service sends.
namespace zel::services::diag::r_c009 {
struct Logging_data {
  std::uint8_t member_1{};
  std::uint16_t member_2{};
  std::vector<std::uint8_t> member_3;
  DIAG_MEMBERS(member_1, member_2, member_3)
};
}  // namespace zel::services::diag::r_c009

DIAG_ROUTINE_START(r_c009, RoutineService_RequestLoggingDataOfProtectionOfVehicleDiagnosis,
                   (std::uint8_t), Logging_data)
