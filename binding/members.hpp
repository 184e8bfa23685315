/*
 * Gives a generated record a visit member that hands each listed member to a visitor, in the order
 * the list gives. DIAG_MEMBERS takes the member names and defines two visit templates, one for
 * mutable and one for const records. Both forward to visit_each, which calls the visitor once per
 * member through a comma fold. DIAG_MEMBER_NAMES(N) builds the names member_1 to member_N from a
 * chain of numbered macros, and DIAG_UNIFORM_MEMBERS joins both to declare N members of one type
 * with their visitor.
 */
#pragma once

// Member visitor of a generated record (a method result or argument list):
// DIAG_MEMBERS(member_1, member_2, ...) inside the record gives it `visit`,
// which calls the visitor once per member in declaration order.
namespace drim::com::detail {
// The comma fold evaluates the calls strictly left to right, so a visitor that counts or appends
// sees the members in declaration order. The visitor is taken by reference, so what it gathers
// stays in the caller's object after the call, and a temporary visitor cannot be passed. The
// members are passed by reference too, with no copies.
template <typename Visitor, typename... Members>
void visit_each(Visitor& visitor, Members&... members) {
  (visitor(members), ...);
}
}  // namespace drim::com::detail

// Both overloads expand the same name list. On a const record the second is chosen and Members
// deduce as const types, so the visitor gets const references and must accept them. The names
// given must be members of the record the macro sits in.
#define DIAG_MEMBERS(...)                                        \
  template <typename Visitor>                                    \
  void visit(Visitor& visitor) {                                 \
    ::drim::com::detail::visit_each(visitor, __VA_ARGS__);       \
  }                                                              \
  template <typename Visitor>                                    \
  void visit(Visitor& visitor) const {                           \
    ::drim::com::detail::visit_each(visitor, __VA_ARGS__);       \
  }

