/*
 * Gives readable type names through the C++ ABI demangler.
 */
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace diag::host {

inline std::string demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns a malloc-allocated buffer, so std::free releases it; on failure, the
  // mangled name is returned unchanged.
  std::unique_ptr<char, decltype(&std::free)> text(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

// Demangled dynamic type of a polymorphic object.
template <typename T>
std::string dynamic_type_name(const T& object) {
  return demangle(typeid(object).name());
}

}  // namespace diag::host
