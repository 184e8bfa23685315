#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "host/samples.hpp"
#include "tests/services/served_data_identifier_rows.hpp"
#include "tests/services/served_routine_rows.hpp"
#include "tests/support/catalogue_facts.hpp"
#include "tests/support/payloads.hpp"

// Every served identifier with all the tests know of it, joined once: the
// facts of its catalogue row, its sample answer (host/sample_answers.txt) and
// what its row in the test tables expects of that answer. For the test
// programs, the fuzz targets and their seed writer alike.
namespace diag::test {

struct Served_identifier {
  Service_facts facts;
  diag::host::Sample sample;    // a routine's sample Start record and every method's answer
  Bytes good_answer;            // the sample answer of the result method (empty when it has none)
  Bytes good_record;            // what that answer appends
  Bytes start_payload;          // routines: Start's payload after the meta-information for
                                // the sample record
  std::size_t fixed_length{0};  // routines: bytes Start's arguments need at least

  // Read, Start or RequestResults: the method whose good answer is the sample.
  static constexpr std::uint16_t result_method = 1;
};

namespace detail {

inline Served_identifier joined_row(const Service_facts& facts) {
  const auto& samples =
      facts.data() ? diag::test::samples().data_identifiers : diag::test::samples().routines;
  const auto sample = samples.find(facts.id);
  if (sample == samples.end()) {
    throw std::logic_error("no sample answer for " + facts.interface_name());
  }
  Served_identifier row{facts, sample->second, {}, {}, {}, 0};
  const auto answer = row.sample.answers.find(Served_identifier::result_method);
  if (answer != row.sample.answers.end()) {
    row.good_answer = answer->second;
  }
  bool found = false;
  if (facts.data()) {
    for (const auto& table_row : served_dids::rows) {
      if (table_row.id == facts.id) {
        row.good_record = bytes_of(table_row.good_record);
        found = true;
      }
    }
  } else {
    for (const auto& table_row : served_rids::rows) {
      if (table_row.id == facts.id) {
        row.good_record = bytes_of(table_row.good_record);
        row.start_payload = bytes_of(table_row.start_payload);
        row.fixed_length = table_row.fixed_length;
        found = true;
      }
    }
  }
  if (!found) {
    throw std::logic_error("no table row for " + facts.interface_name());
  }
  return row;
}

}  // namespace detail

// Every served identifier, data identifiers first, each table in catalogue
// order. Built on first use; throws std::logic_error naming an identifier
// that has no sample answer or no table row.
inline const std::vector<Served_identifier>& served_identifiers() {
  static const std::vector<Served_identifier> table = [] {
    std::vector<Served_identifier> rows;
    for (const bool data : {true, false}) {
      for (const auto& facts : served(data)) {
        rows.push_back(detail::joined_row(facts));
      }
    }
    return rows;
  }();
  return table;
}

}  // namespace diag::test
