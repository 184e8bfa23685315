/*
 * Holds the expected behaviour of twenty served data identifiers as one constant table, rows, in
 * ascending order of id. Each Row ties an identifier to its place in the get_did_info table, the
 * class the factory builds, the service name the finder receives and the text of its application
 * error. It also gives one good Read answer, the record read appends for it and the JSON object
 * logged for it. short_failure names the deserializer incident for that answer with its last byte
 * cut. In the payloads each array member is a 4-byte length field and its bytes, while raw integer
 * members have no length field.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One row per served data identifier: what the host and the logs must see when
// the identifier is read through the built plug-in. Hex texts may hold spaces
// between bytes; they only mark member boundaries.
namespace served_dids {

// The text of the deserializer incident for a good payload cut by its last byte.
enum class Short_failure {
  // Used by every row whose last member is a fixed array or a raw integer. A one-byte answer such
  // as 0x0102's 05 is left empty by the cut.
  read_beyond_end,   // a member or a skipped surplus runs past the payload
  // Used only by the two rows logged as 1_vector, 0xF19E and 0xF1AF, whose payload is a single
  // length field followed by its bytes.
  vector_too_long,   // a byte vector's length field runs past the payload
};

// One identifier's expected plug-in behaviour. The namespace segment of both class names is the id
// in lowercase hex in every row, such as d_f15b for 0xF15B.
struct Row {
  std::uint16_t id;
  // Does not follow id order: 0x0102 is at 4, 0xF15B at 76 and 0xF17C at 97. No two rows share a
  // position.
  std::size_t position;         // in the get_did_info table, from 1
  // In every row this is interface_name with _extension appended.
  const char* extension_class;  // dynamic type of what the factory builds
  const char* interface_name;   // the service name handed to the finder
  // The class name without its namespace, followed by ::UDSServiceFailed::2. This is the same form
  // one_code_error_test.cpp expects for 0xF197, 0xF1A2 and 0xF1AB.
  const char* error_text;       // what() of the service's application error
  // 0xF17C sends 00000007 with seven bytes, then lengths 8, 4 and 4. 0xF15B sends 52 arrays, each
  // 0000000a with ten bytes, so 52 × 14 = 728 bytes. 0xF1AB sends 52 raw 4-byte values and 0xF1B4
  // sends 26 single bytes, neither with any length field.
  const char* good_payload;     // a Read answer with return code 0
  // The payload with its length fields dropped, giving 520 bytes for 0xF15B. Rows with only raw
  // members repeat the payload unchanged.
  const char* good_record;      // what read appends for it
  // Keys sort as text, so 10_ to 19_ come before 1_. Values are big-endian and logged in decimal:
  // 0xF1B6's 0a21 gives 2593 (10 × 256 + 33), 0xF189's 00021405 gives 136197, and 0xF1AB's
  // 00020101 gives 131329. Hex bytes appear in decimal too, so the third value of 0xF15B's array
  // 240610... is 16.
  const char* good_result;      // its 1_generated_type object as logged
  // Set per row from the two constants below; the cut answer is good_payload without its last
  // byte.
  Short_failure short_failure;
};

// Short names for the enumerators, so each row can end with read_beyond_end or vector_too_long.
constexpr Short_failure read_beyond_end = Short_failure::read_beyond_end;
constexpr Short_failure vector_too_long = Short_failure::vector_too_long;

// clang-format off
inline const std::vector<Row> rows = {
    {0x0102, 4,
     "zel::services::diag::d_0102::"
     "DataIdentifier_BasicSettingsStatus_extension",
     "zel::services::diag::d_0102::"
     "DataIdentifier_BasicSettingsStatus",
     "DataIdentifier_BasicSettingsStatus::UDSServiceFailed::2",
     "05",
     "05",
     "{\"1_uint8\":5}",
     read_beyond_end},
    {0xF15B, 76,
     "zel::services::diag::d_f15b::"
     "DataIdentifier_FingerprintAndProgrammingDateOfLogicalSoftwareBlocks_extension",
     "zel::services::diag::d_f15b::"
     "DataIdentifier_FingerprintAndProgrammingDateOfLogicalSoftwareBlocks",
     "DataIdentifier_FingerprintAndProgrammingDateOfLogicalSoftwareBlocks::UDSServiceFailed::2",
     "0000000a 240601001f3c5a0a0b01 0000000a 240602001f3c5a0a0b02 0000000a 240603001f3c5a0a0b03 "
     "0000000a 240604001f3c5a0a0b04 0000000a 240605001f3c5a0a0b05 0000000a 240606001f3c5a0a0b06 "
     "0000000a 240607001f3c5a0a0b07 0000000a 240608001f3c5a0a0b08 0000000a 240609001f3c5a0a0b09 "
     "0000000a 240610001f3c5a0a0b0a 0000000a 240611001f3c5a0a0b0b 0000000a 240612001f3c5a0a0b0c "
     "0000000a 240613001f3c5a0a0b0d 0000000a 240614001f3c5a0a0b0e 0000000a 240615001f3c5a0a0b0f "
     "0000000a 240616001f3c5a0a0b10 0000000a 240617001f3c5a0a0b11 0000000a 240618001f3c5a0a0b12 "
     "0000000a 240619001f3c5a0a0b13 0000000a 240620001f3c5a0a0b14 0000000a 240621001f3c5a0a0b15 "
     "0000000a 240622001f3c5a0a0b16 0000000a 240623001f3c5a0a0b17 0000000a 240624001f3c5a0a0b18 "
     "0000000a 240625001f3c5a0a0b19 0000000a 240626001f3c5a0a0b1a 0000000a 240627001f3c5a0a0b1b "
     "0000000a 240628001f3c5a0a0b1c 0000000a 240601001f3c5a0a0b1d 0000000a 240602001f3c5a0a0b1e "
     "0000000a 240603001f3c5a0a0b1f 0000000a 240604001f3c5a0a0b20 0000000a 240605001f3c5a0a0b21 "
     "0000000a 240606001f3c5a0a0b22 0000000a 240607001f3c5a0a0b23 0000000a 240608001f3c5a0a0b24 "
     "0000000a 240609001f3c5a0a0b25 0000000a 240610001f3c5a0a0b26 0000000a 240611001f3c5a0a0b27 "
     "0000000a 240612001f3c5a0a0b28 0000000a 240613001f3c5a0a0b29 0000000a 240614001f3c5a0a0b2a "
     "0000000a 240615001f3c5a0a0b2b 0000000a 240616001f3c5a0a0b2c 0000000a 240617001f3c5a0a0b2d "
     "0000000a 240618001f3c5a0a0b2e 0000000a 240619001f3c5a0a0b2f 0000000a 240620001f3c5a0a0b30 "
     "0000000a 240621001f3c5a0a0b31 0000000a 240622001f3c5a0a0b32 0000000a 240623001f3c5a0a0b33 "
     "0000000a 240624001f3c5a0a0b34",
     "240601001f3c5a0a0b01 240602001f3c5a0a0b02 240603001f3c5a0a0b03 240604001f3c5a0a0b04 "
     "240605001f3c5a0a0b05 240606001f3c5a0a0b06 240607001f3c5a0a0b07 240608001f3c5a0a0b08 "
     "240609001f3c5a0a0b09 240610001f3c5a0a0b0a 240611001f3c5a0a0b0b 240612001f3c5a0a0b0c "
     "240613001f3c5a0a0b0d 240614001f3c5a0a0b0e 240615001f3c5a0a0b0f 240616001f3c5a0a0b10 "
     "240617001f3c5a0a0b11 240618001f3c5a0a0b12 240619001f3c5a0a0b13 240620001f3c5a0a0b14 "
     "240621001f3c5a0a0b15 240622001f3c5a0a0b16 240623001f3c5a0a0b17 240624001f3c5a0a0b18 "
     "240625001f3c5a0a0b19 240626001f3c5a0a0b1a 240627001f3c5a0a0b1b 240628001f3c5a0a0b1c "
     "240601001f3c5a0a0b1d 240602001f3c5a0a0b1e 240603001f3c5a0a0b1f 240604001f3c5a0a0b20 "
     "240605001f3c5a0a0b21 240606001f3c5a0a0b22 240607001f3c5a0a0b23 240608001f3c5a0a0b24 "
     "240609001f3c5a0a0b25 240610001f3c5a0a0b26 240611001f3c5a0a0b27 240612001f3c5a0a0b28 "
     "240613001f3c5a0a0b29 240614001f3c5a0a0b2a 240615001f3c5a0a0b2b 240616001f3c5a0a0b2c "
     "240617001f3c5a0a0b2d 240618001f3c5a0a0b2e 240619001f3c5a0a0b2f 240620001f3c5a0a0b30 "
     "240621001f3c5a0a0b31 240622001f3c5a0a0b32 240623001f3c5a0a0b33 240624001f3c5a0a0b34",
     "{\"10_array\":[36,6,16,0,31,60,90,10,11,10],\"11_array\":[36,6,17,0,31,60,90,10,11,11],"
     "\"12_array\":[36,6,18,0,31,60,90,10,11,12],\"13_array\":[36,6,19,0,31,60,90,10,11,13],"
     "\"14_array\":[36,6,20,0,31,60,90,10,11,14],\"15_array\":[36,6,21,0,31,60,90,10,11,15],"
     "\"16_array\":[36,6,22,0,31,60,90,10,11,16],\"17_array\":[36,6,23,0,31,60,90,10,11,17],"
     "\"18_array\":[36,6,24,0,31,60,90,10,11,18],\"19_array\":[36,6,25,0,31,60,90,10,11,19],"
     "\"1_array\":[36,6,1,0,31,60,90,10,11,1],\"20_array\":[36,6,32,0,31,60,90,10,11,20],"
     "\"21_array\":[36,6,33,0,31,60,90,10,11,21],\"22_array\":[36,6,34,0,31,60,90,10,11,22],"
     "\"23_array\":[36,6,35,0,31,60,90,10,11,23],\"24_array\":[36,6,36,0,31,60,90,10,11,24],"
     "\"25_array\":[36,6,37,0,31,60,90,10,11,25],\"26_array\":[36,6,38,0,31,60,90,10,11,26],"
     "\"27_array\":[36,6,39,0,31,60,90,10,11,27],\"28_array\":[36,6,40,0,31,60,90,10,11,28],"
     "\"29_array\":[36,6,1,0,31,60,90,10,11,29],\"2_array\":[36,6,2,0,31,60,90,10,11,2],"
     "\"30_array\":[36,6,2,0,31,60,90,10,11,30],\"31_array\":[36,6,3,0,31,60,90,10,11,31],"
     "\"32_array\":[36,6,4,0,31,60,90,10,11,32],\"33_array\":[36,6,5,0,31,60,90,10,11,33],"
     "\"34_array\":[36,6,6,0,31,60,90,10,11,34],\"35_array\":[36,6,7,0,31,60,90,10,11,35],"
     "\"36_array\":[36,6,8,0,31,60,90,10,11,36],\"37_array\":[36,6,9,0,31,60,90,10,11,37],"
     "\"38_array\":[36,6,16,0,31,60,90,10,11,38],\"39_array\":[36,6,17,0,31,60,90,10,11,39],"
     "\"3_array\":[36,6,3,0,31,60,90,10,11,3],\"40_array\":[36,6,18,0,31,60,90,10,11,40],"
     "\"41_array\":[36,6,19,0,31,60,90,10,11,41],\"42_array\":[36,6,20,0,31,60,90,10,11,42],"
     "\"43_array\":[36,6,21,0,31,60,90,10,11,43],\"44_array\":[36,6,22,0,31,60,90,10,11,44],"
     "\"45_array\":[36,6,23,0,31,60,90,10,11,45],\"46_array\":[36,6,24,0,31,60,90,10,11,46],"
     "\"47_array\":[36,6,25,0,31,60,90,10,11,47],\"48_array\":[36,6,32,0,31,60,90,10,11,48],"
     "\"49_array\":[36,6,33,0,31,60,90,10,11,49],\"4_array\":[36,6,4,0,31,60,90,10,11,4],"
     "\"50_array\":[36,6,34,0,31,60,90,10,11,50],\"51_array\":[36,6,35,0,31,60,90,10,11,51],"
     "\"52_array\":[36,6,36,0,31,60,90,10,11,52],\"5_array\":[36,6,5,0,31,60,90,10,11,5],"
     "\"6_array\":[36,6,6,0,31,60,90,10,11,6],\"7_array\":[36,6,7,0,31,60,90,10,11,7],"
     "\"8_array\":[36,6,8,0,31,60,90,10,11,8],\"9_array\":[36,6,9,0,31,60,90,10,11,9]}",
     read_beyond_end},
    {0xF17C, 97,
     "zel::services::diag::d_f17c::"
     "DataIdentifier_ZelQuorlIdentificationString_extension",
     "zel::services::diag::d_f17c::"
     "DataIdentifier_ZelQuorlIdentificationString",
     "DataIdentifier_ZelQuorlIdentificationString::UDSServiceFailed::2",
     "00000007 5a513132333435 00000008 4857303130323033 00000004 53573031 00000004 30303432",
     "5a513132333435 4857303130323033 53573031 30303432",
     "{\"1_array\":[90,81,49,50,51,52,53],\"2_array\":[72,87,48,49,48,50,48,51],\"3_array\":[83,"
     "87,48,49],\"4_array\":[48,48,52,50]}",
     read_beyond_end},
    {0xF186, 85,
     "zel::services::diag::d_f186::"
     "DataIdentifier_ActiveDiagnosticSession_extension",
     "zel::services::diag::d_f186::"
     "DataIdentifier_ActiveDiagnosticSession",
     "DataIdentifier_ActiveDiagnosticSession::UDSServiceFailed::2",
     "03",
     "03",
     "{\"1_uint8\":3}",
     read_beyond_end},
    {0xF187, 98,
     "zel::services::diag::d_f187::"
     "DataIdentifier_ZelSparePartNumber_extension",
     "zel::services::diag::d_f187::"
     "DataIdentifier_ZelSparePartNumber",
     "DataIdentifier_ZelSparePartNumber::UDSServiceFailed::2",
     "0000000b 5a30303132333435363738",
     "5a30303132333435363738",
     "{\"1_array\":[90,48,48,49,50,51,52,53,54,55,56]}",
     read_beyond_end},
    {0xF189, 96,
     "zel::services::diag::d_f189::"
     "DataIdentifier_ZelApplicationSoftwareVersionNumber_extension",
     "zel::services::diag::d_f189::"
     "DataIdentifier_ZelApplicationSoftwareVersionNumber",
     "DataIdentifier_ZelApplicationSoftwareVersionNumber::UDSServiceFailed::2",
     "00021405",
     "00021405",
     "{\"1_uint32\":136197}",
     read_beyond_end},
    {0xF190, 95,
     "zel::services::diag::d_f190::"
     "DataIdentifier_VehicleIdentificationNumber_extension",
     "zel::services::diag::d_f190::"
     "DataIdentifier_VehicleIdentificationNumber",
     "DataIdentifier_VehicleIdentificationNumber::UDSServiceFailed::2",
     "00000011 5a4c413742344332314b30313233343536",
     "5a4c413742344332314b30313233343536",
     "{\"1_array\":[90,76,65,55,66,52,67,50,49,75,48,49,50,51,52,53,54]}",
     read_beyond_end},
    {0xF195, 80,
     "zel::services::diag::d_f195::"
     "DataIdentifier_SystemSupplierECUSoftwareVersionNumber_extension",
     "zel::services::diag::d_f195::"
     "DataIdentifier_SystemSupplierECUSoftwareVersionNumber",
     "DataIdentifier_SystemSupplierECUSoftwareVersionNumber::UDSServiceFailed::2",
     "00000030 "
     "5355502d535720303431323030204255494c4420323032342d30362d3131202020202020202020202020202020"
     "202020",
     "5355502d535720303431323030204255494c4420323032342d30362d3131202020202020202020202020202020"
     "202020",
     "{\"1_array\":[83,85,80,45,83,87,32,48,52,49,50,48,48,32,66,85,73,76,68,32,50,48,50,52,45,48,"
     "54,45,49,49,32,32,32,32,32,32,32,32,32,32,32,32,32,32,32,32,32,32]}",
     read_beyond_end},
    {0xF197, 99,
     "zel::services::diag::d_f197::"
     "DataIdentifier_ZelSystemNameOrEngineType_extension",
     "zel::services::diag::d_f197::"
     "DataIdentifier_ZelSystemNameOrEngineType",
     "DataIdentifier_ZelSystemNameOrEngineType::UDSServiceFailed::2",
     "0000000d 5a47572d43454e5452414c3031",
     "5a47572d43454e5452414c3031",
     "{\"1_array\":[90,71,87,45,67,69,78,84,82,65,76,48,49]}",
     read_beyond_end},
    {0xF19E, 86,
     "zel::services::diag::d_f19e::"
     "DataIdentifier_ASAMODXFileIdentifier_extension",
     "zel::services::diag::d_f19e::"
     "DataIdentifier_ASAMODXFileIdentifier",
     "DataIdentifier_ASAMODXFileIdentifier::UDSServiceFailed::2",
     "00000012 45565f5a47575f43454e5452414c5f303031",
     "45565f5a47575f43454e5452414c5f303031",
     "{\"1_vector\":[69,86,95,90,71,87,95,67,69,78,84,82,65,76,95,48,48,49]}",
     vector_too_long},
    {0xF1A2, 87,
     "zel::services::diag::d_f1a2::"
     "DataIdentifier_ASAMODXFileVersion_extension",
     "zel::services::diag::d_f1a2::"
     "DataIdentifier_ASAMODXFileVersion",
     "DataIdentifier_ASAMODXFileVersion::UDSServiceFailed::2",
     "00000006 303032303031",
     "303032303031",
     "{\"1_array\":[48,48,50,48,48,49]}",
     read_beyond_end},
    {0xF1AA, 100,
     "zel::services::diag::d_f1aa::"
     "DataIdentifier_ZelWorkshopSystemName_extension",
     "zel::services::diag::d_f1aa::"
     "DataIdentifier_ZelWorkshopSystemName",
     "DataIdentifier_ZelWorkshopSystemName::UDSServiceFailed::2",
     "00000005 5a47573031",
     "5a47573031",
     "{\"1_array\":[90,71,87,48,49]}",
     read_beyond_end},
    {0xF1AB, 83,
     "zel::services::diag::d_f1ab::"
     "DataIdentifier_ZelLogicalSoftwareBlockVersion_extension",
     "zel::services::diag::d_f1ab::"
     "DataIdentifier_ZelLogicalSoftwareBlockVersion",
     "DataIdentifier_ZelLogicalSoftwareBlockVersion::UDSServiceFailed::2",
     "00020101 00030202 00040303 00010404 00020505 00030606 00040007 00010108 00020209 0003030a "
     "0004040b 0001050c 0002060d 0003000e 0004010f 00010210 00020311 00030412 00040513 00010614 "
     "00020015 00030116 00040217 00010318 00020419 0003051a 0004061b 0001001c 0002011d 0003021e "
     "0004031f 00010420 00020521 00030622 00040023 00010124 00020225 00030326 00040427 00010528 "
     "00020629 0003002a 0004012b 0001022c 0002032d 0003042e 0004052f 00010630 00020031 00030132 "
     "00040233 00010334",
     "00020101 00030202 00040303 00010404 00020505 00030606 00040007 00010108 00020209 0003030a "
     "0004040b 0001050c 0002060d 0003000e 0004010f 00010210 00020311 00030412 00040513 00010614 "
     "00020015 00030116 00040217 00010318 00020419 0003051a 0004061b 0001001c 0002011d 0003021e "
     "0004031f 00010420 00020521 00030622 00040023 00010124 00020225 00030326 00040427 00010528 "
     "00020629 0003002a 0004012b 0001022c 0002032d 0003042e 0004052f 00010630 00020031 00030132 "
     "00040233 00010334",
     "{\"10_uint32\":197386,\"11_uint32\":263179,\"12_uint32\":66828,\"13_uint32\":132621,"
     "\"14_uint32\":196622,\"15_uint32\":262415,\"16_uint32\":66064,\"17_uint32\":131857,"
     "\"18_uint32\":197650,\"19_uint32\":263443,\"1_uint32\":131329,\"20_uint32\":67092,"
     "\"21_uint32\":131093,\"22_uint32\":196886,\"23_uint32\":262679,\"24_uint32\":66328,"
     "\"25_uint32\":132121,\"26_uint32\":197914,\"27_uint32\":263707,\"28_uint32\":65564,"
     "\"29_uint32\":131357,\"2_uint32\":197122,\"30_uint32\":197150,\"31_uint32\":262943,"
     "\"32_uint32\":66592,\"33_uint32\":132385,\"34_uint32\":198178,\"35_uint32\":262179,"
     "\"36_uint32\":65828,\"37_uint32\":131621,\"38_uint32\":197414,\"39_uint32\":263207,"
     "\"3_uint32\":262915,\"40_uint32\":66856,\"41_uint32\":132649,\"42_uint32\":196650,"
     "\"43_uint32\":262443,\"44_uint32\":66092,\"45_uint32\":131885,\"46_uint32\":197678,"
     "\"47_uint32\":263471,\"48_uint32\":67120,\"49_uint32\":131121,\"4_uint32\":66564,"
     "\"50_uint32\":196914,\"51_uint32\":262707,\"52_uint32\":66356,\"5_uint32\":132357,"
     "\"6_uint32\":198150,\"7_uint32\":262151,\"8_uint32\":65800,\"9_uint32\":131593}",
     read_beyond_end},
    {0xF1AF, 88,
     "zel::services::diag::d_f1af::"
     "DataIdentifier_AUTOSARStandardApplicationSoftwareIdentification_extension",
     "zel::services::diag::d_f1af::"
     "DataIdentifier_AUTOSARStandardApplicationSoftwareIdentification",
     "DataIdentifier_AUTOSARStandardApplicationSoftwareIdentification::UDSServiceFailed::2",
     "0000000d 4155544f53415220342e332e31",
     "4155544f53415220342e332e31",
     "{\"1_vector\":[65,85,84,79,83,65,82,32,52,46,51,46,49]}",
     vector_too_long},
    {0xF1B1, 101,
     "zel::services::diag::d_f1b1::"
     "DataIdentifier_ZelApplicationDataSetIdentification_extension",
     "zel::services::diag::d_f1b1::"
     "DataIdentifier_ZelApplicationDataSetIdentification",
     "DataIdentifier_ZelApplicationDataSetIdentification::UDSServiceFailed::2",
     "0000000e 44532d303034322d303130323033",
     "44532d303034322d303130323033",
     "{\"1_array\":[68,83,45,48,48,52,50,45,48,49,48,50,48,51]}",
     read_beyond_end},
    {0xF1B3, 102,
     "zel::services::diag::d_f1b3::"
     "DataIdentifier_ZelDataSetName_extension",
     "zel::services::diag::d_f1b3::"
     "DataIdentifier_ZelDataSetName",
     "DataIdentifier_ZelDataSetName::UDSServiceFailed::2",
     "0000001d 5a47575f43454e5452414c5f56415249414e545f434f44494e475f3031",
     "5a47575f43454e5452414c5f56415249414e545f434f44494e475f3031",
     "{\"1_array\":[90,71,87,95,67,69,78,84,82,65,76,95,86,65,82,73,65,78,84,95,67,79,68,73,78,71,"
     "95,48,49]}",
     read_beyond_end},
    {0xF1B4, 93,
     "zel::services::diag::d_f1b4::"
     "DataIdentifier_TechnicalSpecificationsVersion_extension",
     "zel::services::diag::d_f1b4::"
     "DataIdentifier_TechnicalSpecificationsVersion",
     "DataIdentifier_TechnicalSpecificationsVersion::UDSServiceFailed::2",
     "0b 16 21 2c 37 42 4d 58 63 6e 79 84 8f 9a a5 b0 bb c6 d1 dc e7 f2 fd 08 13 1e",
     "0b 16 21 2c 37 42 4d 58 63 6e 79 84 8f 9a a5 b0 bb c6 d1 dc e7 f2 fd 08 13 1e",
     "{\"10_uint8\":110,\"11_uint8\":121,\"12_uint8\":132,\"13_uint8\":143,\"14_uint8\":154,"
     "\"15_uint8\":165,\"16_uint8\":176,\"17_uint8\":187,\"18_uint8\":198,\"19_uint8\":209,"
     "\"1_uint8\":11,\"20_uint8\":220,\"21_uint8\":231,\"22_uint8\":242,\"23_uint8\":253,"
     "\"24_uint8\":8,\"25_uint8\":19,\"26_uint8\":30,\"2_uint8\":22,\"3_uint8\":33,\"4_uint8\":44,"
     "\"5_uint8\":55,\"6_uint8\":66,\"7_uint8\":77,\"8_uint8\":88,\"9_uint8\":99}",
     read_beyond_end},
    {0xF1B6, 92,
     "zel::services::diag::d_f1b6::"
     "DataIdentifier_SystemIdentification_extension",
     "zel::services::diag::d_f1b6::"
     "DataIdentifier_SystemIdentification",
     "DataIdentifier_SystemIdentification::UDSServiceFailed::2",
     "0a21 0003",
     "0a21 0003",
     "{\"1_uint16\":2593,\"2_uint16\":3}",
     read_beyond_end},
    {0xF1D5, 90,
     "zel::services::diag::d_f1d5::"
     "DataIdentifier_KWTProjectData_extension",
     "zel::services::diag::d_f1d5::"
     "DataIdentifier_KWTProjectData",
     "DataIdentifier_KWTProjectData::UDSServiceFailed::2",
     "02 0001e240 05 01",
     "02 0001e240 05 01",
     "{\"1_uint8\":2,\"2_uint32\":123456,\"3_uint8\":5,\"4_uint8\":1}",
     read_beyond_end},
    {0xF1DF, 89,
     "zel::services::diag::d_f1df::"
     "DataIdentifier_ECUProgrammingInformation_extension",
     "zel::services::diag::d_f1df::"
     "DataIdentifier_ECUProgrammingInformation",
     "DataIdentifier_ECUProgrammingInformation::UDSServiceFailed::2",
     "01",
     "01",
     "{\"1_uint8\":1}",
     read_beyond_end},
};
// clang-format on

}  // namespace served_dids
