#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/services/served_data_identifier_rows.hpp"

// One row per served routine, of either form, holding only what differs
// between services. The Start record and the good answer of the method that
// returns the result (RequestResults for the four-method form, Start for the
// Start and Cancel form) are the routine's sample answer in
// host/sample_answers.txt; names, form, table position and error text follow
// from the catalogue. Hex texts may hold spaces between bytes.
namespace served_rids {

using served_dids::read_beyond_end;
using served_dids::Short_failure;
using served_dids::vector_too_long;

struct Row {
  std::uint16_t id;
  const char* start_payload;    // the Start request's payload after the meta-information map
  const char* start_arguments;  // the logged Start arguments after 1_map ("" when none)
  std::size_t fixed_length;     // bytes the Start arguments need at least (0: any record starts)
  const char* good_record;      // what the result method's good answer appends
  const char* good_result;      // its 1_generated_type object as logged
  Short_failure short_failure;  // how that answer cut by its last byte fails
};

// clang-format off
inline const std::vector<Row> rows = {
    {0x0301, "00000003 010203", R"("2_array":[1,2,3])", 3, "02", R"({"1_uint8":2})", read_beyond_end},
    {0x0300, "00000003 0a0b0c", R"("2_array":[10,11,12])", 3, "07", R"({"1_uint8":7})", read_beyond_end},
    {0xB11E, "", "", 0, "05", R"({"1_uint8":5})", read_beyond_end},
    {0xB11D, "", "", 0, "05", R"({"1_uint8":5})", read_beyond_end},
    {0xB11C, "", "", 0, "05", R"({"1_uint8":5})", read_beyond_end},
    {0xB11B, "", "", 0, "05", R"({"1_uint8":5})", read_beyond_end},
    {0xB11A, "", "", 0, "05", R"({"1_uint8":5})", read_beyond_end},
    {0xB119, "", "", 0, "ff", R"({"1_uint8":255})", read_beyond_end},
    {0xB118, "", "", 0, "00", R"({"1_uint8":0})", read_beyond_end},
    {0x0F03, "", "", 0, "2a", R"({"1_uint8":42})", read_beyond_end},
    {0x0202, "00000002 0102", R"("2_vector":[1,2])", 0, "01", R"({"1_uint8":1})", read_beyond_end},
    {0x0203, "", "", 0, "0a0b0c", R"({"1_vector":[10,11,12]})", vector_too_long},
    {0xFF00, "0a 0b", R"("2_uint8":10,"3_uint8":11)", 2, "01", R"({"1_uint8":1})", read_beyond_end},
    {0xFF01, "", "", 0, "01", R"({"1_uint8":1})", read_beyond_end},
    {0xC004, "00000003 010203", R"("2_vector":[1,2,3])", 0, "5a a5", R"({"1_uint8":90,"2_uint8":165})", read_beyond_end},
    {0xC005, "", "", 0, "01 5a", R"({"1_uint8":1,"2_uint8":90})", read_beyond_end},
    {0xC007, "00000003 010203", R"("2_vector":[1,2,3])", 0, "5a a5", R"({"1_uint8":90,"2_uint8":165})", read_beyond_end},
    {0xC008, "05", R"("2_uint8":5)", 1, "01 aabb", R"({"1_uint8":1,"2_vector":[170,187]})", vector_too_long},
    {0xC009, "07", R"("2_uint8":7)", 1, "05 012c aabb", R"({"1_uint8":5,"2_uint16":300,"3_vector":[170,187]})", vector_too_long},
    {0x0544, "1234 00000002 abcd", R"("2_uint16":4660,"3_vector":[171,205])", 2, "01", R"({"1_uint8":1})", read_beyond_end},
    {0x065E, "", "", 0, "05", R"({"1_uint8":5})", read_beyond_end},
    {0x0318, "0102 03 0201 04 0305 06",
     R"("2_uint16":258,"3_uint8":3,"4_uint16":513,"5_uint8":4,"6_uint16":773,"7_uint8":6)", 9,
     "07", R"({"1_uint8":7})", read_beyond_end},
    {0x0366, "00000003 010203", R"("2_array":[1,2,3])", 3, "05", R"({"1_uint8":5})", read_beyond_end},
    {0x03E7, "00000003 aabbcc", R"("2_array":[170,187,204])", 3, "05", R"({"1_uint8":5})",
     read_beyond_end},
    {0xC00E, "05", R"("2_uint8":5)", 1, "01 02 aabbcc",
     R"({"1_uint8":1,"2_uint8":2,"3_vector":[170,187,204]})", vector_too_long},
    {0xC010, "01 02 00000003 aabbcc", R"("2_uint8":1,"3_uint8":2,"4_vector":[170,187,204])", 2,
     "05 06 07 1020", R"({"1_uint8":5,"2_uint8":6,"3_uint8":7,"4_vector":[16,32]})",
     vector_too_long},
};
// clang-format on

}  // namespace served_rids