// DIAG_MEMBER_NAMES(N): the names member_1, ..., member_N (N up to 64), for
// records whose members all have one type.
#define DIAG_MEMBER_NAMES_1 member_1
// Each level expands the one below and appends one name, so after rescanning DIAG_MEMBER_NAMES_3
// becomes member_1, member_2, member_3.
#define DIAG_MEMBER_NAMES_2 DIAG_MEMBER_NAMES_1, member_2
#define DIAG_MEMBER_NAMES_3 DIAG_MEMBER_NAMES_2, member_3
#define DIAG_MEMBER_NAMES_4 DIAG_MEMBER_NAMES_3, member_4
#define DIAG_MEMBER_NAMES_5 DIAG_MEMBER_NAMES_4, member_5
#define DIAG_MEMBER_NAMES_6 DIAG_MEMBER_NAMES_5, member_6
#define DIAG_MEMBER_NAMES_7 DIAG_MEMBER_NAMES_6, member_7
#define DIAG_MEMBER_NAMES_8 DIAG_MEMBER_NAMES_7, member_8
#define DIAG_MEMBER_NAMES_9 DIAG_MEMBER_NAMES_8, member_9
#define DIAG_MEMBER_NAMES_10 DIAG_MEMBER_NAMES_9, member_10
#define DIAG_MEMBER_NAMES_11 DIAG_MEMBER_NAMES_10, member_11
#define DIAG_MEMBER_NAMES_12 DIAG_MEMBER_NAMES_11, member_12
#define DIAG_MEMBER_NAMES_13 DIAG_MEMBER_NAMES_12, member_13
#define DIAG_MEMBER_NAMES_14 DIAG_MEMBER_NAMES_13, member_14
#define DIAG_MEMBER_NAMES_15 DIAG_MEMBER_NAMES_14, member_15
#define DIAG_MEMBER_NAMES_16 DIAG_MEMBER_NAMES_15, member_16
#define DIAG_MEMBER_NAMES_17 DIAG_MEMBER_NAMES_16, member_17
#define DIAG_MEMBER_NAMES_18 DIAG_MEMBER_NAMES_17, member_18
#define DIAG_MEMBER_NAMES_19 DIAG_MEMBER_NAMES_18, member_19
#define DIAG_MEMBER_NAMES_20 DIAG_MEMBER_NAMES_19, member_20
#define DIAG_MEMBER_NAMES_21 DIAG_MEMBER_NAMES_20, member_21
#define DIAG_MEMBER_NAMES_22 DIAG_MEMBER_NAMES_21, member_22
#define DIAG_MEMBER_NAMES_23 DIAG_MEMBER_NAMES_22, member_23
#define DIAG_MEMBER_NAMES_24 DIAG_MEMBER_NAMES_23, member_24
#define DIAG_MEMBER_NAMES_25 DIAG_MEMBER_NAMES_24, member_25
#define DIAG_MEMBER_NAMES_26 DIAG_MEMBER_NAMES_25, member_26
#define DIAG_MEMBER_NAMES_27 DIAG_MEMBER_NAMES_26, member_27
#define DIAG_MEMBER_NAMES_28 DIAG_MEMBER_NAMES_27, member_28
#define DIAG_MEMBER_NAMES_29 DIAG_MEMBER_NAMES_28, member_29
#define DIAG_MEMBER_NAMES_30 DIAG_MEMBER_NAMES_29, member_30
#define DIAG_MEMBER_NAMES_31 DIAG_MEMBER_NAMES_30, member_31
#define DIAG_MEMBER_NAMES_32 DIAG_MEMBER_NAMES_31, member_32
#define DIAG_MEMBER_NAMES_33 DIAG_MEMBER_NAMES_32, member_33
#define DIAG_MEMBER_NAMES_34 DIAG_MEMBER_NAMES_33, member_34
#define DIAG_MEMBER_NAMES_35 DIAG_MEMBER_NAMES_34, member_35
#define DIAG_MEMBER_NAMES_36 DIAG_MEMBER_NAMES_35, member_36
#define DIAG_MEMBER_NAMES_37 DIAG_MEMBER_NAMES_36, member_37
#define DIAG_MEMBER_NAMES_38 DIAG_MEMBER_NAMES_37, member_38
#define DIAG_MEMBER_NAMES_39 DIAG_MEMBER_NAMES_38, member_39
#define DIAG_MEMBER_NAMES_40 DIAG_MEMBER_NAMES_39, member_40
#define DIAG_MEMBER_NAMES_41 DIAG_MEMBER_NAMES_40, member_41
#define DIAG_MEMBER_NAMES_42 DIAG_MEMBER_NAMES_41, member_42
#define DIAG_MEMBER_NAMES_43 DIAG_MEMBER_NAMES_42, member_43
#define DIAG_MEMBER_NAMES_44 DIAG_MEMBER_NAMES_43, member_44
#define DIAG_MEMBER_NAMES_45 DIAG_MEMBER_NAMES_44, member_45
#define DIAG_MEMBER_NAMES_46 DIAG_MEMBER_NAMES_45, member_46
#define DIAG_MEMBER_NAMES_47 DIAG_MEMBER_NAMES_46, member_47
#define DIAG_MEMBER_NAMES_48 DIAG_MEMBER_NAMES_47, member_48
#define DIAG_MEMBER_NAMES_49 DIAG_MEMBER_NAMES_48, member_49
#define DIAG_MEMBER_NAMES_50 DIAG_MEMBER_NAMES_49, member_50
#define DIAG_MEMBER_NAMES_51 DIAG_MEMBER_NAMES_50, member_51
#define DIAG_MEMBER_NAMES_52 DIAG_MEMBER_NAMES_51, member_52
#define DIAG_MEMBER_NAMES_53 DIAG_MEMBER_NAMES_52, member_53
#define DIAG_MEMBER_NAMES_54 DIAG_MEMBER_NAMES_53, member_54
#define DIAG_MEMBER_NAMES_55 DIAG_MEMBER_NAMES_54, member_55
#define DIAG_MEMBER_NAMES_56 DIAG_MEMBER_NAMES_55, member_56
#define DIAG_MEMBER_NAMES_57 DIAG_MEMBER_NAMES_56, member_57
#define DIAG_MEMBER_NAMES_58 DIAG_MEMBER_NAMES_57, member_58
#define DIAG_MEMBER_NAMES_59 DIAG_MEMBER_NAMES_58, member_59
#define DIAG_MEMBER_NAMES_60 DIAG_MEMBER_NAMES_59, member_60
#define DIAG_MEMBER_NAMES_61 DIAG_MEMBER_NAMES_60, member_61
#define DIAG_MEMBER_NAMES_62 DIAG_MEMBER_NAMES_61, member_62
#define DIAG_MEMBER_NAMES_63 DIAG_MEMBER_NAMES_62, member_63
// Sixty-four is the top of the chain; a larger count has no macro to paste into.
#define DIAG_MEMBER_NAMES_64 DIAG_MEMBER_NAMES_63, member_64
// N is pasted as a token before any expansion, so it must be written as a decimal literal from 1
// to 64. A macro name or an expression such as 2+1 forms a different token. For example,
// DIAG_UNIFORM_MEMBERS(3, std::uint8_t) declares std::uint8_t member_1, member_2, member_3; and a
// visit over those three.
#define DIAG_MEMBER_NAMES(N) DIAG_MEMBER_NAMES_##N

// N members of one type (the arguments after N), member_1 to member_N, with
// their visitor.
#define DIAG_UNIFORM_MEMBERS(N, ...)   \
  __VA_ARGS__ DIAG_MEMBER_NAMES(N);    \
  DIAG_MEMBERS(DIAG_MEMBER_NAMES(N))
