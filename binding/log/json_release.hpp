#pragma once

#include <nlohmann/json.hpp>

namespace drim::com::json::serialization::detail {

// Takes a message tree apart from its leaves up, so that the library's own
// teardown finds only plain values and empty containers (it copies the
// elements of every array and object it destroys onto a heap stack first).
void release(nlohmann::json& j) noexcept;

}  // namespace drim::com::json::serialization::detail
