#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace drim::com::someip::serialization {
class Serializer;
}

namespace drim::com {

// The communication itself failed.
class Infrastructure_exception : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The transport reported an error (0x81, 0x82, 0x86), or the return code was not
// recognised or the response could not be decoded (0x8A).
class Transport_exception : public Infrastructure_exception {
 public:
  explicit Transport_exception(std::uint8_t error_code)
      : Infrastructure_exception("Transport exception"), code(error_code) {}
  std::uint8_t code;
};

class Service_not_available_exception : public Infrastructure_exception {
 public:
  Service_not_available_exception() : Infrastructure_exception("Service not available exception") {}
};

}  // namespace drim::com

namespace drim::com::cpp_binding {

// An application error the service answered with (return code 2).
class Application_error_exception : public std::exception {
 public:
  const char* what() const noexcept override = 0;
  virtual int error() const noexcept = 0;
  virtual void serialize(someip::serialization::Serializer& serializer) const = 0;
};

// "Exception: " followed by the what() text of the exception. An exception not
// derived from std::exception is rethrown to the caller.
inline std::string to_string(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    const char* text = exception.what();
    return std::string("Exception: ") + (text != nullptr ? text : "what() returned null ptr");
  }
}

}  // namespace drim::com::cpp_binding
