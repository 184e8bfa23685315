/*
 * Starts, replaces and stops an extension's find-service search and numbers each search so that a
 * late found list can be told apart from the current one. start_search advances the current number
 * under proxy_mutex before the host starts the search, installs a heap copy of the new handle
 * under search_mutex, and only then stops the previous search's strand, outside both locks. If any
 * step throws, it stops the new strand and hands the current number back, then returns without
 * rethrowing. The two stop functions copy what they need under search_mutex and stop the strand
 * after releasing it.
 */
#include "foundation/search_bookkeeping.hpp"

#include <optional>
#include <utility>

#include "binding/log/incidents.hpp"
#include "binding/log/log_trace.hpp"

namespace drim::dm::foundation::extension {

namespace {

namespace binding = drim::com::cpp_binding;

// Used only on cleanup paths: any exception from stopping is dropped, so the noexcept callers and
// the catch block cannot throw again.
void stop_quietly(drim::com::Strand& strand) noexcept {
  try {
    strand.stop_and_wait();
  } catch (...) {
  }
}

}  // namespace

void Search_bookkeeping::start_search(const std::string& instance,
                                      vesk::com::runtime::Service_id_literal service,
                                      Starter starter, On_found on_found, void* owner) {
  const vesk::com::runtime::Instance_id instance_id{instance};
  std::optional<binding::Find_service_handle> started;
  Search_numbers numbers;
  bool installed = false;
  try {
    numbers = begin_search();
    // The handler carries its own search number by value, so the owner can compare it with
    // is_current; if searches_begun was 3, this search is 4, and a list still arriving from search
    // 3 carries 3.
    binding::proxy::Found_handler handler = [owner, on_found,
                                             search = numbers.begun](Handles handles) {
      on_found(owner, search, std::move(handles));
    };
    started = starter(std::move(handler), instance_id, ara::com::logger());
    const std::uint32_t search_id = started->id;
    drim::com::log::trace_when_enabled<ara::com::log::incidents::Find_service_start>(
        *ara::com::logger().target, [&](const auto& trace) {
          trace({service, instance_id}, std::to_string(search_id));
        });
    // The installed handle is a copy, so started stays valid for the catch block until the copy is
    // in place.
    auto copy = std::make_unique<binding::Find_service_handle>(*started);
    std::unique_ptr<binding::Find_service_handle> previous;
    {
      std::lock_guard<std::mutex> lock(search_mutex);
      // The previous search is only taken out here; it is stopped after the lock is released, so
      // search_mutex is not held while a handler of it finishes.
      previous = std::exchange(find_service_handle, std::move(copy));
    }
    installed = true;
    // From here on the new search belongs to find_service_handle, and the catch block must not
    // stop its strand.
    started.reset();
    if (previous) {
      previous->strand->stop_and_wait();
    }
  } catch (...) {
    // The host accepted a search that is now dropped: stop its strand first,
    // so that no handler of it can run on this extension later.
    if (started) {
      stop_quietly(*started->strand);
    }
    // The search that goes on is the current one again.
    if (!installed) {
      // Numbers are handed back only when nothing was installed; an installed search stays current
      // even if stopping the previous one threw.
      resume_search(numbers);
    }
  }
}

void Search_bookkeeping::stop_search_logged(
    vesk::com::runtime::Service_id_literal service) noexcept {
  try {
    std::optional<binding::Find_service_handle> current;
    {
      std::lock_guard<std::mutex> lock(search_mutex);
      if (!find_service_handle) {
        return;
      }
      // The handle is copied so the strand is stopped outside the lock; find_service_handle itself
      // stays until release_search.
      current = *find_service_handle;
    }
    const std::uint32_t search_id = current->id;
    drim::com::log::trace_when_enabled<ara::com::log::incidents::Find_service_stop>(
        *ara::com::logger().target,
        [&](const auto& trace) { trace({service}, std::to_string(search_id)); });
    current->strand->stop_and_wait();
  } catch (...) {
  }
}

void Search_bookkeeping::stop_search() noexcept {
  // The shared strand reference keeps the strand alive while it is stopped, even if release_search
  // resets the handle meanwhile.
  std::shared_ptr<drim::com::Strand> strand;
  {
    std::lock_guard<std::mutex> lock(search_mutex);
    if (find_service_handle) {
      strand = find_service_handle->strand;
    }
  }
  if (strand) {
    stop_quietly(*strand);
  }
}

Search_bookkeeping::Search_numbers Search_bookkeeping::begin_search() {
  std::lock_guard<std::mutex> lock(proxy_mutex);
  // On the first search, going_on is 0 and begun is 1, and current_search becomes 1.
  Search_numbers numbers{current_search, ++searches_begun};
  current_search = numbers.begun;
  return numbers;
}

void Search_bookkeeping::resume_search(const Search_numbers& numbers) noexcept {
  try {
    std::lock_guard<std::mutex> lock(proxy_mutex);
    // The number is handed back only if no later begin_search has taken over; otherwise the later
    // search stays current.
    if (current_search == numbers.begun) {
      current_search = numbers.going_on;
    }
  } catch (...) {
  }
}

}  // namespace drim::dm::foundation::extension
