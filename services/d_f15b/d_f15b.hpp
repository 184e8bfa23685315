#pragma once

#include "foundation/service_declaration.hpp"

// Fingerprint and programming date of the 52 logical software blocks: one
// 10-byte array per block, passed through unchanged (520 bytes in the record).
DIAG_DATA_IDENTIFIER(d_f15b, DataIdentifier_FingerprintAndProgrammingDateOfLogicalSoftwareBlocks,
                     std::array<std::uint8_t, 10> member_1, member_2, member_3, member_4, member_5,
                                                  member_6, member_7, member_8, member_9, member_10,
                                                  member_11, member_12, member_13, member_14,
                                                  member_15, member_16, member_17, member_18,
                                                  member_19, member_20, member_21, member_22,
                                                  member_23, member_24, member_25, member_26,
                                                  member_27, member_28, member_29, member_30,
                                                  member_31, member_32, member_33, member_34,
                                                  member_35, member_36, member_37, member_38,
                                                  member_39, member_40, member_41, member_42,
                                                  member_43, member_44, member_45, member_46,
                                                  member_47, member_48, member_49, member_50,
                                                  member_51, member_52;
                     DIAG_MEMBERS(member_1, member_2, member_3, member_4, member_5, member_6,
                                  member_7, member_8, member_9, member_10, member_11, member_12,
                                  member_13, member_14, member_15, member_16, member_17, member_18,
                                  member_19, member_20, member_21, member_22, member_23, member_24,
                                  member_25, member_26, member_27, member_28, member_29, member_30,
                                  member_31, member_32, member_33, member_34, member_35, member_36,
                                  member_37, member_38, member_39, member_40, member_41, member_42,
                                  member_43, member_44, member_45, member_46, member_47, member_48,
                                  member_49, member_50, member_51, member_52))
