#pragma once

// Member visitor of a generated record (a method result or argument list):
// DIAG_MEMBERS(member_1, member_2, ...) inside the record gives it `visit`,
// which calls the visitor once per member in declaration order.
namespace drim::com::detail {
template <typename Visitor, typename... Members>
void visit_each(Visitor& visitor, Members&... members) {
  (visitor(members), ...);
}
}  // namespace drim::com::detail

#define DIAG_MEMBERS(...)                                        \
  template <typename Visitor>                                    \
  void visit(Visitor& visitor) {                                 \
    ::drim::com::detail::visit_each(visitor, __VA_ARGS__);       \
  }                                                              \
  template <typename Visitor>                                    \
  void visit(Visitor& visitor) const {                           \
    ::drim::com::detail::visit_each(visitor, __VA_ARGS__);       \
  }
