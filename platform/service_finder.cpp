#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "diag_platform/runtime_control.hpp"
#include "host_interface/host_runtime.hpp"
#include "runtime_parts.hpp"

namespace diag::platform::finder_detail {
class Scripted_finder;
}  // namespace diag::platform::finder_detail

namespace vesk::com::runtime {

// One search. The finder keeps only a weak reference to it, so the search is
// live exactly as long as somebody (the library) holds the handle; when the
// handle goes, the finder forgets the search and releases its callback copy.
class Service_finder::Subscription_handle {
 public:
  Subscription_handle(std::shared_ptr<diag::platform::finder_detail::Scripted_finder> finder,
                      std::uint64_t id)
      : finder_(std::move(finder)), id_(id) {}
  Subscription_handle(const Subscription_handle&) = delete;
  Subscription_handle& operator=(const Subscription_handle&) = delete;
  ~Subscription_handle();

 private:
  std::shared_ptr<diag::platform::finder_detail::Scripted_finder> finder_;
  std::uint64_t id_;
};

Service_finder::~Service_finder() = default;

}  // namespace vesk::com::runtime

namespace diag::platform::finder_detail {

using vesk::com::runtime::Service_finder;
using Callback = Service_finder::Callback;
using Handle_list = std::vector<vesk::com::runtime::Service_handle>;

// The host's finder: remembers every search and reports only what a test
// scripts. Callbacks are always called without the finder's lock held, since
// they queue work that may call back into the finder or release a search.
class Scripted_finder final : public Service_finder,
                              public std::enable_shared_from_this<Scripted_finder> {
 public:
  std::shared_ptr<Subscription_handle> find_service(
      Callback callback, std::string service,
      const vesk::com::runtime::Instance_id& instance) override {
    std::optional<Handle_list> report;
    std::shared_ptr<Subscription_handle> handle;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(Find_request{service, instance.id});
      if (throws_) {
        throw std::runtime_error("find_service failed");
      }
      handle = std::make_shared<Subscription_handle>(shared_from_this(), next_id_);
      searches_.push_back(Search{next_id_, handle, std::move(service), callback});
      ++next_id_;
      report.swap(next_find_report_);
    }
    if (report) {
      callback(std::move(*report));
    }
    return handle;
  }

  // What each callback answered, in the order they were called.
  std::vector<bool> report(const std::string& service, const Handle_list& handles) {
    std::vector<Callback> callbacks;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const auto& search : searches_) {
        if (search.service == service && !search.handle.expired()) {
          callbacks.push_back(search.callback);
        }
      }
    }
    std::vector<bool> answers;
    answers.reserve(callbacks.size());
    for (const auto& callback : callbacks) {
      answers.push_back(callback(handles));
    }
    return answers;
  }

  // Called by a subscription's destructor. The callback copy is destroyed
  // after the lock is released: it may hold the last reference to a strand,
  // whose destructor waits for the strand's tasks.
  void forget(std::uint64_t id) noexcept {
    Callback released;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto found = std::find_if(searches_.begin(), searches_.end(),
                                      [id](const Search& search) { return search.id == id; });
      if (found == searches_.end()) {
        return;
      }
      released = std::move(found->callback);
      searches_.erase(found);
    }
  }

  std::vector<Find_request> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  void report_during_next_find(Handle_list handles) {
    std::lock_guard<std::mutex> lock(mutex_);
    next_find_report_ = std::move(handles);
  }

  void set_throws(bool throws) {
    std::lock_guard<std::mutex> lock(mutex_);
    throws_ = throws;
  }

  std::size_t live_subscriptions() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(searches_.begin(), searches_.end(),
                      [](const Search& search) { return !search.handle.expired(); }));
  }

  void reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
    next_find_report_.reset();
    throws_ = false;
  }

 private:
  struct Search {
    std::uint64_t id;
    std::weak_ptr<Subscription_handle> handle;
    std::string service;
    Callback callback;
  };

  mutable std::mutex mutex_;
  std::vector<Search> searches_;
  std::vector<Find_request> requests_;
  std::optional<Handle_list> next_find_report_;
  bool throws_{false};
  std::uint64_t next_id_{0};
};

// Held by every subscription too, so the finder outlives the searches the
// library still holds at process exit.
const std::shared_ptr<Scripted_finder>& finder() {
  static const std::shared_ptr<Scripted_finder> instance = std::make_shared<Scripted_finder>();
  return instance;
}

}  // namespace diag::platform::finder_detail

namespace diag::platform {

using finder_detail::finder;

vesk::com::runtime::Service_handle make_service_handle(const std::string& service,
                                                       const std::string& instance) {
  return vesk::com::runtime::Service_handle{
      std::make_shared<vesk::com::runtime::Service_handle_impl>(
          vesk::com::runtime::Service_id{service}, vesk::com::runtime::Instance_id{instance})};
}

std::vector<Find_request> find_requests() { return finder()->requests(); }

std::size_t report_found(const std::string& service,
                         std::vector<vesk::com::runtime::Service_handle> handles) {
  return finder()->report(service, handles).size();
}

std::vector<bool> report_found_answers(const std::string& service,
                                       std::vector<vesk::com::runtime::Service_handle> handles) {
  return finder()->report(service, handles);
}

std::size_t report_found_from_thread(const std::string& service,
                                     std::vector<vesk::com::runtime::Service_handle> handles) {
  std::size_t reported = 0;
  std::exception_ptr failure;
  std::thread reporter([&] {
    try {
      reported = report_found(service, std::move(handles));
    } catch (...) {
      failure = std::current_exception();
    }
  });
  reporter.join();
  if (failure) {
    std::rethrow_exception(failure);
  }
  return reported;
}

void report_during_next_find(std::vector<vesk::com::runtime::Service_handle> handles) {
  finder()->report_during_next_find(std::move(handles));
}

void set_find_throws(bool throws) { finder()->set_throws(throws); }

std::size_t live_subscriptions() { return finder()->live_subscriptions(); }

namespace detail {

void reset_finder() { finder()->reset(); }

}  // namespace detail

}  // namespace diag::platform

namespace vesk::com::runtime {

Service_finder::Subscription_handle::~Subscription_handle() { finder_->forget(id_); }

}  // namespace vesk::com::runtime

namespace drim::com::runtime {

std::shared_ptr<vesk::com::runtime::Service_finder> Component_singleton::get_service_finder() {
  return diag::platform::finder_detail::finder();
}

}  // namespace drim::com::runtime
