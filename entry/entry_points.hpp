/*
 * Declares the six C-linkage entry points the host looks up by name and, for each kind, a
 * function-pointer type whose signature matches the loaded symbol.
 */
#pragma once

#include <cstdint>

#include "foundation/extension.hpp"

// The plug-in's six entry points, exported with C linkage under plain names.
extern "C" {

// The count pointer may be null; the returned array has static storage and outlives every call.
const std::uint16_t* get_did_info(std::uint16_t* count);
const std::uint16_t* get_rid_info(std::uint16_t* count);
drim::dm::foundation::extension::Extension_data_identifier* construct_extension_did(
    std::uint16_t did);
drim::dm::foundation::extension::Extension_routine_control* construct_extension_rid(
    std::uint16_t rid);
// Pass only objects obtained from the matching construct function.
void destroy_extension_did(drim::dm::foundation::extension::Extension_data_identifier* extension);
void destroy_extension_rid(drim::dm::foundation::extension::Extension_routine_control* extension);

using Get_info_fn = const std::uint16_t* (*)(std::uint16_t*);
using Construct_did_fn =
    drim::dm::foundation::extension::Extension_data_identifier* (*)(std::uint16_t);
using Construct_rid_fn =
    drim::dm::foundation::extension::Extension_routine_control* (*)(std::uint16_t);
using Destroy_did_fn = void (*)(drim::dm::foundation::extension::Extension_data_identifier*);
using Destroy_rid_fn = void (*)(drim::dm::foundation::extension::Extension_routine_control*);
}
