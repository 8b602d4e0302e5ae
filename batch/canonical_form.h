// The canonical forms of a function as a class states it: the lists of its
// minterms (or maxterms) and don't-cares in the textbook numbering, where
// the map's first variable is the most significant bit, and its truth table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "minimize/boolean_function.h"

namespace kmap {

// The textbook numbers of the ON, don't-care and OFF minterms, in ascending order.
struct TextbookLists {
    std::vector<unsigned> on;
    std::vector<unsigned> dontCare;
    std::vector<unsigned> off;
};
TextbookLists textbookLists(const BooleanFunction& function);

// "F(A, B, C) = Σm(1, 3, 7) + d(2)", or with `productOfSums`
// "F(A, B, C) = ΠM(0, 4, 5, 6) · d(2)"; without don't-cares the d part is left
// out, without variables the list of variables.
std::string canonicalForm(std::string_view name, const std::vector<std::string>& variables,
                          const TextbookLists& lists, bool productOfSums);

// The truth table of functions over the same variables: a line naming the
// variables, " | " and the outputs, then one line per input combination in
// the textbook order, each value 0, 1 or x (a don't-care) under the first
// character of its column's name.
std::string truthTableText(const std::vector<std::string>& variables, const std::vector<std::string>& outputs,
                           const std::vector<const BooleanFunction*>& functions);

}  // namespace kmap
