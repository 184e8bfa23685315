/*
 * Defines the abstract extension the host drives: a non-copyable base with a virtual destructor
 * and the two search operations every extension must implement, plus a data-identifier and a
 * routine-control interface. Their request operations default to a positive response that leaves
 * the records untouched, and cancel defaults to false, so a derived class overrides only the
 * operations it serves.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host_interface/uds_response_code.hpp"

// The interfaces the diagnostic manager calls on every extension object. The
// order of the virtual operations is part of the contract with the host.
namespace drim::dm::foundation::extension {

using Meta_info = std::map<std::string, std::string>;
using Record = std::vector<std::uint8_t>;

class Extension {
 public:
  Extension() = default;
  Extension(const Extension&) = delete;
  Extension& operator=(const Extension&) = delete;
  // Virtual so that destroy_extension_did and destroy_extension_rid can delete a derived object
  // through this base.
  virtual ~Extension() = default;

  virtual void start_find_service(const std::string& instance) = 0;
  virtual void stop_find_service() = 0;
};

class Extension_data_identifier : public Extension {
 public:
  virtual types::UDSResponseCodeType read(const Meta_info& meta_info, Record& response) {
    return unhandled(meta_info, response);
  }
  virtual types::UDSResponseCodeType write(const Meta_info& meta_info, Record& record) {
    return unhandled(meta_info, record);
  }
  // The default cancels nothing and returns false.
  virtual bool cancel(const Meta_info& /*meta_info*/) { return false; }

 private:
  // Shared by read and write: it ignores both arguments and reports success.
  static types::UDSResponseCodeType unhandled(const Meta_info&, Record&) {
    return types::UDSResponseCodeType::kPositiveResponse;
  }
};

class Extension_routine_control : public Extension {
 public:
  virtual types::UDSResponseCodeType start(Record& request, const Meta_info& meta_info,
                                           Record& response) {
    return unhandled(request, meta_info, response);
  }
  virtual types::UDSResponseCodeType stop(Record& request, const Meta_info& meta_info,
                                          Record& response) {
    return unhandled(request, meta_info, response);
  }
  virtual types::UDSResponseCodeType request_results(Record& request, const Meta_info& meta_info,
                                                     Record& response) {
    return unhandled(request, meta_info, response);
  }
  virtual bool cancel(const Meta_info& /*meta_info*/) { return false; }

 private:
  // Same as the data-identifier default, with the routine operations' argument order.
  static types::UDSResponseCodeType unhandled(Record&, const Meta_info&, Record&) {
    return types::UDSResponseCodeType::kPositiveResponse;
  }
};

}  // namespace drim::dm::foundation::extension
