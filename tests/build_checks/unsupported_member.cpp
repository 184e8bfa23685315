// A result member of a type no codec handles.
#include <cstdint>

#include "services/layouts.hpp"

namespace zel::services::diag::d_0fff {
struct Unsupported {
  std::uint8_t member_1{};
  std::int64_t member_2{};
  DIAG_MEMBERS(member_1, member_2)
};
}  // namespace zel::services::diag::d_0fff

DIAG_DATA_IDENTIFIER(d_0fff, DataIdentifier_Unsupported, Unsupported)
DIAG_SERVICE_FACTORY(data, 0x0FFF, d_0fff, DataIdentifier_Unsupported)
