#pragma once

// The one list of every identifier the plug-in serves, in the order of the
// host's tables (data identifiers first, then routines). Every table, factory
// and test identifier list is generated from it.
//
// Columns: kind, identifier, namespace below zel::services::diag, service
// class name. The kinds are
//   data           data identifier (Read and Cancel)
//   routine_start  routine with Start and Cancel only
//   routine_full   routine with Start, Stop, RequestResults and Cancel
// A row is served when its folder services/<namespace>/ exists: the build
// then generates its factory and checks the declaration's kind against the
// row's. Until then its factory yields null. One row per line: the build
// reads this file (cmake/service_catalogue.cmake).
// clang-format off
#define DIAG_CATALOGUE(X) \
  X(data, 0x0401, d_0401, DataIdentifier_NumberOfECUResets) \
  X(data, 0x17F0, d_17f0, DataIdentifier_EMMCStatisticsAdaptive) \
  X(data, 0x17F2, d_17f2, DataIdentifier_EMMCBudgetExceedance) \
  X(data, 0x0102, d_0102, DataIdentifier_BasicSettingsStatus) \
  X(data, 0x0261, d_0261, DataIdentifier_OBDDrivingCycleSetOnce) \
  X(data, 0x019C, d_019c, DataIdentifier_StatusProductionmode) \
  X(data, 0xB03B, d_b03b, DataIdentifier_NetworkAddress) \
  X(data, 0xB10A, d_b10a, DataIdentifier_SomeipCounterInvalidSomeipMessagesProtocolVersion) \
  X(data, 0xB109, d_b109, DataIdentifier_SomeipCounterInvalidSomeipMessagesInterfaceVersion) \
  X(data, 0xB108, d_b108, DataIdentifier_SomeipCounterInvalidSomeipMessagesServiceId) \
  X(data, 0xB107, d_b107, DataIdentifier_SomeipCounterInvalidSomeipMessagesMethodId) \
  X(data, 0xB105, d_b105, DataIdentifier_SomeipCounterInvalidSomeipMessages) \
  X(data, 0xB104, d_b104, DataIdentifier_SomeipCounterInvalidSomeipSdMessages) \
  X(data, 0xB103, d_b103, DataIdentifier_SomeipCounterInvalidSomeipSubscriptions) \
  X(data, 0xB03F, d_b03f, DataIdentifier_TransportLayerSecurityCertificateVerificationFailed) \
  X(data, 0x1110, d_1110, DataIdentifier_TransportLayerSecurityExtensionForbidden) \
  X(data, 0xB006, d_b006, DataIdentifier_SecFilteredPacketsAboveLayer3) \
  X(data, 0xB005, d_b005, DataIdentifier_SecRxBytesEthernetPort) \
  X(data, 0xB004, d_b004, DataIdentifier_SecTxBytesEthernetPort) \
  X(data, 0xB003, d_b003, DataIdentifier_SecRxFramesEthernetPort) \
  X(data, 0xB002, d_b002, DataIdentifier_SecTxFramesEthernetPort) \
  X(data, 0xB001, d_b001, DataIdentifier_SecDroppedFramesEthernetPort) \
  X(data, 0x1183, d_1183, DataIdentifier_ZAZSomeipDataBusServiceNotAvailable) \
  X(data, 0x1184, d_1184, DataIdentifier_ZAZSomeipDataBusServiceErrorValueReceived) \
  X(data, 0x1185, d_1185, DataIdentifier_ZAZSomeipDataBusServiceImplausible) \
  X(data, 0x493E, d_493e, DataIdentifier_IntrusionDetectionSystemWhitelistEvent) \
  X(data, 0x493F, d_493f, DataIdentifier_IntrusionDetectionSystemTimingBlacklistEvent) \
  X(data, 0x2D92, d_2d92, DataIdentifier_IntrusionDetectionSystemTimingAbnormalEvent) \
  X(data, 0x2D93, d_2d93, DataIdentifier_IntrusionDetectionSystemStatisticsAbnormalEvent) \
  X(data, 0x4940, d_4940, DataIdentifier_IntrusionDetectionSystemTimingStatusInactivitySensor) \
  X(data, 0x4941, d_4941, DataIdentifier_IntrusionDetectionSystemTimingEthernetAnomalies) \
  X(data, 0x4942, d_4942, DataIdentifier_IntrusionDetectionSystemTimingKOBA1Anomalies) \
  X(data, 0x15E0, d_15e0, DataIdentifier_IntrusionDetectionSystemDisableTime) \
  X(data, 0x4943, d_4943, DataIdentifier_IntrusionDetectionSystemNumberOfAlerts) \
  X(data, 0x4944, d_4944, DataIdentifier_IntrusionDetectionSystemGetLog) \
  X(data, 0x1176, d_1176, DataIdentifier_IDSSomeipDataBusServiceNotAvailable) \
  X(data, 0x1177, d_1177, DataIdentifier_IDSSomeipDataBusServiceErrorValueReceived) \
  X(data, 0x1178, d_1178, DataIdentifier_IDSSomeipDataBusServiceImplausible) \
  X(data, 0x1179, d_1179, DataIdentifier_IDSNaloHttpDataBusServiceNotAvailable) \
  X(data, 0x117A, d_117a, DataIdentifier_IDSNaloHttpDataBusServiceImplausible) \
  X(data, 0x117B, d_117b, DataIdentifier_IDSNaloHttpDataBusServiceServiceInccorectMissingEncoding) \
  X(data, 0x49BE, d_49be, DataIdentifier_StorageActiveDriverWarnings) \
  X(data, 0x49BF, d_49bf, DataIdentifier_StorageFilteredDriverWarnings) \
  X(data, 0x49C0, d_49c0, DataIdentifier_StorageDriverWarningsHistory) \
  X(data, 0x0809, d_0809, DataIdentifier_PncCauseFailureInstallationRootCertificateContainer) \
  X(data, 0x080A, d_080a, DataIdentifier_PncCauseFailureCommunicationErrorReportingUnvalidatableRootCertificates) \
  X(data, 0x080B, d_080b, DataIdentifier_PncCauseFailureInstallationVehicleCertificate) \
  X(data, 0x080C, d_080c, DataIdentifier_PncCauseFailureCommunicationErrorInstallationVehicleCertificate) \
  X(data, 0x080D, d_080d, DataIdentifier_PncCauseFailureCommunicationErrorRevocationVehicleCertificate) \
  X(data, 0x0808, d_0808, DataIdentifier_PncCauseFailureInstallationContract) \
  X(data, 0x0807, d_0807, DataIdentifier_PncCauseFailureCommunicationErrorRevocationContract) \
  X(data, 0x15F0, d_15f0, DataIdentifier_PncCauseFailureCommunicationErrorDiagnosticPush) \
  X(data, 0x0806, d_0806, DataIdentifier_PncCauseFailureInstallationRootCertificateContainerLifetime) \
  X(data, 0x0805, d_0805, DataIdentifier_PncCauseFailureCommunicationErrorReportingUnvalidatableRootCertificatesLifetime) \
  X(data, 0x0804, d_0804, DataIdentifier_PncCauseFailureInstallationVehicleCertificateLifetime) \
  X(data, 0x0803, d_0803, DataIdentifier_PncCauseFailureCommunicationErrorInstallationVehicleCertificateLifetime) \
  X(data, 0x0802, d_0802, DataIdentifier_PncCauseFailureCommunicationErrorRevocationVehicleCertificateLifetime) \
  X(data, 0x080E, d_080e, DataIdentifier_PncCauseFailureInstallationContractLifetime) \
  X(data, 0x0801, d_0801, DataIdentifier_PncCauseFailureCommunicationErrorRevocationContractLifetime) \
  X(data, 0x15F1, d_15f1, DataIdentifier_PncCauseFailureCommunicationErrorDiagnosticPushLifetime) \
  X(data, 0x1180, d_1180, DataIdentifier_PnCNaloHttpDataBusServiceNotAvailable) \
  X(data, 0x1181, d_1181, DataIdentifier_PnCNaloHttpDataBusServiceImplausible) \
  X(data, 0x1182, d_1182, DataIdentifier_PnCNaloHttpDataBusServiceServiceInccorectMissingEncoding) \
  X(data, 0x14A0, d_14a0, DataIdentifier_PositioningStatusInputs) \
  X(data, 0x14A1, d_14a1, DataIdentifier_PositioningStatusOutputs) \
  X(data, 0x14A2, d_14a2, DataIdentifier_PositioningMMPos) \
  X(data, 0x14A3, d_14a3, DataIdentifier_PositioningStatusSystem) \
  X(data, 0x1190, d_1190, DataIdentifier_GELSomeipDataBusServiceNotAvailable) \
  X(data, 0x1191, d_1191, DataIdentifier_GELSomeipDataBusServiceErrorValueReceived) \
  X(data, 0x1192, d_1192, DataIdentifier_GELSomeipDataBusServiceImplausible) \
  X(data, 0x0447, d_0447, DataIdentifier_Timezone) \
  X(data, 0x1186, d_1186, DataIdentifier_RUVASomeipDataBusServiceNotAvailable) \
  X(data, 0x1187, d_1187, DataIdentifier_RUVASomeipDataBusServiceErrorValueReceived) \
  X(data, 0x1188, d_1188, DataIdentifier_RUVASomeipDataBusServiceImplausible) \
  X(data, 0x0411, d_0411, DataIdentifier_DataBlockDescription) \
  X(data, 0xF15B, d_f15b, DataIdentifier_FingerprintAndProgrammingDateOfLogicalSoftwareBlocks) \
  X(data, 0x01AF, d_01af, DataIdentifier_SoftwareCompositionListIdentification) \
  X(data, 0x0441, d_0441, DataIdentifier_SoftwareCompositionListNr) \
  X(data, 0x01A7, d_01a7, DataIdentifier_SoftwareVendor) \
  X(data, 0xF195, d_f195, DataIdentifier_SystemSupplierECUSoftwareVersionNumber) \
  X(data, 0x0407, d_0407, DataIdentifier_ZelLogicalSoftwareBlockCounterOfProgrammingAttempts) \
  X(data, 0x040F, d_040f, DataIdentifier_ZelLogicalSoftwareBlockLockValue) \
  X(data, 0xF1AB, d_f1ab, DataIdentifier_ZelLogicalSoftwareBlockVersion) \
  X(data, 0x0189, d_0189, DataIdentifier_ZelLogicalBlockDowngradeProtectionVersions) \
  X(data, 0xF186, d_f186, DataIdentifier_ActiveDiagnosticSession) \
  X(data, 0xF19E, d_f19e, DataIdentifier_ASAMODXFileIdentifier) \
  X(data, 0xF1A2, d_f1a2, DataIdentifier_ASAMODXFileVersion) \
  X(data, 0xF1AF, d_f1af, DataIdentifier_AUTOSARStandardApplicationSoftwareIdentification) \
  X(data, 0xF1DF, d_f1df, DataIdentifier_ECUProgrammingInformation) \
  X(data, 0xF1D5, d_f1d5, DataIdentifier_KWTProjectData) \
  X(data, 0x0448, d_0448, DataIdentifier_ProgrammingPreconditions) \
  X(data, 0xF1B6, d_f1b6, DataIdentifier_SystemIdentification) \
  X(data, 0xF1B4, d_f1b4, DataIdentifier_TechnicalSpecificationsVersion) \
  X(data, 0x0174, d_0174, DataIdentifier_UnlockStatusOfProtectionOfVehicleDiagnosis) \
  X(data, 0xF190, d_f190, DataIdentifier_VehicleIdentificationNumber) \
  X(data, 0xF189, d_f189, DataIdentifier_ZelApplicationSoftwareVersionNumber) \
  X(data, 0xF17C, d_f17c, DataIdentifier_ZelQuorlIdentificationString) \
  X(data, 0xF187, d_f187, DataIdentifier_ZelSparePartNumber) \
  X(data, 0xF197, d_f197, DataIdentifier_ZelSystemNameOrEngineType) \
  X(data, 0xF1AA, d_f1aa, DataIdentifier_ZelWorkshopSystemName) \
  X(data, 0xF1B1, d_f1b1, DataIdentifier_ZelApplicationDataSetIdentification) \
  X(data, 0xF1B3, d_f1b3, DataIdentifier_ZelDataSetName) \
  X(routine_full, 0x0366, r_0366, RoutineService_ResetOfAllAdaptions) \
  X(routine_full, 0x03E7, r_03e7, RoutineService_ResetToFactorySetting) \
  X(routine_start, 0x0203, r_0203, RoutineService_CheckProgrammingPreconditions) \
  X(routine_start, 0xFF00, r_ff00, RoutineService_EraseMemory) \
  X(routine_start, 0x0202, r_0202, RoutineService_CheckMemory) \
  X(routine_start, 0xFF01, r_ff01, RoutineService_CheckProgrammingDependencies) \
  X(routine_full, 0x0544, r_0544, RoutineService_VerifyPartialSoftwareChecksum) \
  X(routine_full, 0x065E, r_065e, RoutineService_ClearDowngradeProtectionData) \
  X(routine_full, 0xC010, r_c010, RoutineService_StartUpdate) \
  X(routine_full, 0xC00E, r_c00e, RoutineService_CheckUpdate) \
  X(routine_start, 0xC004, r_c004, RoutineService_UnlockProtectionOfVehicleDiagnosis) \
  X(routine_start, 0xC005, r_c005, RoutineService_LockProtectionOfVehicleDiagnosis) \
  X(routine_start, 0xC007, r_c007, RoutineService_ResetProtectionOfVehicleDiagnosis) \
  X(routine_start, 0xC008, r_c008, RoutineService_RequestDataOfProtectionOfVehicleDiagnosis) \
  X(routine_start, 0xC009, r_c009, RoutineService_RequestLoggingDataOfProtectionOfVehicleDiagnosis) \
  X(routine_full, 0xB11E, r_b11e, RoutineService_ResetCounterInvalidSomeipMessagesProtocolVersion) \
  X(routine_full, 0xB11D, r_b11d, RoutineService_ResetCounterInvalidSomeipMessagesInterfaceVersion) \
  X(routine_full, 0xB11C, r_b11c, RoutineService_ResetCounterInvalidSomeipMessagesServiceId) \
  X(routine_full, 0xB11B, r_b11b, RoutineService_ResetCounterInvalidSomeipMessagesMethodId) \
  X(routine_full, 0xB11A, r_b11a, RoutineService_ResetCounterInvalidSomeipMessages) \
  X(routine_full, 0xB119, r_b119, RoutineService_ResetCounterInvalidSomeipSdMessages) \
  X(routine_full, 0xB118, r_b118, RoutineService_ResetCounterInvalidSomeipSdSubscriptions) \
  X(routine_full, 0x0F03, r_0f03, RoutineService_SecResetCounterFirewallAndEthernetPortStatistics) \
  X(routine_full, 0x0318, r_0318, RoutineService_DriverNotificationHandlerWarnIDTrigger) \
  X(routine_full, 0x0301, r_0301, RoutineService_HvlmResetChargingProfiles) \
  X(routine_full, 0x0300, r_0300, RoutineService_HvlmResetChargingStatistics)
// clang-format on
