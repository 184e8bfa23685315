#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace drim::com::json::serialization::detail {

// The message text: compact JSON with ASCII escaping off and strict UTF-8
// handling. When dumping fails, the exception's text replaces the whole message
// (empty when it has none); an exception not derived from std::exception passes.
std::string get_json_dump(const nlohmann::json& j);

// The same text written into `text`, in place of what it held.
void get_json_dump(const nlohmann::json& j, std::string& text);

}  // namespace drim::com::json::serialization::detail
