#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "entry/catalogue.hpp"
#include "entry/catalogue_select.hpp"
#include "entry/served_catalogue.hpp"
#include "host/samples.hpp"

// What the tests know of a served identifier without being told: everything
// that follows from its catalogue row and the naming rule, and its good answer
// from the one file of sample answers the host program reads too.
namespace diag::test {

enum class Kind { data, routine_start, routine_full };

struct Service_facts {
  Kind kind;
  std::uint16_t id;
  std::string ns;       // d_xxxx or r_xxxx
  std::string service;  // the service class name

  std::string interface_name() const { return "zel::services::diag::" + ns + "::" + service; }
  std::string extension_class() const { return interface_name() + "_extension"; }
  std::string error_text() const { return service + "::UDSServiceFailed::2"; }
  bool data() const { return kind == Kind::data; }
};

namespace detail {
#define DIAG_FACTS_ROW(kind, id, ns, service) Service_facts{Kind::kind, id, #ns, #service},
inline const std::vector<Service_facts> all_rows = {DIAG_CATALOGUE(DIAG_FACTS_ROW)};
inline const std::vector<Service_facts> served_rows = {DIAG_SERVED_CATALOGUE(DIAG_FACTS_ROW)};
#undef DIAG_FACTS_ROW
}  // namespace detail

// The served identifiers of one table (data identifiers or routines), in catalogue order.
inline std::vector<Service_facts> served(bool data) {
  std::vector<Service_facts> rows;
  for (const auto& row : detail::served_rows) {
    if (row.data() == data) {
      rows.push_back(row);
    }
  }
  return rows;
}

inline const Service_facts* find_served(bool data, std::uint16_t id) {
  for (const auto& row : detail::served_rows) {
    if (row.data() == data && row.id == id) {
      return &row;
    }
  }
  return nullptr;
}

// The position of an identifier in its table, counted from 1 (0 when absent).
inline std::size_t table_position(bool data, std::uint16_t id) {
  std::size_t position = 0;
  for (const auto& row : detail::all_rows) {
    if (row.data() == data) {
      ++position;
      if (row.id == id) {
        return position;
      }
    }
  }
  return 0;
}

// The sample answers of host/sample_answers.txt.
inline const diag::host::Samples& samples() {
  static const diag::host::Samples loaded =
      diag::host::load_samples(DIAG_SOURCE_DIR "/host/sample_answers.txt");
  return loaded;
}

}  // namespace diag::test
