/*
 * Checks the plug-in's two identifier tables and its two factories against the tables written out
 * here and against the catalogue macros. Each Tables test has its own Loaded_plugin from the
 * fixture and calls the entry points through it; the Catalogue test needs no plug-in. The expected
 * tables fix the order and the service name of each identifier. The catalogue rows built from
 * DIAG_CATALOGUE add the class name and whether DIAG_SERVED_CATALOGUE lists the identifier. The
 * factory sweep joins the two by constructing every 16-bit value and comparing the dynamic type
 * name of what comes back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "diag_platform/log_sink.hpp"
#include "diag_platform/runtime_control.hpp"
#include "entry/catalogue.hpp"
#include "entry/catalogue_select.hpp"
#include "entry/served_catalogue.hpp"
#include "host/type_name.hpp"
#include "tests/support/loaded_plugin.hpp"

namespace {

// One row of an expected host table: the identifier, and the service part of the extension class
// name that AgreesWithTheHostTables builds from it.
struct Table_row {
  std::uint16_t id;
  // Only the service suffix is stored; the namespace part is derived from the kind and the
  // identifier by namespace_of.
  const char* service;
};

// The host's tables as the diagnostic manager expects them, in stored order.
const std::vector<Table_row> expected_did_table = {
    {0x0401, "DataIdentifier_NumberOfECUResets"},
    {0x17F0, "DataIdentifier_EMMCStatisticsAdaptive"},
    {0x17F2, "DataIdentifier_EMMCBudgetExceedance"},
    {0x0102, "DataIdentifier_BasicSettingsStatus"},
    {0x0261, "DataIdentifier_OBDDrivingCycleSetOnce"},
    {0x019C, "DataIdentifier_StatusProductionmode"},
    {0xB03B, "DataIdentifier_NetworkAddress"},
    {0xB10A, "DataIdentifier_SomeipCounterInvalidSomeipMessagesProtocolVersion"},
    {0xB109, "DataIdentifier_SomeipCounterInvalidSomeipMessagesInterfaceVersion"},
    {0xB108, "DataIdentifier_SomeipCounterInvalidSomeipMessagesServiceId"},
    {0xB107, "DataIdentifier_SomeipCounterInvalidSomeipMessagesMethodId"},
    {0xB105, "DataIdentifier_SomeipCounterInvalidSomeipMessages"},
    {0xB104, "DataIdentifier_SomeipCounterInvalidSomeipSdMessages"},
    {0xB103, "DataIdentifier_SomeipCounterInvalidSomeipSubscriptions"},
    {0xB03F, "DataIdentifier_TransportLayerSecurityCertificateVerificationFailed"},
    {0x1110, "DataIdentifier_TransportLayerSecurityExtensionForbidden"},
    {0xB006, "DataIdentifier_SecFilteredPacketsAboveLayer3"},
    {0xB005, "DataIdentifier_SecRxBytesEthernetPort"},
    {0xB004, "DataIdentifier_SecTxBytesEthernetPort"},
    {0xB003, "DataIdentifier_SecRxFramesEthernetPort"},
    {0xB002, "DataIdentifier_SecTxFramesEthernetPort"},
    {0xB001, "DataIdentifier_SecDroppedFramesEthernetPort"},
    {0x1183, "DataIdentifier_ZAZSomeipDataBusServiceNotAvailable"},
    {0x1184, "DataIdentifier_ZAZSomeipDataBusServiceErrorValueReceived"},
    {0x1185, "DataIdentifier_ZAZSomeipDataBusServiceImplausible"},
    {0x493E, "DataIdentifier_IntrusionDetectionSystemWhitelistEvent"},
    {0x493F, "DataIdentifier_IntrusionDetectionSystemTimingBlacklistEvent"},
    {0x2D92, "DataIdentifier_IntrusionDetectionSystemTimingAbnormalEvent"},
    {0x2D93, "DataIdentifier_IntrusionDetectionSystemStatisticsAbnormalEvent"},
    {0x4940, "DataIdentifier_IntrusionDetectionSystemTimingStatusInactivitySensor"},
    {0x4941, "DataIdentifier_IntrusionDetectionSystemTimingEthernetAnomalies"},
    {0x4942, "DataIdentifier_IntrusionDetectionSystemTimingKOBA1Anomalies"},
    {0x15E0, "DataIdentifier_IntrusionDetectionSystemDisableTime"},
    {0x4943, "DataIdentifier_IntrusionDetectionSystemNumberOfAlerts"},
    {0x4944, "DataIdentifier_IntrusionDetectionSystemGetLog"},
    {0x1176, "DataIdentifier_IDSSomeipDataBusServiceNotAvailable"},
    {0x1177, "DataIdentifier_IDSSomeipDataBusServiceErrorValueReceived"},
    {0x1178, "DataIdentifier_IDSSomeipDataBusServiceImplausible"},
    {0x1179, "DataIdentifier_IDSNaloHttpDataBusServiceNotAvailable"},
    {0x117A, "DataIdentifier_IDSNaloHttpDataBusServiceImplausible"},
    {0x117B, "DataIdentifier_IDSNaloHttpDataBusServiceServiceInccorectMissingEncoding"},
    {0x49BE, "DataIdentifier_StorageActiveDriverWarnings"},
    {0x49BF, "DataIdentifier_StorageFilteredDriverWarnings"},
    {0x49C0, "DataIdentifier_StorageDriverWarningsHistory"},
    {0x0809, "DataIdentifier_PncCauseFailureInstallationRootCertificateContainer"},
    {0x080A,
     "DataIdentifier_PncCauseFailureCommunicationErrorReportingUnvalidatableRootCertificates"},
    {0x080B, "DataIdentifier_PncCauseFailureInstallationVehicleCertificate"},
    {0x080C, "DataIdentifier_PncCauseFailureCommunicationErrorInstallationVehicleCertificate"},
    {0x080D, "DataIdentifier_PncCauseFailureCommunicationErrorRevocationVehicleCertificate"},
    {0x0808, "DataIdentifier_PncCauseFailureInstallationContract"},
    {0x0807, "DataIdentifier_PncCauseFailureCommunicationErrorRevocationContract"},
    {0x15F0, "DataIdentifier_PncCauseFailureCommunicationErrorDiagnosticPush"},
    {0x0806, "DataIdentifier_PncCauseFailureInstallationRootCertificateContainerLifetime"},
    {0x0805,
     "DataIdentifier_"
     "PncCauseFailureCommunicationErrorReportingUnvalidatableRootCertificatesLifetime"},
    {0x0804, "DataIdentifier_PncCauseFailureInstallationVehicleCertificateLifetime"},
    {0x0803,
     "DataIdentifier_PncCauseFailureCommunicationErrorInstallationVehicleCertificateLifetime"},
    {0x0802,
     "DataIdentifier_PncCauseFailureCommunicationErrorRevocationVehicleCertificateLifetime"},
    {0x080E, "DataIdentifier_PncCauseFailureInstallationContractLifetime"},
    {0x0801, "DataIdentifier_PncCauseFailureCommunicationErrorRevocationContractLifetime"},
    {0x15F1, "DataIdentifier_PncCauseFailureCommunicationErrorDiagnosticPushLifetime"},
    {0x1180, "DataIdentifier_PnCNaloHttpDataBusServiceNotAvailable"},
    {0x1181, "DataIdentifier_PnCNaloHttpDataBusServiceImplausible"},
    {0x1182, "DataIdentifier_PnCNaloHttpDataBusServiceServiceInccorectMissingEncoding"},
    {0x14A0, "DataIdentifier_PositioningStatusInputs"},
    {0x14A1, "DataIdentifier_PositioningStatusOutputs"},
    {0x14A2, "DataIdentifier_PositioningMMPos"},
    {0x14A3, "DataIdentifier_PositioningStatusSystem"},
    {0x1190, "DataIdentifier_GELSomeipDataBusServiceNotAvailable"},
    {0x1191, "DataIdentifier_GELSomeipDataBusServiceErrorValueReceived"},
    {0x1192, "DataIdentifier_GELSomeipDataBusServiceImplausible"},
    {0x0447, "DataIdentifier_Timezone"},
    {0x1186, "DataIdentifier_RUVASomeipDataBusServiceNotAvailable"},
    {0x1187, "DataIdentifier_RUVASomeipDataBusServiceErrorValueReceived"},
    {0x1188, "DataIdentifier_RUVASomeipDataBusServiceImplausible"},
    {0x0411, "DataIdentifier_DataBlockDescription"},
    {0xF15B, "DataIdentifier_FingerprintAndProgrammingDateOfLogicalSoftwareBlocks"},
    {0x01AF, "DataIdentifier_SoftwareCompositionListIdentification"},
    {0x0441, "DataIdentifier_SoftwareCompositionListNr"},
    {0x01A7, "DataIdentifier_SoftwareVendor"},
    {0xF195, "DataIdentifier_SystemSupplierECUSoftwareVersionNumber"},
    {0x0407, "DataIdentifier_ZelLogicalSoftwareBlockCounterOfProgrammingAttempts"},
    {0x040F, "DataIdentifier_ZelLogicalSoftwareBlockLockValue"},
    {0xF1AB, "DataIdentifier_ZelLogicalSoftwareBlockVersion"},
    {0x0189, "DataIdentifier_ZelLogicalBlockDowngradeProtectionVersions"},
    {0xF186, "DataIdentifier_ActiveDiagnosticSession"},
    {0xF19E, "DataIdentifier_ASAMODXFileIdentifier"},
    {0xF1A2, "DataIdentifier_ASAMODXFileVersion"},
    {0xF1AF, "DataIdentifier_AUTOSARStandardApplicationSoftwareIdentification"},
    {0xF1DF, "DataIdentifier_ECUProgrammingInformation"},
    {0xF1D5, "DataIdentifier_KWTProjectData"},
    {0x0448, "DataIdentifier_ProgrammingPreconditions"},
    {0xF1B6, "DataIdentifier_SystemIdentification"},
    {0xF1B4, "DataIdentifier_TechnicalSpecificationsVersion"},
    {0x0174, "DataIdentifier_UnlockStatusOfProtectionOfVehicleDiagnosis"},
    {0xF190, "DataIdentifier_VehicleIdentificationNumber"},
    {0xF189, "DataIdentifier_ZelApplicationSoftwareVersionNumber"},
    {0xF17C, "DataIdentifier_ZelQuorlIdentificationString"},
    {0xF187, "DataIdentifier_ZelSparePartNumber"},
    {0xF197, "DataIdentifier_ZelSystemNameOrEngineType"},
    {0xF1AA, "DataIdentifier_ZelWorkshopSystemName"},
    {0xF1B1, "DataIdentifier_ZelApplicationDataSetIdentification"},
    {0xF1B3, "DataIdentifier_ZelDataSetName"},
};

// Routine control table, in stored order; HandOutTheStoredOrderWithTheirCounts and
// AgreesWithTheHostTables compare against it position by position, so reordering a row here breaks
// both tests.
const std::vector<Table_row> expected_rid_table = {
    {0x0366, "RoutineService_ResetOfAllAdaptions"},
    {0x03E7, "RoutineService_ResetToFactorySetting"},
    {0x0203, "RoutineService_CheckProgrammingPreconditions"},
    {0xFF00, "RoutineService_EraseMemory"},
    {0x0202, "RoutineService_CheckMemory"},
    {0xFF01, "RoutineService_CheckProgrammingDependencies"},
    {0x0544, "RoutineService_VerifyPartialSoftwareChecksum"},
    {0x065E, "RoutineService_ClearDowngradeProtectionData"},
    {0xC010, "RoutineService_StartUpdate"},
    {0xC00E, "RoutineService_CheckUpdate"},
    {0xC004, "RoutineService_UnlockProtectionOfVehicleDiagnosis"},
    {0xC005, "RoutineService_LockProtectionOfVehicleDiagnosis"},
    {0xC007, "RoutineService_ResetProtectionOfVehicleDiagnosis"},
    {0xC008, "RoutineService_RequestDataOfProtectionOfVehicleDiagnosis"},
    {0xC009, "RoutineService_RequestLoggingDataOfProtectionOfVehicleDiagnosis"},
    {0xB11E, "RoutineService_ResetCounterInvalidSomeipMessagesProtocolVersion"},
    {0xB11D, "RoutineService_ResetCounterInvalidSomeipMessagesInterfaceVersion"},
    {0xB11C, "RoutineService_ResetCounterInvalidSomeipMessagesServiceId"},
    {0xB11B, "RoutineService_ResetCounterInvalidSomeipMessagesMethodId"},
    {0xB11A, "RoutineService_ResetCounterInvalidSomeipMessages"},
    {0xB119, "RoutineService_ResetCounterInvalidSomeipSdMessages"},
    {0xB118, "RoutineService_ResetCounterInvalidSomeipSdSubscriptions"},
    {0x0F03, "RoutineService_SecResetCounterFirewallAndEthernetPortStatistics"},
    {0x0318, "RoutineService_DriverNotificationHandlerWarnIDTrigger"},
    {0x0301, "RoutineService_HvlmResetChargingProfiles"},
    {0x0300, "RoutineService_HvlmResetChargingStatistics"},
};

// One entry of the catalogue macro expanded for testing: its kind, identifier, fully qualified
// extension class name and whether the served list holds the same kind and identifier.
struct Catalogue_row {
  // True for a data identifier row and false for a routine row, so catalogue_rows(true) lines up
  // with expected_did_table.
  bool data;
  std::uint16_t id;
  std::string extension_class;
  // Only served rows are expected to produce an object in the factory sweep; a catalogued row that
  // is not served must yield null.
  bool served;
};

// Expands each served-catalogue entry to a (kind flag, identifier) pair; ns and service are
// ignored here.
#define DIAG_SERVED_ID(kind, id, ns, service) \
  {DIAG_IF_DID_##kind(true) DIAG_IF_RID_##kind(false), id},
// Built before catalogue, which reads it during its own initialisation; both are in this one file,
// so declaration order fixes that order.
const std::set<std::pair<bool, std::uint16_t>> served_ids = {DIAG_SERVED_CATALOGUE(DIAG_SERVED_ID)};
#undef DIAG_SERVED_ID

// Expands each catalogue entry to a Catalogue_row, stringizing ns and service into the class name
// and looking up the served flag by the same (kind, identifier) pair.
#define DIAG_TEST_ROW(kind, id, ns, service)               \
  {DIAG_IF_DID_##kind(true) DIAG_IF_RID_##kind(false), id, \
   "zel::services::diag::" #ns "::" #service "_extension", \
   served_ids.count({DIAG_IF_DID_##kind(true) DIAG_IF_RID_##kind(false), id}) > 0},
const std::vector<Catalogue_row> catalogue = {DIAG_CATALOGUE(DIAG_TEST_ROW)};
#undef DIAG_TEST_ROW

// Returns the catalogue rows of one kind in catalogue order; that order must match the host table
// order for AgreesWithTheHostTables to pass.
std::vector<Catalogue_row> catalogue_rows(bool data) {
  std::vector<Catalogue_row> rows;
  std::copy_if(catalogue.begin(), catalogue.end(), std::back_inserter(rows),
               [data](const Catalogue_row& row) { return row.data == data; });
  return rows;
}

// Builds the namespace name for an identifier: for example data true and 0xB03B give "d_b03b", in
// lowercase hex padded to four digits.
std::string namespace_of(bool data, std::uint16_t id) {
  // Eight bytes are enough: one letter, an underscore, four hex digits and the terminator take
  // seven.
  char text[8];
  std::snprintf(text, sizeof text, "%s_%04x", data ? "d" : "r", id);
  return text;
}

// Each test made from this fixture holds its own Loaded_plugin for its whole run.
class Tables : public ::testing::Test {
 protected:
  diag::test::Loaded_plugin plugin;
};

TEST_F(Tables, HandOutTheStoredOrderWithTheirCounts) {
  for (const bool data : {true, false}) {
    SCOPED_TRACE(data ? "data identifiers" : "routines");
    const auto& expected = data ? expected_did_table : expected_rid_table;
    std::uint16_t count = 0;
    const std::uint16_t* table = data ? plugin.get_did_info(&count) : plugin.get_rid_info(&count);
    // Stops this kind before the loop if the count differs, so table[i] is never read past what
    // the plug-in handed out.
    ASSERT_EQ(count, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // The position is reported from one, matching the row number in the expected table.
      EXPECT_EQ(table[i], expected[i].id) << "position " << i + 1;
    }
  }
}

TEST_F(Tables, HaveNoDuplicateAndNoIdentifierInBoth) {
  std::uint16_t did_count = 0;
  std::uint16_t rid_count = 0;
  const std::uint16_t* dids = plugin.get_did_info(&did_count);
  const std::uint16_t* rids = plugin.get_rid_info(&rid_count);
  // A set keeps one copy of each value, so its size equals the count only when the table has no
  // duplicate.
  const std::set<std::uint16_t> did_set(dids, dids + did_count);
  const std::set<std::uint16_t> rid_set(rids, rids + rid_count);
  EXPECT_EQ(did_set.size(), did_count);
  EXPECT_EQ(rid_set.size(), rid_count);
  for (const auto id : did_set) {
    // No data identifier may also appear among the routines; the hex output names the identifier
    // that clashes.
    EXPECT_EQ(rid_set.count(id), 0U) << std::hex << id;
  }
}

// A null count pointer still gets the same table pointer as a call that receives the count.
TEST_F(Tables, NullCountPointerStillReturnsTheTables) {
  std::uint16_t count = 0;
  EXPECT_EQ(plugin.get_did_info(nullptr), plugin.get_did_info(&count));
  EXPECT_EQ(plugin.get_rid_info(nullptr), plugin.get_rid_info(&count));
}

TEST(Catalogue, AgreesWithTheHostTables) {
  for (const bool data : {true, false}) {
    const auto rows = catalogue_rows(data);
    const auto& expected = data ? expected_did_table : expected_rid_table;
    // The catalogue must hold exactly as many rows of each kind as the host table; the loop below
    // then pairs them by position.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].id, expected[i].id);
      // The expected name is built from the host table alone, for example 0x0102 gives namespace
      // "d_0102" followed by its service name and "_extension".
      EXPECT_EQ(rows[i].extension_class,
                "zel::services::diag::" + namespace_of(data, expected[i].id) +
                    "::" + expected[i].service + "_extension");
    }
  }
}

// Every 16-bit value through both factories: an object of the catalogue's class
// exactly where the identifier is in that factory's table and its service is built.
TEST_F(Tables, FactorySweepBuildsExactlyTheServedRows) {
  // Sweeps 65536 values per kind; a uint32_t counter is used because a uint16_t one would wrap
  // from 0xFFFF to 0 and never end the loop.
  for (const bool data : {true, false}) {
    const auto rows = catalogue_rows(data);
    for (std::uint32_t value = 0; value <= 0xFFFF; ++value) {
      const auto id = static_cast<std::uint16_t>(value);
      const auto row = std::find_if(rows.begin(), rows.end(),
                                    [id](const Catalogue_row& r) { return r.id == id; });
      // An object is expected only where the identifier is catalogued for this kind and also
      // served; every other value must give null.
      const bool expect_object = row != rows.end() && row->served;
      // Stays empty when the factory returns null, so the "" expectation below covers the null
      // case.
      std::string built;
      if (data) {
        auto* extension = plugin.construct_extension_did(id);
        if (extension != nullptr) {
          built = diag::host::dynamic_type_name(*extension);
        }
        // Destroy is called even on null, which DestroyOfNullIsANoOp covers.
        plugin.destroy_extension_did(extension);
      } else {
        auto* extension = plugin.construct_extension_rid(id);
        if (extension != nullptr) {
          built = diag::host::dynamic_type_name(*extension);
        }
        plugin.destroy_extension_rid(extension);
      }
      if (expect_object) {
        EXPECT_EQ(built, row->extension_class) << std::hex << value;
      } else {
        EXPECT_EQ(built, "") << std::hex << value;
      }
    }
  }
}

TEST_F(Tables, IdentifiersOfTheOtherKindYieldNull) {
  // 0x0300 is a routine and 0x0102 a data identifier, so each factory must refuse the other kind's
  // identifier.
  EXPECT_EQ(plugin.construct_extension_did(0x0300), nullptr);
  EXPECT_EQ(plugin.construct_extension_rid(0x0102), nullptr);
  // 0x0000 and 0xFFFF are in neither table.
  EXPECT_EQ(plugin.construct_extension_did(0x0000), nullptr);
  EXPECT_EQ(plugin.construct_extension_did(0xFFFF), nullptr);
}

// Every call builds an object of its own, and one that never searched touches
// nothing of the host, neither while it lives nor when it goes.
TEST_F(Tables, EachCallBuildsItsOwnObjectThatReleasesOnlyItself) {
  // Clears the platform state and the log first, so the emptiness checks at the end count only
  // what these four objects did.
  diag::platform::reset_runtime();
  diag::platform::Log_sink::clear();
  auto* first_did = plugin.construct_extension_did(0x0102);
  auto* second_did = plugin.construct_extension_did(0x0102);
  auto* first_rid = plugin.construct_extension_rid(0x0300);
  auto* second_rid = plugin.construct_extension_rid(0x0300);
  // Both identifiers must be served for the rest of the test to mean anything, so a null here
  // stops it.
  ASSERT_NE(first_did, nullptr);
  ASSERT_NE(first_rid, nullptr);
  EXPECT_NE(first_did, second_did);
  EXPECT_NE(first_rid, second_rid);

  // Destroying the first object of each pair before using its twin shows that destruction releases
  // only that object.
  plugin.destroy_extension_did(first_did);
  plugin.destroy_extension_rid(first_rid);
  // The twins are untouched by that: without a service they reject and append nothing.
  std::vector<std::uint8_t> response{0xAA};
  std::vector<std::uint8_t> request{0x01, 0x02, 0x03};
  EXPECT_EQ(second_did->read({}, response), drim::dm::types::UDSResponseCodeType::kGeneralReject);
  EXPECT_EQ(second_rid->start(request, {}, response),
            drim::dm::types::UDSResponseCodeType::kGeneralReject);
  EXPECT_EQ(response, (std::vector<std::uint8_t>{0xAA}));
  plugin.destroy_extension_did(second_did);
  plugin.destroy_extension_rid(second_rid);

  // Neither object was asked to search, so no find request, subscription, pool task, received call
  // or log record may exist.
  EXPECT_TRUE(diag::platform::find_requests().empty());
  EXPECT_EQ(diag::platform::live_subscriptions(), 0u);
  EXPECT_EQ(diag::platform::queued_pool_tasks(), 0u);
  EXPECT_TRUE(diag::platform::received_calls().empty());
  EXPECT_TRUE(diag::platform::Log_sink::records().empty());
}

// Passes when neither call crashes; the factory sweep relies on this for identifiers that build
// nothing.
TEST_F(Tables, DestroyOfNullIsANoOp) {
  plugin.destroy_extension_did(nullptr);
  plugin.destroy_extension_rid(nullptr);
}

}  // namespace
