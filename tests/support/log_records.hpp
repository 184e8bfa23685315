#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "diag_platform/log_sink.hpp"
#include "host_interface/ara_log.hpp"

namespace diag::test {

// One message of the log sink with its text parsed. A text that is no JSON
// parses to a discarded value and belongs to no incident.
struct Logged {
  std::string context;
  ara::log::LogLevel level;
  std::string text;
  nlohmann::json message;

  // The record's "1_incident" object (throws when it has none).
  const nlohmann::json& incident() const { return message.at("1_incident"); }

  // The incident's "1_id", or empty when the message carries no incident.
  std::string id() const {
    if (!message.is_object()) {
      return {};
    }
    const auto found = message.find("1_incident");
    if (found == message.end() || !found->is_object()) {
      return {};
    }
    const auto id = found->find("1_id");
    return id != found->end() && id->is_string() ? id->get<std::string>() : std::string();
  }
};

// Every message in the sink, in the order written.
inline std::vector<Logged> logged() {
  std::vector<Logged> out;
  for (auto& record : diag::platform::Log_sink::records()) {
    nlohmann::json message = nlohmann::json::parse(record.text, nullptr, false);
    out.push_back(Logged{std::move(record.context_id), record.level, std::move(record.text),
                         std::move(message)});
  }
  return out;
}

// The messages whose incident has this "1_id", in the order written.
inline std::vector<Logged> logged_with_id(const std::string& incident_id) {
  std::vector<Logged> out;
  for (auto& record : logged()) {
    if (record.id() == incident_id) {
      out.push_back(std::move(record));
    }
  }
  return out;
}

}  // namespace diag::test
