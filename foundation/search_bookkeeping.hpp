#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "binding/discovery/discovery.hpp"
#include "host_interface/runtime_types.hpp"

namespace drim::dm::foundation::extension {

// The part of every extension's find-service hand-over that does not depend on
// its service, compiled once: the handle of the running search, the numbering
// of searches that lets only the current search's handler replace the proxy,
// and starting and stopping searches. The service-specific part (building and
// keeping the proxy) is Extension_service_callback.
class Search_bookkeeping {
 public:
  using Handles = std::vector<vesk::com::runtime::Service_handle>;
  // Starts the host's search for one service (its Proxy_impl::start_find_service).
  using Starter = drim::com::cpp_binding::Find_service_handle (*)(
      drim::com::cpp_binding::proxy::Found_handler, const vesk::com::runtime::Instance_id&,
      drim::com::log::Generic_logger&);
  // Hands a found list of search number `search` to the extension `owner`.
  using On_found = void (*)(void* owner, std::uint64_t search, Handles handles) noexcept;

  Search_bookkeeping() = default;
  Search_bookkeeping(const Search_bookkeeping&) = delete;
  Search_bookkeeping& operator=(const Search_bookkeeping&) = delete;
  ~Search_bookkeeping() = default;

 protected:
  // Starts a new search for the instance; a previous search is stopped (its
  // handler finished and no further one queued) before its handle is released.
  // The new search is the current one from before the host starts it (the host
  // may report a list at once). Only a failed copy of the instance text leaves.
  void start_search(const std::string& instance, vesk::com::runtime::Service_id_literal service,
                    Starter starter, On_found on_found, void* owner);

  // Logs the stop and stops the running search's strand; the handle stays.
  void stop_search_logged(vesk::com::runtime::Service_id_literal service) noexcept;

  // Stops the running search's strand without logging (for destruction).
  void stop_search() noexcept;

  // Releases the search handle (its strand and subscription references).
  void release_search() noexcept { find_service_handle.reset(); }

  // Whether `search` is the current search; the caller holds proxy_mutex.
  bool is_current(std::uint64_t search) const noexcept { return search == current_search; }

  // Guards the proxy hand-over and the search numbers.
  std::mutex proxy_mutex;
  std::unique_ptr<drim::com::cpp_binding::Find_service_handle> find_service_handle;

 private:
  // The number of the search that was current and of the one just begun.
  struct Search_numbers {
    std::uint64_t going_on{0};
    std::uint64_t begun{0};
  };

  Search_numbers begin_search();
  void resume_search(const Search_numbers& numbers) noexcept;

  std::mutex search_mutex;
  // Guarded by proxy_mutex; changed only by start_search. Searches are
  // numbered from 1; 0 is the current search of an extension that has none.
  std::uint64_t searches_begun{0};
  std::uint64_t current_search{0};
};

}  // namespace drim::dm::foundation::extension
