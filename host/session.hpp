#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/plugin.hpp"
#include "host/samples.hpp"
#include "host_interface/ara_log.hpp"

namespace diag::host {

enum class Operation { read, start, stop, results };

struct Answer_option {
  std::uint8_t return_code;
  std::vector<std::uint8_t> payload;
};

// One request as the diagnostic manager would run it against a simulated service.
struct Request {
  Operation operation{Operation::read};
  std::uint16_t id{0};
  std::string instance{"1"};
  std::map<std::string, std::string> meta_info;
  // Empty: a start sends the identifier's sample record, stop and results an empty one.
  std::optional<std::vector<std::uint8_t>> record;
  std::optional<Answer_option> answer;  // empty: the identifier's sample answer
  bool no_service{false};
  bool no_answer{false};
  unsigned cancel_after_ms{50};
  ara::log::LogLevel log_level{ara::log::LogLevel::kDebug};
  bool print{true};  // print CALL, LOG and CANCEL lines as they happen
};

struct Outcome {
  std::uint8_t code{0};
  std::vector<std::uint8_t> record;
  std::string extension_class;
};

class Request_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Constructs the identifier's extension, lets the simulated finder report the
// service, runs the operation and destroys the extension. Throws Request_error
// when the identifier is not served.
Outcome run_request(const Plugin& plugin, const Samples& samples, const Request& request);

}  // namespace diag::host
