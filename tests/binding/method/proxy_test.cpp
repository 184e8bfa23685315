/*
 * Checks the lifetime of a service proxy and its single host port. Building a Status_proxy from a
 * found handle creates one live port and logs one Service_proxy_constructed incident in the PORT
 * context. Destroying the proxy releases that port. A throwing port construction, or an unusable
 * handle, leaves no proxy, no port and no construction record. A generic helper then builds
 * proxies of three generated diagnostic services and destroys them after their port, or their
 * method members' implementations, were reset by hand, while the live port count stays at zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "call_fixture.hpp"
#include "services/d_1183/d_1183.hpp"
#include "services/d_b103/d_b103.hpp"
#include "services/r_0f03/r_0f03.hpp"

namespace {

using namespace call_test;
using ara::log::LogLevel;
using nlohmann::json;

class Proxy_construction : public Call_fixture {};

TEST_F(Proxy_construction, OwnsOnePortAndLogsItsConstructionThroughThePortLogger) {
  // The live-port counter in diag::platform is what shows that the proxy holds exactly one port.
  auto built = std::make_unique<Status_proxy>(found_handle());
  EXPECT_EQ(diag::platform::live_ports(), 1u);

  const auto records = logged();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].context, "PORT");
  EXPECT_EQ(records[0].level, LogLevel::kInfo);
  // The incident object sits under "1_incident", and its key prefixes fix the field order; both
  // trailing fields carry the text "1".
  const json expected = {{"1_incident",
                          {{"1_id", "Service_proxy_constructed"},
                           {"2_service_id", port_service_id()},
                           {"3_instance_id", port_instance_id()},
                           {"4_struct4bytes", "1"},
                           {"5_utf8simple", "1"}}}};
  EXPECT_EQ(records[0].message, expected) << records[0].message.dump();
  // The raw log text is checked too, so the two fields must appear side by side and in this order
  // in the serialised record, not only compare equal as JSON.
  EXPECT_NE(diag::platform::Log_sink::records()[0].text.find(
                R"("4_struct4bytes":"1","5_utf8simple":"1")"),
            std::string::npos);

  // Resetting the unique_ptr runs the proxy destructor, which must release the port.
  built.reset();
  EXPECT_EQ(diag::platform::live_ports(), 0u);
}

TEST_F(Proxy_construction, FailingPortLeavesNoProxyAndNoPort) {
  diag::platform::set_port_construction_throws(true);
  std::unique_ptr<Status_proxy> built;
  // The assignment never happens when make_unique throws, so built staying null shows that no
  // half-built proxy is handed out.
  EXPECT_THROW(built = std::make_unique<Status_proxy>(found_handle()), std::runtime_error);
  EXPECT_EQ(built, nullptr);
  EXPECT_EQ(diag::platform::live_ports(), 0u);
  // No construction incident may be logged for a proxy that was never completed.
  EXPECT_TRUE(logged_with_id("Service_proxy_constructed").empty());

  // A handle the host cannot build a port from fails the same way.
  diag::platform::set_port_construction_throws(false);
  // A default-constructed handle is used here; only std::exception is expected because the forced
  // throw is switched off.
  EXPECT_THROW(built = std::make_unique<Status_proxy>(vesk::com::runtime::Service_handle{}),
               std::exception);
  EXPECT_EQ(diag::platform::live_ports(), 0u);
  // Unlike the first case, the sink must be completely empty, not just free of the construction
  // incident.
  EXPECT_TRUE(diag::platform::Log_sink::records().empty());
}

namespace services = zel::services::diag;

// Builds P from a handle made of its service's interface_name and the shared instance_text, so
// each generated proxy gets a port of its own service.
template <typename P>
std::unique_ptr<P> proxy_of_its_service() {
  return std::make_unique<P>(
      diag::platform::make_service_handle(P::Service::interface_name, instance_text));
}

// A proxy whose port is gone, and proxy members whose implementation is gone,
// are destroyed without touching what is not there.
template <typename P, typename... Members>
void expect_destroyed_without_port_or_implementations(Members... members) {
  SCOPED_TRACE(P::Service::interface_name);
  auto without_port = proxy_of_its_service<P>();
  // Resetting the port by hand drops live_ports to zero before the destructor runs, so the
  // destructor then meets a null port.
  without_port->port.reset();
  EXPECT_EQ(diag::platform::live_ports(), 0u);
  without_port.reset();

  auto without_impls = proxy_of_its_service<P>();
  ((without_impls.get()->*members).impl.reset(), ...);
  without_impls.reset();
  // The port was left intact here, so zero live ports afterwards shows the proxy still released it
  // when its members' implementations were gone.
  EXPECT_EQ(diag::platform::live_ports(), 0u);
}

TEST_F(Proxy_construction, APortOrMethodImplementationAlreadyGoneIsNotReleasedAgain) {
  using Monitoring =
      services::d_1183::proxy::DataIdentifier_ZAZSomeipDataBusServiceNotAvailableProxy;
  using Counter =
      services::d_b103::proxy::DataIdentifier_SomeipCounterInvalidSomeipSubscriptionsProxy;
  using Counter_reset =
      services::r_0f03::proxy::RoutineService_SecResetCounterFirewallAndEthernetPortStatisticsProxy;
  // Each service is passed the method members it has: two for each data identifier and four for
  // the routine.
  expect_destroyed_without_port_or_implementations<Monitoring>(&Monitoring::Cancel,
                                                               &Monitoring::Read);
  expect_destroyed_without_port_or_implementations<Counter>(&Counter::Cancel, &Counter::Read);
  expect_destroyed_without_port_or_implementations<Counter_reset>(
      &Counter_reset::Cancel, &Counter_reset::RequestResults, &Counter_reset::Start,
      &Counter_reset::Stop);
}

}  // namespace
