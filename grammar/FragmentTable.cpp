// The fragment table's rows: a whole sentence costs least, clauses and noun phrases less than
// other phrases.
#include "grammar/FragmentTable.h"

namespace {

constexpr FragmentRow kFragmentRows[] = {
    {"S", 1, false},  {"S0", 3, true},   {"Q0", 3, true},   {"Q1", 3, true},     {"NP", 3, true},
    {"PP", 5, true},  {"VP", 5, true},   {"ADJP", 5, true}, {"ADVP", 5, true},   {"RC1", 7, true},
    {"RC2", 7, true}, {"S01", 7, false}, {"S1", 7, true},   {"NPPOS1", 7, true},
};

}  // namespace

std::span<const FragmentRow> FragmentTable() { return kFragmentRows; }
