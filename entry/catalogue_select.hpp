#pragma once

// Row filters over the catalogue: DIAG_IF_DID_<kind>(...) keeps its argument for
// data identifiers, DIAG_IF_RID_<kind>(...) for routines.
#define DIAG_IF_DID_data(...) __VA_ARGS__
#define DIAG_IF_DID_routine_start(...)
#define DIAG_IF_DID_routine_full(...)
#define DIAG_IF_RID_data(...)
#define DIAG_IF_RID_routine_start(...) __VA_ARGS__
#define DIAG_IF_RID_routine_full(...) __VA_ARGS__
