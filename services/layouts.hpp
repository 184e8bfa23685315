#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/service_declaration.hpp"

// Record layouts that several services share, named once. A service whose
// record is its own writes it as a plain struct in its namespace instead.
namespace zel::services::diag::layouts {

using drim::com::members::Run;

// One member.
template <typename T>
struct Single {
  T member_1{};
  DIAG_MEMBERS(member_1)
};

// N members of one kind; member<K>() is member_K, counted from 1.
template <typename T, std::size_t N>
struct Uniform {
  Run<T, N> members;
  DIAG_MEMBERS(members)

  template <std::size_t K>
  T& member() {
    static_assert(K >= 1 && K <= N, "members are counted from 1 to N");
    return members.items[K - 1];
  }
  template <std::size_t K>
  const T& member() const {
    static_assert(K >= 1 && K <= N, "members are counted from 1 to N");
    return members.items[K - 1];
  }
};

// A 1-byte array followed by a byte vector.
struct Tagged_bytes {
  std::array<std::uint8_t, 1> member_1{};
  std::vector<std::uint8_t> member_2;
  DIAG_MEMBERS(member_1, member_2)
};

// A transport-layer-security failure: byte arrays of 16, 2 and 16 bytes, each
// behind its own length field on the wire (34 bytes in the record).
struct Tls_failure {
  std::array<std::uint8_t, 16> member_1{};
  std::array<std::uint8_t, 2> member_2{};
  std::array<std::uint8_t, 16> member_3{};
  DIAG_MEMBERS(member_1, member_2, member_3)
};

// One unsigned byte followed by a byte vector.
struct Byte_then_bytes {
  std::uint8_t member_1{};
  std::vector<std::uint8_t> member_2;
  DIAG_MEMBERS(member_1, member_2)
};

// Two unsigned bytes, raw on the wire, followed by a byte vector.
struct Two_bytes_then_vector {
  std::uint8_t member_1{};
  std::uint8_t member_2{};
  std::vector<std::uint8_t> member_3;
  DIAG_MEMBERS(member_1, member_2, member_3)
};

// A 1-byte array, then Count arrays of Size bytes, each behind its own length
// field on the wire.
template <std::size_t Size, std::size_t Count>
struct Tagged_arrays {
  std::array<std::uint8_t, 1> member_1{};
  Run<std::array<std::uint8_t, Size>, Count> blocks;
  DIAG_MEMBERS(member_1, blocks)
};

}  // namespace zel::services::diag::layouts
