#pragma once

// The one list of every identifier the plug-in serves, in the order of the
// host's tables (data identifiers first, then routines). Every table, factory
// and test identifier list is generated from it.
//
// Columns: kind, identifier, namespace below zel::services::diag, service
// class name, state. The kinds are
//   data           data identifier (Read and Cancel)
//   routine_start  routine with Start and Cancel only
//   routine_full   routine with Start, Stop, RequestResults and Cancel
// and the state is `served` once the service's declaration exists under
// services/<namespace>/, `pending` until then (its factory row yields null).
#define DIAG_CATALOGUE(X) \
  X(data, 0x0401, d_0401, DataIdentifier_NumberOfECUResets, pending) \
  X(data, 0x17F0, d_17f0, DataIdentifier_EMMCStatisticsAdaptive, pending) \
  X(data, 0x17F2, d_17f2, DataIdentifier_EMMCBudgetExceedance, pending) \
  X(data, 0x0102, d_0102, DataIdentifier_BasicSettingsStatus, served) \
  X(data, 0x0261, d_0261, DataIdentifier_OBDDrivingCycleSetOnce, pending) \
  X(data, 0x019C, d_019c, DataIdentifier_StatusProductionmode, pending) \
  X(data, 0xB03B, d_b03b, DataIdentifier_NetworkAddress, pending) \
  X(data, 0xB10A, d_b10a, DataIdentifier_SomeipCounterInvalidSomeipMessagesProtocolVersion, pending) \
  X(data, 0xB109, d_b109, DataIdentifier_SomeipCounterInvalidSomeipMessagesInterfaceVersion, pending) \
  X(data, 0xB108, d_b108, DataIdentifier_SomeipCounterInvalidSomeipMessagesServiceId, pending) \
  X(data, 0xB107, d_b107, DataIdentifier_SomeipCounterInvalidSomeipMessagesMethodId, pending) \
  X(data, 0xB105, d_b105, DataIdentifier_SomeipCounterInvalidSomeipMessages, pending) \
  X(data, 0xB104, d_b104, DataIdentifier_SomeipCounterInvalidSomeipSdMessages, pending) \
  X(data, 0xB103, d_b103, DataIdentifier_SomeipCounterInvalidSomeipSubscriptions, pending) \
  X(data, 0xB03F, d_b03f, DataIdentifier_TransportLayerSecurityCertificateVerificationFailed, pending) \
  X(data, 0x1110, d_1110, DataIdentifier_TransportLayerSecurityExtensionForbidden, pending) \
  X(data, 0xB006, d_b006, DataIdentifier_SecFilteredPacketsAboveLayer3, pending) \
  X(data, 0xB005, d_b005, DataIdentifier_SecRxBytesEthernetPort, pending) \
  X(data, 0xB004, d_b004, DataIdentifier_SecTxBytesEthernetPort, pending) \
  X(data, 0xB003, d_b003, DataIdentifier_SecRxFramesEthernetPort, pending) \
  X(data, 0xB002, d_b002, DataIdentifier_SecTxFramesEthernetPort, pending) \
  X(data, 0xB001, d_b001, DataIdentifier_SecDroppedFramesEthernetPort, pending) \
  X(data, 0x1183, d_1183, DataIdentifier_ZAZSomeipDataBusServiceNotAvailable, pending) \
  X(data, 0x1184, d_1184, DataIdentifier_ZAZSomeipDataBusServiceErrorValueReceived, pending) \
  X(data, 0x1185, d_1185, DataIdentifier_ZAZSomeipDataBusServiceImplausible, pending) \
  X(data, 0x493E, d_493e, DataIdentifier_IntrusionDetectionSystemWhitelistEvent, pending) \
  X(data, 0x493F, d_493f, DataIdentifier_IntrusionDetectionSystemTimingBlacklistEvent, pending) \
  X(data, 0x2D92, d_2d92, DataIdentifier_IntrusionDetectionSystemTimingAbnormalEvent, pending) \
  X(data, 0x2D93, d_2d93, DataIdentifier_IntrusionDetectionSystemStatisticsAbnormalEvent, pending) \
  X(data, 0x4940, d_4940, DataIdentifier_IntrusionDetectionSystemTimingStatusInactivitySensor, pending) \
  X(data, 0x4941, d_4941, DataIdentifier_IntrusionDetectionSystemTimingEthernetAnomalies, pending) \
  X(data, 0x4942, d_4942, DataIdentifier_IntrusionDetectionSystemTimingKOBA1Anomalies, pending) \
  X(data, 0x15E0, d_15e0, DataIdentifier_IntrusionDetectionSystemDisableTime, pending) \
  X(data, 0x4943, d_4943, DataIdentifier_IntrusionDetectionSystemNumberOfAlerts, pending) \
  X(data, 0x4944, d_4944, DataIdentifier_IntrusionDetectionSystemGetLog, pending) \
  X(data, 0x1176, d_1176, DataIdentifier_IDSSomeipDataBusServiceNotAvailable, pending) \
  X(data, 0x1177, d_1177, DataIdentifier_IDSSomeipDataBusServiceErrorValueReceived, pending) \
  X(data, 0x1178, d_1178, DataIdentifier_IDSSomeipDataBusServiceImplausible, pending) \
  X(data, 0x1179, d_1179, DataIdentifier_IDSNaloHttpDataBusServiceNotAvailable, pending) \
  X(data, 0x117A, d_117a, DataIdentifier_IDSNaloHttpDataBusServiceImplausible, pending) \
  X(data, 0x117B, d_117b, DataIdentifier_IDSNaloHttpDataBusServiceServiceInccorectMissingEncoding, pending) \
  X(data, 0x49BE, d_49be, DataIdentifier_StorageActiveDriverWarnings, pending) \
  X(data, 0x49BF, d_49bf, DataIdentifier_StorageFilteredDriverWarnings, pending) \
  X(data, 0x49C0, d_49c0, DataIdentifier_StorageDriverWarningsHistory, pending) \
  X(data, 0x0809, d_0809, DataIdentifier_PncCauseFailureInstallationRootCertificateContainer, pending) \
  X(data, 0x080A, d_080a, DataIdentifier_PncCauseFailureCommunicationErrorReportingUnvalidatableRootCertificates, pending) \
  X(data, 0x080B, d_080b, DataIdentifier_PncCauseFailureInstallationVehicleCertificate, pending) \
  X(data, 0x080C, d_080c, DataIdentifier_PncCauseFailureCommunicationErrorInstallationVehicleCertificate, pending) \
  X(data, 0x080D, d_080d, DataIdentifier_PncCauseFailureCommunicationErrorRevocationVehicleCertificate, pending) \
  X(data, 0x0808, d_0808, DataIdentifier_PncCauseFailureInstallationContract, pending) \
  X(data, 0x0807, d_0807, DataIdentifier_PncCauseFailureCommunicationErrorRevocationContract, pending) \
  X(data, 0x15F0, d_15f0, DataIdentifier_PncCauseFailureCommunicationErrorDiagnosticPush, pending) \
  X(data, 0x0806, d_0806, DataIdentifier_PncCauseFailureInstallationRootCertificateContainerLifetime, pending) \
  X(data, 0x0805, d_0805, DataIdentifier_PncCauseFailureCommunicationErrorReportingUnvalidatableRootCertificatesLifetime, pending) \
  X(data, 0x0804, d_0804, DataIdentifier_PncCauseFailureInstallationVehicleCertificateLifetime, pending) \
  X(data, 0x0803, d_0803, DataIdentifier_PncCauseFailureCommunicationErrorInstallationVehicleCertificateLifetime, pending) \
  X(data, 0x0802, d_0802, DataIdentifier_PncCauseFailureCommunicationErrorRevocationVehicleCertificateLifetime, pending) \
  X(data, 0x080E, d_080e, DataIdentifier_PncCauseFailureInstallationContractLifetime, pending) \
  X(data, 0x0801, d_0801, DataIdentifier_PncCauseFailureCommunicationErrorRevocationContractLifetime, pending) \
  X(data, 0x15F1, d_15f1, DataIdentifier_PncCauseFailureCommunicationErrorDiagnosticPushLifetime, pending) \
  X(data, 0x1180, d_1180, DataIdentifier_PnCNaloHttpDataBusServiceNotAvailable, pending) \
  X(data, 0x1181, d_1181, DataIdentifier_PnCNaloHttpDataBusServiceImplausible, pending) \
  X(data, 0x1182, d_1182, DataIdentifier_PnCNaloHttpDataBusServiceServiceInccorectMissingEncoding, pending) \
  X(data, 0x14A0, d_14a0, DataIdentifier_PositioningStatusInputs, pending) \
  X(data, 0x14A1, d_14a1, DataIdentifier_PositioningStatusOutputs, pending) \
  X(data, 0x14A2, d_14a2, DataIdentifier_PositioningMMPos, pending) \
  X(data, 0x14A3, d_14a3, DataIdentifier_PositioningStatusSystem, pending) \
  X(data, 0x1190, d_1190, DataIdentifier_GELSomeipDataBusServiceNotAvailable, pending) \
  X(data, 0x1191, d_1191, DataIdentifier_GELSomeipDataBusServiceErrorValueReceived, pending) \
  X(data, 0x1192, d_1192, DataIdentifier_GELSomeipDataBusServiceImplausible, pending) \
  X(data, 0x0447, d_0447, DataIdentifier_Timezone, pending) \
  X(data, 0x1186, d_1186, DataIdentifier_RUVASomeipDataBusServiceNotAvailable, pending) \
  X(data, 0x1187, d_1187, DataIdentifier_RUVASomeipDataBusServiceErrorValueReceived, pending) \
  X(data, 0x1188, d_1188, DataIdentifier_RUVASomeipDataBusServiceImplausible, pending) \
  X(data, 0x0411, d_0411, DataIdentifier_DataBlockDescription, pending) \
  X(data, 0xF15B, d_f15b, DataIdentifier_FingerprintAndProgrammingDateOfLogicalSoftwareBlocks, served) \
  X(data, 0x01AF, d_01af, DataIdentifier_SoftwareCompositionListIdentification, pending) \
  X(data, 0x0441, d_0441, DataIdentifier_SoftwareCompositionListNr, pending) \
  X(data, 0x01A7, d_01a7, DataIdentifier_SoftwareVendor, pending) \
  X(data, 0xF195, d_f195, DataIdentifier_SystemSupplierECUSoftwareVersionNumber, served) \
  X(data, 0x0407, d_0407, DataIdentifier_ZelLogicalSoftwareBlockCounterOfProgrammingAttempts, pending) \
  X(data, 0x040F, d_040f, DataIdentifier_ZelLogicalSoftwareBlockLockValue, pending) \
  X(data, 0xF1AB, d_f1ab, DataIdentifier_ZelLogicalSoftwareBlockVersion, served) \
  X(data, 0x0189, d_0189, DataIdentifier_ZelLogicalBlockDowngradeProtectionVersions, pending) \
  X(data, 0xF186, d_f186, DataIdentifier_ActiveDiagnosticSession, served) \
  X(data, 0xF19E, d_f19e, DataIdentifier_ASAMODXFileIdentifier, served) \
  X(data, 0xF1A2, d_f1a2, DataIdentifier_ASAMODXFileVersion, served) \
  X(data, 0xF1AF, d_f1af, DataIdentifier_AUTOSARStandardApplicationSoftwareIdentification, served) \
  X(data, 0xF1DF, d_f1df, DataIdentifier_ECUProgrammingInformation, served) \
  X(data, 0xF1D5, d_f1d5, DataIdentifier_KWTProjectData, served) \
  X(data, 0x0448, d_0448, DataIdentifier_ProgrammingPreconditions, pending) \
  X(data, 0xF1B6, d_f1b6, DataIdentifier_SystemIdentification, served) \
  X(data, 0xF1B4, d_f1b4, DataIdentifier_TechnicalSpecificationsVersion, served) \
  X(data, 0x0174, d_0174, DataIdentifier_UnlockStatusOfProtectionOfVehicleDiagnosis, pending) \
  X(data, 0xF190, d_f190, DataIdentifier_VehicleIdentificationNumber, served) \
  X(data, 0xF189, d_f189, DataIdentifier_ZelApplicationSoftwareVersionNumber, served) \
  X(data, 0xF17C, d_f17c, DataIdentifier_ZelQuorlIdentificationString, served) \
  X(data, 0xF187, d_f187, DataIdentifier_ZelSparePartNumber, served) \
  X(data, 0xF197, d_f197, DataIdentifier_ZelSystemNameOrEngineType, served) \
  X(data, 0xF1AA, d_f1aa, DataIdentifier_ZelWorkshopSystemName, served) \
  X(data, 0xF1B1, d_f1b1, DataIdentifier_ZelApplicationDataSetIdentification, served) \
  X(data, 0xF1B3, d_f1b3, DataIdentifier_ZelDataSetName, served) \
  X(routine_full, 0x0366, r_0366, RoutineService_ResetOfAllAdaptions, pending) \
  X(routine_full, 0x03E7, r_03e7, RoutineService_ResetToFactorySetting, pending) \
  X(routine_start, 0x0203, r_0203, RoutineService_CheckProgrammingPreconditions, pending) \
  X(routine_start, 0xFF00, r_ff00, RoutineService_EraseMemory, pending) \
  X(routine_start, 0x0202, r_0202, RoutineService_CheckMemory, pending) \
  X(routine_start, 0xFF01, r_ff01, RoutineService_CheckProgrammingDependencies, pending) \
  X(routine_full, 0x0544, r_0544, RoutineService_VerifyPartialSoftwareChecksum, pending) \
  X(routine_full, 0x065E, r_065e, RoutineService_ClearDowngradeProtectionData, pending) \
  X(routine_full, 0xC010, r_c010, RoutineService_StartUpdate, pending) \
  X(routine_full, 0xC00E, r_c00e, RoutineService_CheckUpdate, pending) \
  X(routine_start, 0xC004, r_c004, RoutineService_UnlockProtectionOfVehicleDiagnosis, pending) \
  X(routine_start, 0xC005, r_c005, RoutineService_LockProtectionOfVehicleDiagnosis, pending) \
  X(routine_start, 0xC007, r_c007, RoutineService_ResetProtectionOfVehicleDiagnosis, pending) \
  X(routine_start, 0xC008, r_c008, RoutineService_RequestDataOfProtectionOfVehicleDiagnosis, pending) \
  X(routine_start, 0xC009, r_c009, RoutineService_RequestLoggingDataOfProtectionOfVehicleDiagnosis, pending) \
  X(routine_full, 0xB11E, r_b11e, RoutineService_ResetCounterInvalidSomeipMessagesProtocolVersion, pending) \
  X(routine_full, 0xB11D, r_b11d, RoutineService_ResetCounterInvalidSomeipMessagesInterfaceVersion, pending) \
  X(routine_full, 0xB11C, r_b11c, RoutineService_ResetCounterInvalidSomeipMessagesServiceId, pending) \
  X(routine_full, 0xB11B, r_b11b, RoutineService_ResetCounterInvalidSomeipMessagesMethodId, pending) \
  X(routine_full, 0xB11A, r_b11a, RoutineService_ResetCounterInvalidSomeipMessages, pending) \
  X(routine_full, 0xB119, r_b119, RoutineService_ResetCounterInvalidSomeipSdMessages, pending) \
  X(routine_full, 0xB118, r_b118, RoutineService_ResetCounterInvalidSomeipSdSubscriptions, pending) \
  X(routine_full, 0x0F03, r_0f03, RoutineService_SecResetCounterFirewallAndEthernetPortStatistics, pending) \
  X(routine_full, 0x0318, r_0318, RoutineService_DriverNotificationHandlerWarnIDTrigger, pending) \
  X(routine_full, 0x0301, r_0301, RoutineService_HvlmResetChargingProfiles, served) \
  X(routine_full, 0x0300, r_0300, RoutineService_HvlmResetChargingStatistics, served)
