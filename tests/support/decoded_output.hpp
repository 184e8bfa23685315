#pragma once

#include <cstdint>
#include <vector>

#include "binding/method/response.hpp"
#include "binding/someip/someip.hpp"

namespace diag::test {

// A method result decoded from a response payload as the response handler
// decodes it: from the first byte, through the binding's output dispatcher.
template <typename Output>
Output decoded_output(const std::vector<std::uint8_t>& payload) {
  drim::com::someip::serialization::Deserializer deserializer(payload);
  Output output{};
  drim::com::cpp_binding::proxy::Method_output_deserialization_dispatcher<
      Output, false>::deserialize(deserializer, output);
  return output;
}

}  // namespace diag::test
