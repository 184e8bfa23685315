/*
 * Drives every served extension at once from several threads and checks each result against the
 * platform answers scripted for it. Soak builds one Slot per Service from served_services. Each
 * Slot carries three mutexes that separate the operate, cancel and search-control paths, and only
 * a thread holding all three may destroy and rebuild it. Every thread counts codes, events and
 * faults into its own Tally, indexed by its watchdog slot, and the tallies are merged only after
 * all threads are joined. set_up runs before any thread starts, the chaos thread is joined after
 * the others, and tear_down then counts leftover ports, subscriptions and held calls for the test
 * to assert on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "host/hex.hpp"
#include "host_interface/ara_log.hpp"
#include "tests/support/catalogue_facts.hpp"
#include "tests/support/loaded_plugin.hpp"
#include "tests/support/owned_extension.hpp"
#include "tests/support/served_identifiers.hpp"
#include "tests/support/watchdog.hpp"

// Every served extension at once, loaded through dlopen as the host loads it,
// under host threads that read, start, stop, ask for results and cancel at
// random, a finder that reports services at random, a host thread that starts
// and stops searches and destroys and constructs extensions in between, and a
// chaos thread that keeps changing how the service answers. Every operation
// must return a code of its allowed set and leave the response record as the
// code says; at the end nothing may be left behind. Runs for DIAG_SOAK_SECONDS
// (default 3) with the seed DIAG_SOAK_SEED (default random, printed).
namespace soak {
namespace {

namespace platform = diag::platform;
namespace ext = drim::dm::foundation::extension;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using Code = drim::dm::types::UDSResponseCodeType;
using diag::test::Kind;
using diag::test::Operation_watchdog;
using Rng = std::mt19937_64;

// No single operation may take longer: a hang fails with every thread's stack.
constexpr std::chrono::seconds operation_limit{10};
// The codes the service's application errors carry here.
constexpr std::array<std::uint8_t, 4> application_codes{0x22, 0x31, 0x72, 0x7F};
// Raw code bytes that check compares against the numeric value of the returned Code.
constexpr std::uint8_t general_reject = 0x10;
constexpr std::uint8_t invalid_format = 0x13;
// Return code that scripted and held answers carry when they stand for an application error, with
// a payload drawn from application_codes.
constexpr std::uint8_t application_error = 2;

// Parses the variable as a base-10 unsigned number, so text with no leading digits gives 0 through
// strtoull.
std::uint64_t environment_number(const char* name, std::uint64_t otherwise) {
  // Read on the test's thread before any other thread starts.
  const char* text = std::getenv(name);  // NOLINT(concurrency-mt-unsafe)
  // An unset or empty variable falls back to the given default.
  if (text == nullptr || *text == '\0') {
    return otherwise;
  }
  return std::strtoull(text, nullptr, 10);
}

using diag::test::plugin;

// What the soak knows of one served identifier's service: the identifier with
// its good answer, and the methods the chaos thread scripts answers for.
struct Service : diag::test::Served_identifier {
  // Method numbers that the chaos thread picks from when it scripts an answer: four for the full
  // routine form, two for every other kind.
  std::vector<std::uint16_t> methods;
};

// Builds one Service per served identifier, in the order served_identifiers returns them.
std::vector<Service> served_services() {
  std::vector<Service> services;
  for (const auto& row : diag::test::served_identifiers()) {
    // Copies the row into the base part and leaves methods empty until the kind decides them.
    Service service{row, {}};
    service.methods = row.facts.kind == Kind::routine_full ? std::vector<std::uint16_t>{0, 1, 2, 3}
                                                           : std::vector<std::uint16_t>{0, 1};
    services.push_back(std::move(service));
  }
  return services;
}

// One served identifier's extension object, rebuilt now and then. As the host
// does, one operation and one cancel may run on it at a time, and one thread
// starts or stops its search; destroying and constructing it takes all three.
struct Slot {
  // Keeps a reference to the Service, so the Service must outlive the slot; Soak guarantees this
  // by building slots from its own const services_ vector.
  explicit Slot(const Service& of) : service(of) {}

  const Service& service;
  // Held by operate for the whole operation, so at most one read, start, stop or request_results
  // runs on a slot at a time.
  std::mutex operation;
  // Held by cancel, so a cancel may overlap an operation but never another cancel.
  std::mutex canceller;
  // Held by the lifecycle thread while it starts or stops the search; a rebuild also needs
  // operation and canceller.
  std::mutex control;
  // Set by operate while an operation runs, so busy_slot can aim cancels at slots with a call in
  // flight.
  std::atomic<bool> busy{false};
  // Set before the service is scripted to answer garbage with return code 0,
  // which may decode into some record other than the good one.
  std::atomic<bool> garbage_answered{false};
  // construct fills did when the facts report data(), otherwise rid; the code that uses them picks
  // whichever one is set.
  diag::test::Owned_did did;
  diag::test::Owned_rid rid;
  // Instance searched for; the lifecycle thread sometimes switches it to "2", while the finder
  // mostly reports "1", so searches and reports often do not match.
  std::string instance{"1"};

  // Replaces whichever owner the facts select; throws when the plugin gives no extension for the
  // identifier.
  void construct() {
    if (service.facts.data()) {
      did = diag::test::owned_did(plugin(), service.facts.id);
    } else {
      rid = diag::test::owned_rid(plugin(), service.facts.id);
    }
    if (!did && !rid) {
      throw std::logic_error("no extension for " + service.facts.interface_name());
    }
  }
  // Requires did or rid to be set; did wins when it is.
  ext::Extension& extension() const {
    return did ? static_cast<ext::Extension&>(*did) : static_cast<ext::Extension&>(*rid);
  }
  // Resets both owners; construct must follow before extension() is used again.
  void destroy() {
    did.reset();
    rid.reset();
  }
};

// What one thread counted; merged once the threads are joined.
struct Tally {
  // Counts each raw code value seen, keyed first by operation name.
  std::map<std::string, std::map<unsigned, std::uint64_t>> codes;  // per operation
  std::map<std::string, std::uint64_t> events;
  std::vector<std::string> faults;
  // Counts every fault, while faults keeps only the first 20 texts: 25 faults give a fault_count
  // of 25 and 20 stored texts.
  std::uint64_t fault_count{0};

  void fault(std::string text) {
    if (++fault_count <= 20) {
      faults.push_back(std::move(text));
    }
  }
  // Sums codes and events key by key; the text list stays capped at 20 across merges, while
  // fault_count adds up in full.
  void merge(const Tally& other) {
    for (const auto& [operation, seen] : other.codes) {
      for (const auto& [code, count] : seen) {
        codes[operation][code] += count;
      }
    }
    for (const auto& [event, count] : other.events) {
      events[event] += count;
    }
    for (const auto& text : other.faults) {
      if (faults.size() < 20) {
        faults.push_back(text);
      }
    }
    fault_count += other.fault_count;
  }
};

bool is_application_code(std::uint8_t code) {
  return std::find(std::begin(application_codes), std::end(application_codes), code) !=
         std::end(application_codes);
}

// from must not be empty, or the upper bound size() - 1 wraps around.
template <typename T>
const T& pick(Rng& rng, const std::vector<T>& from) {
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
}

bool chance(Rng& rng, double probability) { return std::bernoulli_distribution(probability)(rng); }

// Length is uniform over 0 to most inclusive, so most = 3 gives between 0 and 3 bytes; each byte
// is the low eight bits of one draw.
Bytes random_bytes(Rng& rng, std::size_t most) {
  Bytes bytes(std::uniform_int_distribution<std::size_t>(0, most)(rng));
  for (auto& byte : bytes) {
    byte = static_cast<std::uint8_t>(rng());
  }
  return bytes;
}

// Every byte is one of the four application codes, chosen at random.
Bytes application_payload(Rng& rng, std::size_t size) {
  Bytes payload(size);
  for (auto& byte : payload) {
    byte = application_codes[rng() % application_codes.size()];
  }
  return payload;
}

// Owns the services, the slots, the watchdog and the merged results of one run; run must be called
// once before the accessors mean anything.
class Soak {
 public:
  // Slots 0 to 3 are the host threads, so lifecycle is 4, finder 5, chaos 6 and main 7, giving
  // eight watchdog slots and eight tallies.
  static constexpr std::size_t host_threads = 4;
  // Watchdog slots: the host threads, then the lifecycle, finder, chaos and main threads.
  static constexpr std::size_t lifecycle_slot = host_threads;
  static constexpr std::size_t finder_slot = host_threads + 1;
  static constexpr std::size_t chaos_slot = host_threads + 2;
  static constexpr std::size_t main_slot = host_threads + 3;

  // services_ is declared before slots_ and initialised at its declaration, so it is already
  // filled when this body builds the slots.
  Soak(std::chrono::milliseconds duration, std::uint64_t seed)
      : duration_(duration), seed_(seed), watchdog_(main_slot + 1, operation_limit) {
    for (const auto& service : services_) {
      slots_.push_back(std::make_unique<Slot>(service));
    }
  }

  // Each thread writes only the tally with its own index, so no lock guards the tallies; the main
  // slot's tally stays empty.
  void run() {
    set_up();
    // One deadline shared by the host, lifecycle and finder threads; the chaos thread stops on
    // others_done instead.
    const Clock::time_point end = Clock::now() + duration_;
    std::vector<std::thread> threads;
    std::vector<Tally> tallies(main_slot + 1);
    threads.reserve(main_slot);
    for (std::size_t t = 0; t < host_threads; ++t) {
      threads.emplace_back([this, t, end, &tallies] { host_thread(t, end, tallies[t]); });
    }
    threads.emplace_back([this, end, &tallies] { lifecycle_thread(end, tallies[lifecycle_slot]); });
    threads.emplace_back([this, end, &tallies] { finder_thread(end, tallies[finder_slot]); });
    // The chaos thread goes on until the others have finished: it is the one
    // that answers or drops the calls held meanwhile.
    std::atomic<bool> others_done{false};
    std::thread chaos(
        [this, &others_done, &tallies] { chaos_thread(others_done, tallies[chaos_slot]); });
    for (auto& thread : threads) {
      thread.join();
    }
    // The release store pairs with the chaos thread's acquire load, so it sees the flag once every
    // other thread has been joined.
    others_done.store(true, std::memory_order_release);
    chaos.join();
    for (const auto& tally : tallies) {
      total_.merge(tally);
    }
    // Runs only after chaos has joined, so no answer mode or throw switch can change while
    // extensions are destroyed.
    tear_down();
    report();
  }

 private:
  // Gives each thread its own stream from the one seed: seed 5 and thread 2 give 5 * 1000003 + 2 =
  // 5000017.
  Rng rng_for(std::size_t thread) const { return Rng(seed_ * 1000003u + thread); }

  // Resets the platform, scripts each service's result method with its good answer, then
  // constructs every extension, starts its search and reports its instance "1" as found before any
  // thread runs.
  void set_up() {
    platform::Log_sink::set_observer(nullptr);
    platform::reset_runtime();
    platform::set_log_threshold(ara::log::LogLevel::kVerbose);
    platform::Log_sink::clear();
    // Two pool workers handle the found lists; finder_thread holds back while more than
    // most_queued_lists tasks are queued.
    platform::set_pool_mode(platform::Pool_mode::workers, 2);
    for (const auto& service : services_) {
      platform::set_service_answer(service.facts.interface_name(), Service::result_method,
                                   platform::Answer{0, service.good_answer});
    }
    for (auto& slot : slots_) {
      slot->construct();
      slot->extension().start_find_service(slot->instance);
      platform::report_found(
          slot->service.facts.interface_name(),
          {platform::make_service_handle(slot->service.facts.interface_name(), slot->instance)});
    }
  }

  // Stops everything, destroys every extension and resets the runtime: no
  // port and no subscription may be left.
  void tear_down() {
    // Switching to inline answers and dropping the held calls comes before any extension is
    // stopped or destroyed.
    Operation_watchdog::Watch watch(watchdog_, main_slot, "tear down");
    platform::set_answer_mode(platform::Answer_mode::inline_answer);
    platform::drop_held_calls();
    platform::wait_for_responder();
    for (auto& slot : slots_) {
      // extension() needs one owner set, so a slot with neither is only destroyed.
      if (slot->did || slot->rid) {
        slot->extension().stop_find_service();
      }
      slot->destroy();
    }
    platform::reset_runtime();
    platform::Log_sink::clear();
    // Read after reset_runtime; the test expects all three counts to be zero.
    left_ports_ = platform::live_ports();
    left_subscriptions_ = platform::live_subscriptions();
    left_held_ = platform::held_calls();
  }

  Slot& random_slot(Rng& rng) { return *pick(rng, slots_); }

  // A slot with an operation running, if one is found from a random place.
  Slot& busy_slot(Rng& rng) {
    const std::size_t first = std::uniform_int_distribution<std::size_t>(0, slots_.size() - 1)(rng);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      Slot& slot = *slots_[(first + i) % slots_.size()];
      if (slot.busy.load(std::memory_order_acquire)) {
        return slot;
      }
    }
    return *slots_[first];
  }

  // ---- Host request threads ------------------------------------------------

  void host_thread(std::size_t index, Clock::time_point end, Tally& tally) {
    // Loops until the shared deadline: a quarter of the steps cancel, the rest operate.
    Rng rng = rng_for(index);
    while (Clock::now() < end) {
      if (chance(rng, 0.25)) {
        cancel(index, busy_slot(rng), rng, tally);
      } else {
        operate(index, random_slot(rng), rng, tally);
      }
    }
  }

  // Half the calls get empty meta info, the rest a tester number from 0 to 99 and a fixed session
  // entry.
  static ext::Meta_info random_meta(Rng& rng) {
    if (chance(rng, 0.5)) {
      return {};
    }
    return {{"tester", std::to_string(rng() % 100)}, {"session", "extended"}};
  }

  // try_lock skips the cancel when another cancel holds the slot; holding canceller also keeps the
  // lifecycle thread from rebuilding the slot mid-call.
  void cancel(std::size_t index, Slot& slot, Rng& rng, Tally& tally) {
    std::unique_lock<std::mutex> lock(slot.canceller, std::try_to_lock);
    if (!lock.owns_lock()) {
      return;
    }
    const ext::Meta_info meta = random_meta(rng);
    bool sent = false;
    {
      Operation_watchdog::Watch watch(watchdog_, index, "cancel");
      sent = slot.did ? slot.did->cancel(meta) : slot.rid->cancel(meta);
    }
    // cancel's result decides which event counts the attempt.
    ++tally.events[sent ? "cancel sent" : "cancel without service"];
  }

  // Skips the slot when another operation holds it; a random prefix of 0 to 3 bytes lets check see
  // whether the call appended to the response or overwrote it.
  void operate(std::size_t index, Slot& slot, Rng& rng, Tally& tally) {
    std::unique_lock<std::mutex> lock(slot.operation, std::try_to_lock);
    if (!lock.owns_lock()) {
      return;
    }
    // busy stays set until the end of the function, before the lock is released on return.
    slot.busy.store(true, std::memory_order_release);
    const ext::Meta_info meta = random_meta(rng);
    const Bytes prefix = random_bytes(rng, 3);
    Bytes response = prefix;
    const Service& service = slot.service;
    if (service.facts.data()) {
      Code code{};
      {
        Operation_watchdog::Watch watch(watchdog_, index, "read");
        code = slot.did->read(meta, response);
      }
      check(slot, "read", code, prefix, response, true, false, tally);
    } else {
      // One time in five the request is cut to a shorter length: a 4-byte record becomes 0 to 3
      // bytes.
      Bytes record = service.sample.record;
      if (!record.empty() && chance(rng, 0.2)) {
        record.resize(rng() % record.size());
      }
      // Copy kept to detect any change the call makes to the record it is given.
      const Bytes request = record;
      const bool full = service.facts.kind == Kind::routine_full;
      // Picks start, stop or request_results with equal odds.
      const auto which = rng() % 3;
      const char* name = which == 0 ? "start" : which == 1 ? "stop" : "request_results";
      Code code{};
      {
        Operation_watchdog::Watch watch(watchdog_, index, name);
        code = which == 0   ? slot.rid->start(record, meta, response)
               : which == 1 ? slot.rid->stop(record, meta, response)
                            : slot.rid->request_results(record, meta, response);
      }
      if (record != request) {
        tally.fault(service.facts.interface_name() + " " + name + " changed the request record");
      }
      // A start shorter than the fixed length must be rejected with general reject or invalid
      // format.
      const bool short_start = which == 0 && request.size() < service.fixed_length;
      if (short_start && code != Code::kGeneralReject &&
          code != Code::kIncorrectMessageLengthOrInvalidFormat) {
        tally.fault(service.facts.interface_name() + " start with a short record gave code " +
                    std::to_string(static_cast<unsigned>(code)));
      }
      // Stop and request_results on this form must answer positive and leave the response exactly
      // as the prefix.
      if (!full && which != 0) {
        // The Start and Cancel form does not handle stop and request_results.
        ++tally.codes[std::string("unhandled ") + name][static_cast<unsigned>(code)];
        if (code != Code::kPositiveResponse || response != prefix) {
          tally.fault(service.facts.interface_name() + " unhandled " + name + " gave code " +
                      std::to_string(static_cast<unsigned>(code)));
        }
      } else {
        // The full form returns a record only from request_results; every other form returns one
        // only from start.
        const bool returns_record = full ? which == 2 : which == 0;
        check(slot, name, code, prefix, response, returns_record, short_start, tally);
      }
    }
    slot.busy.store(false, std::memory_order_release);
  }

  // The code is one of the allowed set, and the response record holds the
  // host's bytes, followed by the good record only after a positive response
  // of an operation that returns one (or by another record once the service
  // answered garbage).
  static void check(const Slot& slot, const std::string& operation, Code code, const Bytes& prefix,
                    const Bytes& response, bool returns_record, bool short_start, Tally& tally) {
    // Checks run on the raw byte, so the allowed set is kept as numbers, not enum values.
    const auto value = static_cast<std::uint8_t>(code);
    ++tally.codes[operation][value];
    const std::string who = slot.service.facts.interface_name() + " " + operation;
    // Invalid format is allowed only for a start with a short record; 0, general reject and the
    // application codes are allowed everywhere.
    const bool allowed = value == 0 || value == general_reject || is_application_code(value) ||
                         (short_start && value == invalid_format);
    if (!allowed) {
      tally.fault(who + " gave code " + std::to_string(value));
    }
    // A failing code, or an operation that returns no record, must leave the host's bytes
    // untouched.
    if (value != 0 || !returns_record) {
      if (response != prefix) {
        tally.fault(who + " changed the response record with code " + std::to_string(value));
      }
      return;
    }
    if (response == prefix) {
      return;  // cancelled, or a record without members
    }
    Bytes good = prefix;
    good.insert(good.end(), slot.service.good_record.begin(), slot.service.good_record.end());
    if (response == good) {
      ++tally.events["good record"];
      return;
    }
    // A different record passes only if the prefix is intact and this slot has been scripted
    // garbage at some point in the run.
    const bool kept_prefix = response.size() >= prefix.size() &&
                             std::equal(prefix.begin(), prefix.end(), response.begin());
    if (!kept_prefix || !slot.garbage_answered.load(std::memory_order_acquire)) {
      tally.fault(who + " appended " + diag::host::to_hex(response) + " after " +
                  diag::host::to_hex(prefix));
    }
  }

  // ---- Lifecycle host thread -------------------------------------------------

  void lifecycle_thread(Clock::time_point end, Tally& tally) {
    // Each step picks a random slot: 0 to 3 start a search, 4 to 6 stop it, 7 to 9 try a rebuild.
    Rng rng = rng_for(lifecycle_slot);
    while (Clock::now() < end) {
      Slot& slot = random_slot(rng);
      const auto action = rng() % 10;
      if (action < 4) {
        std::unique_lock<std::mutex> lock(slot.control, std::try_to_lock);
        if (lock.owns_lock()) {
          // Written under control, the same lock the search calls take, so the instance never
          // changes during a start on this slot.
          slot.instance = chance(rng, 0.8) ? "1" : "2";
          start_find_service(slot, rng, tally);
        }
      } else if (action < 7) {
        std::unique_lock<std::mutex> lock(slot.control, std::try_to_lock);
        if (lock.owns_lock()) {
          Operation_watchdog::Watch watch(watchdog_, lifecycle_slot, "stop_find_service");
          slot.extension().stop_find_service();
          ++tally.events["stop_find_service"];
        }
      } else {
        std::unique_lock<std::mutex> operation(slot.operation, std::defer_lock);
        std::unique_lock<std::mutex> canceller(slot.canceller, std::defer_lock);
        std::unique_lock<std::mutex> control(slot.control, std::defer_lock);
        // std::try_lock returns -1 only when all three locks were taken, and releases any it took
        // when one fails, so a busy slot is simply skipped.
        if (std::try_lock(operation, canceller, control) == -1) {
          Operation_watchdog::Watch watch(watchdog_, lifecycle_slot, "destroy and construct");
          // Half the rebuilds destroy the extension with its search still running.
          if (chance(rng, 0.5)) {
            slot.extension().stop_find_service();
          }
          slot.destroy();
          slot.construct();
          // One rebuilt extension in five is left with no search running.
          if (chance(rng, 0.8)) {
            start_find_service(slot, rng, tally);
          }
          ++tally.events["destroy and construct"];
        }
      }
      // Sleeps 0 to 1999 microseconds, so the host threads get time between lifecycle changes.
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
    }
  }

  // Now and then the host reports the service from inside find_service. Only
  // this thread starts searches, and the finder's script is left for the next
  // search when find_service throws: so it is set only while it does not.
  void start_find_service(Slot& slot, Rng& rng, Tally& tally) {
    // The lock stays held through the start call, so the chaos thread cannot switch find_throws_
    // between scripting the report and the search that consumes it.
    std::lock_guard<std::mutex> lock(find_script_mutex_);
    if (!find_throws_ && chance(rng, 0.2)) {
      const std::string& name = slot.service.facts.interface_name();
      platform::report_during_next_find({platform::make_service_handle(name, slot.instance)});
      ++tally.events["finder report during next find"];
    }
    Operation_watchdog::Watch watch(watchdog_, lifecycle_slot, "start_find_service");
    slot.extension().start_find_service(slot.instance);
    ++tally.events["start_find_service"];
  }

  // ---- Finder thread ---------------------------------------------------------

  // The pool keeps up with the finder: with a long queue of found lists, a
  // stop_find_service would wait for all of them before it returns.
  static constexpr std::size_t most_queued_lists = 16;

  // Sends found lists for random slots: half carry one handle, a fifth add an "other" instance, a
  // fifth send nothing, and a tenth send an empty list.
  void finder_thread(Clock::time_point end, Tally& tally) {
    Rng rng = rng_for(finder_slot);
    while (Clock::now() < end) {
      // Waits one millisecond whenever the pool is more than most_queued_lists tasks behind.
      if (platform::queued_pool_tasks() > most_queued_lists) {
        ++tally.events["finder waits for the pool"];
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      const Slot& slot = random_slot(rng);
      const std::string& name = slot.service.facts.interface_name();
      // Instance "1" nine times in ten, so reports mostly match the default search.
      const std::string instance = chance(rng, 0.9) ? "1" : "2";
      std::vector<vesk::com::runtime::Service_handle> handles;
      const auto list = rng() % 10;
      if (list < 5) {
        handles = {platform::make_service_handle(name, instance)};
      } else if (list < 7) {
        handles = {platform::make_service_handle(name, instance),
                   platform::make_service_handle(name, "other")};
      } else if (list < 9) {
        ++tally.events["finder silent"];
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1000));
        continue;
      }
      // Holds the number of found callbacks that report_found says it reached; these counts are
      // summed for the test's check.
      std::size_t reached = 0;
      {
        Operation_watchdog::Watch watch(watchdog_, finder_slot, "report_found");
        reached = platform::report_found(name, std::move(handles));
      }
      ++tally.events[list < 5   ? "finder one handle"
                     : list < 7 ? "finder two handles"
                                : "finder empty list"];
      tally.events["finder callbacks reached"] += reached;
    }
  }

  // ---- Chaos thread ----------------------------------------------------------

  platform::Answer scripted_answer(Slot& slot, Rng& rng, Tally& tally) {
    // Of 13 outcomes, five script the good answer, three an application error, and one each a cut
    // answer, garbage, a broken application error, a transport error and an unknown code.
    switch (rng() % 13) {
      case 11:
      case 12:
        ++tally.events["script good"];
        return {0, slot.service.good_answer};
      case 9:
      case 10:
        ++tally.events["script application error"];
        return {application_error, application_payload(rng, 3)};
      case 0:
      case 1:
      case 2:
        ++tally.events["script good"];
        return {0, slot.service.good_answer};
      case 3: {
        ++tally.events["script cut"];
        Bytes cut = slot.service.good_answer;
        if (!cut.empty()) {
          // Always shorter than the good answer: a 10-byte answer is cut to 0 to 9 bytes.
          cut.resize(rng() % cut.size());
        }
        return {0, cut};
      }
      case 4:
        ++tally.events["script garbage"];
        // Set before the answer is returned and installed, so check never sees the garbage with
        // the flag still clear.
        slot.garbage_answered.store(true, std::memory_order_release);
        return {0, random_bytes(rng, 40)};
      case 5:
        ++tally.events["script application error"];
        return {application_error, application_payload(rng, 3)};
      case 6:
        ++tally.events["script broken application error"];
        // Payload of 0 to 2 bytes, shorter than the three bytes the other application errors
        // carry.
        return {application_error, application_payload(rng, rng() % 3)};
      case 7: {
        ++tally.events["script transport error"];
        static const std::vector<std::uint8_t> transport{0x81, 0x82, 0x86};
        return {pick(rng, transport), {}};
      }
      default: {
        ++tally.events["script unavailable or unknown code"];
        static const std::vector<std::uint8_t> other{0xFF, 0x01, 0x05, 0x40, 0x8A};
        return {pick(rng, other), random_bytes(rng, 4)};
      }
    }
  }

  // One answer for every held call, of whichever service: none of them may
  // decode into a record.
  static platform::Answer held_answer(Rng& rng) {
    switch (rng() % 4) {
      case 0:
        return {application_error, application_payload(rng, 3)};
      case 1:
        return {0x81, {}};
      case 2:
        return {0xFF, {}};
      default:
        return {0, {}};
    }
  }

  // Each step changes one platform setting, then may release the held calls; it keeps going until
  // the other threads have finished.
  void chaos_thread(const std::atomic<bool>& others_done, Tally& tally) {
    Rng rng = rng_for(chaos_slot);
    bool call_throws = false;
    bool port_throws = false;
    bool overrun = false;
    bool second = false;
    bool unavailable = false;
    while (!others_done.load(std::memory_order_acquire)) {
      Operation_watchdog::Watch watch(watchdog_, chaos_slot, "chaos");
      switch (rng() % 12) {
        case 0: {
          // inline_answer and from_thread are listed twice, so each is picked twice as often as
          // never or drop_handler.
          static const std::vector<platform::Answer_mode> modes{
              platform::Answer_mode::inline_answer, platform::Answer_mode::inline_answer,
              platform::Answer_mode::from_thread,   platform::Answer_mode::from_thread,
              platform::Answer_mode::never,         platform::Answer_mode::drop_handler};
          platform::set_answer_mode(pick(rng, modes));
          ++tally.events["chaos answer mode"];
          break;
        }
        case 1:
          platform::set_answer_delay(std::chrono::microseconds(rng() % 3000));
          break;
        case 2:
        case 3:
        case 4: {
          Slot& slot = random_slot(rng);
          const std::uint16_t method = pick(rng, slot.service.methods);
          const platform::Answer answer = scripted_answer(slot, rng, tally);
          platform::set_service_answer(slot.service.facts.interface_name(), method, answer);
          break;
        }
        case 5:
          // Once on, the next visit always turns it off; while off, each visit turns it on with a
          // chance of 0.3.
          call_throws = !call_throws && chance(rng, 0.3);
          platform::set_call_throws(call_throws);
          tally.events["chaos call throws"] += call_throws ? 1 : 0;
          break;
        case 6:
          port_throws = !port_throws && chance(rng, 0.3);
          platform::set_port_construction_throws(port_throws);
          tally.events["chaos port construction throws"] += port_throws ? 1 : 0;
          break;
        case 7:
          unavailable = !unavailable && chance(rng, 0.3);
          // Passes 0 or 1 at random while unavailable, and 2 otherwise.
          platform::set_availability(unavailable ? static_cast<std::uint8_t>(rng() % 2) : 2);
          tally.events["chaos ports unavailable"] += unavailable ? 1 : 0;
          break;
        case 8:
          // Strictly alternates between forcing 600 and clearing the forced overrun.
          overrun = !overrun;
          platform::force_deadline_overrun(overrun ? std::optional<std::uint64_t>(600)
                                                   : std::nullopt);
          tally.events["chaos forced overrun"] += overrun ? 1 : 0;
          break;
        case 9: {
          // Same lock as start_find_service, so a search never starts while the find-throw switch
          // is changing.
          std::lock_guard<std::mutex> lock(find_script_mutex_);
          find_throws_ = !find_throws_ && chance(rng, 0.3);
          platform::set_find_throws(find_throws_);
          tally.events["chaos find throws"] += find_throws_ ? 1 : 0;
          break;
        }
        case 10:
          // While set, the platform has a second answer, drawn from held_answer, that it may use.
          second = !second && chance(rng, 0.2);
          platform::set_second_answer(second ? std::optional<platform::Answer>(held_answer(rng))
                                             : std::nullopt);
          tally.events["chaos second answer"] += second ? 1 : 0;
          break;
        default:
          if (chance(rng, 0.05)) {
            platform::Log_sink::clear();
          }
          break;
      }
      release_held_calls(rng, tally);
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500));
    }
    // Switches off the throwing settings and returns to inline answers before a last chance at
    // releasing held calls; tear_down drops whatever still remains.
    platform::set_call_throws(false);
    platform::set_port_construction_throws(false);
    {
      std::lock_guard<std::mutex> lock(find_script_mutex_);
      find_throws_ = false;
      platform::set_find_throws(false);
    }
    platform::set_answer_mode(platform::Answer_mode::inline_answer);
    release_held_calls(rng, tally);
  }

  // Held calls are answered later or dropped, so that no operation waits for
  // long; a handler must not throw into the host's thread.
  static void release_held_calls(Rng& rng, Tally& tally) {
    // Does nothing when nothing is held, and 70% of the time otherwise; held calls are answered
    // with one shared answer 70% of the time and dropped otherwise.
    if (platform::held_calls() == 0 || !chance(rng, 0.3)) {
      return;
    }
    try {
      if (chance(rng, 0.7)) {
        tally.events["held calls answered"] += platform::answer_held_calls(held_answer(rng));
      } else {
        tally.events["held calls dropped"] += platform::drop_held_calls();
      }
    } catch (const std::exception& error) {
      // Recorded as a fault, not rethrown, so one failing handler does not end the chaos thread.
      tally.fault(std::string("a response handler threw: ") + error.what());
    }
  }

  void report() const {
    // The seed is printed with the results, so a run can be repeated by setting DIAG_SOAK_SEED.
    std::printf("soak: %lld ms, seed %llu, %zu extensions, %zu host threads\n",
                static_cast<long long>(duration_.count()), static_cast<unsigned long long>(seed_),
                slots_.size(), host_threads);
    for (const auto& [operation, seen] : total_.codes) {
      std::uint64_t all = 0;
      std::string codes;
      for (const auto& [code, count] : seen) {
        all += count;
        // Longest entry is a space, "0x", two hex digits, a colon and at most 20 digits, which is
        // 26 characters and fits in 32.
        char text[32];
        std::snprintf(text, sizeof text, " 0x%02X:%llu", code,
                      static_cast<unsigned long long>(count));
        codes += text;
      }
      std::printf("soak: %-24s %8llu  codes%s\n", operation.c_str(),
                  static_cast<unsigned long long>(all), codes.c_str());
    }
    for (const auto& [event, count] : total_.events) {
      std::printf("soak: %-36s %8llu\n", event.c_str(), static_cast<unsigned long long>(count));
    }
    std::fflush(stdout);
  }

 public:
  // Valid only after run has returned.
  const Tally& total() const { return total_; }
  std::size_t left_ports() const { return left_ports_; }
  std::size_t left_subscriptions() const { return left_subscriptions_; }
  std::size_t left_held() const { return left_held_; }

 private:
  const std::chrono::milliseconds duration_;
  const std::uint64_t seed_;
  // Declared before slots_ and const, so it is filled first and never reallocates while the slots
  // hold references into it.
  const std::vector<Service> services_ = served_services();
  std::vector<std::unique_ptr<Slot>> slots_;
  Operation_watchdog watchdog_;
  Tally total_;
  std::mutex find_script_mutex_;
  // Read by the lifecycle thread and written by the chaos thread, in both cases only under
  // find_script_mutex_.
  bool find_throws_{false};  // guarded by find_script_mutex_
  std::size_t left_ports_{0};
  std::size_t left_subscriptions_{0};
  std::size_t left_held_{0};
};

// Sums every code counted for the operation; an operation never seen gives 0.
std::uint64_t total_of(const Tally& tally, const std::string& operation) {
  std::uint64_t all = 0;
  const auto found = tally.codes.find(operation);
  if (found != tally.codes.end()) {
    for (const auto& [code, count] : found->second) {
      all += count;
    }
  }
  return all;
}

TEST(Soak, EveryServedExtensionUnderRandomOperationsFinderReportsAndFaultsOfTheHost) {
  // Default 3 seconds gives 3000 ms; text that does not parse gives 0 ms.
  const std::chrono::milliseconds duration(1000 * environment_number("DIAG_SOAK_SECONDS", 3));
  // A fresh seed from random_device whenever DIAG_SOAK_SEED is unset or empty.
  const std::uint64_t seed = environment_number("DIAG_SOAK_SEED", std::random_device{}());
  // Calls plugin() once before the Soak and its slots exist.
  static_cast<void>(plugin());
  Soak soak(duration, seed);
  // Allows the run's length in whole seconds plus 60: a 3000 ms soak gets 63 seconds.
  diag::test::with_watchdog(
      "soak", [&] { soak.run(); },
      std::chrono::duration_cast<std::chrono::seconds>(duration) + std::chrono::seconds(60));

  const Tally& total = soak.total();
  // The seed goes with the failure so the run can be repeated.
  EXPECT_EQ(total.fault_count, 0u) << "seed " << seed;
  // Reports each stored fault text, at most 20, as its own failure.
  for (const auto& fault : total.faults) {
    ADD_FAILURE() << fault;
  }
  EXPECT_EQ(soak.left_ports(), 0u);
  EXPECT_EQ(soak.left_subscriptions(), 0u);
  EXPECT_EQ(soak.left_held(), 0u);
  // The soak did reach the paths it is for.
  EXPECT_GT(total_of(total, "read"), 0u);
  // Either of the routine operations counts toward this check.
  EXPECT_GT(total_of(total, "start") + total_of(total, "request_results"), 0u);
  // Events never counted read as 0.
  const auto event = [&](const char* name) {
    const auto found = total.events.find(name);
    return found == total.events.end() ? 0u : found->second;
  };
  EXPECT_GT(event("good record"), 0u);
  EXPECT_GT(event("cancel sent"), 0u);
  EXPECT_GT(event("destroy and construct"), 0u);
  EXPECT_GT(event("finder callbacks reached"), 0u);
}

}  // namespace
}  // namespace soak
