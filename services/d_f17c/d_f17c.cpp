/*
 * Expands DIAG_SERVICE_FACTORY for d_f17c's identification string of 7, 8, 4 and 4 bytes, 23 in
 * all.
 */
#include "services/d_f17c/d_f17c.hpp"

DIAG_SERVICE_FACTORY(d_f17c, DataIdentifier_ZelQuorlIdentificationString, Extension_data_identifier)
