#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "call_fixture.hpp"

namespace {

using namespace call_test;
using ara::log::LogLevel;
using nlohmann::json;

class Proxy_construction : public Call_fixture {};

TEST_F(Proxy_construction, OwnsOnePortAndLogsItsConstructionThroughThePortLogger) {
  auto built = std::make_unique<Status_proxy>(found_handle());
  EXPECT_EQ(diag::platform::live_ports(), 1u);

  const auto records = logged();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].context, "PORT");
  EXPECT_EQ(records[0].level, LogLevel::kInfo);
  const json expected = {{"1_incident",
                          {{"1_id", "Service_proxy_constructed"},
                           {"2_service_id", port_service_id()},
                           {"3_instance_id", port_instance_id()},
                           {"4_struct4bytes", "1"},
                           {"5_utf8simple", "1"}}}};
  EXPECT_EQ(records[0].message, expected) << records[0].message.dump();
  EXPECT_NE(diag::platform::Log_sink::records()[0].text.find(
                R"("4_struct4bytes":"1","5_utf8simple":"1")"),
            std::string::npos);

  built.reset();
  EXPECT_EQ(diag::platform::live_ports(), 0u);
}

TEST_F(Proxy_construction, FailingPortLeavesNoProxyAndNoPort) {
  diag::platform::set_port_construction_throws(true);
  std::unique_ptr<Status_proxy> built;
  EXPECT_THROW(built = std::make_unique<Status_proxy>(found_handle()), std::runtime_error);
  EXPECT_EQ(built, nullptr);
  EXPECT_EQ(diag::platform::live_ports(), 0u);
  EXPECT_TRUE(logged_with_id("Service_proxy_constructed").empty());

  // A handle the host cannot build a port from fails the same way.
  diag::platform::set_port_construction_throws(false);
  EXPECT_THROW(built = std::make_unique<Status_proxy>(vesk::com::runtime::Service_handle{}),
               std::exception);
  EXPECT_EQ(diag::platform::live_ports(), 0u);
  EXPECT_TRUE(diag::platform::Log_sink::records().empty());
}

}  // namespace
