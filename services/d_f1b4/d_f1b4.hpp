#pragma once

#include "foundation/service_declaration.hpp"

// Technical specifications version: 26 unsigned bytes, raw on the wire.
DIAG_DATA_IDENTIFIER(d_f1b4, DataIdentifier_TechnicalSpecificationsVersion,
                     std::uint8_t member_1, member_2, member_3, member_4, member_5, member_6,
                                  member_7, member_8, member_9, member_10, member_11, member_12,
                                  member_13, member_14, member_15, member_16, member_17, member_18,
                                  member_19, member_20, member_21, member_22, member_23, member_24,
                                  member_25, member_26;
                     DIAG_MEMBERS(member_1, member_2, member_3, member_4, member_5, member_6,
                                  member_7, member_8, member_9, member_10, member_11, member_12,
                                  member_13, member_14, member_15, member_16, member_17, member_18,
                                  member_19, member_20, member_21, member_22, member_23, member_24,
                                  member_25, member_26))
