#pragma once

// Declaring a service. A service folder, services/<namespace>/, holds one
// header with its declaration: the record types of its result (plain structs
// with DIAG_MEMBERS, or a shared layout from services/layouts.hpp) and one of
//
//   DIAG_DATA_IDENTIFIER(namespace, Service, Output)
//   DIAG_ROUTINE_START(namespace, Service, (Start argument types...), Output)
//   DIAG_ROUTINE_FULL(namespace, Service, (Start argument types...), Output)
//
// which give, in zel::services::diag::<namespace>, the service class with its
// methods and its application error, the proxy class and the extension class.
// Output is the record of Read::Output, Start::Output or RequestResults::Output
// (named from inside the namespace). The factory, the served state and the
// table position follow from the folder and the catalogue row, in code the
// build generates (DIAG_SERVICE_FACTORY). Each kind is one header of
// foundation/kinds/.
#include "foundation/kinds/data_identifier.hpp"
#include "foundation/kinds/routine_full.hpp"
#include "foundation/kinds/routine_start.hpp"
