/*
 * Tests grammar codes in two ways, by a search of a fixed sorted table and by their first letter;
 * a table code such as "upto" passes both, "to" only the second.
 */
#include "translator/lexical/CompanionCodes.h"

#include <algorithm>
#include <array>

namespace {

// Sorted, for the binary search.
constexpr std::array<std::string_view, 26> kBuiltInCompanionCodes = {
    "as_clause",
    "beginning_concluding",
    "by_year",
    "during_year",
    "for_sake",
    "from_into",
    "from_through",
    "from_till",
    "from_to",
    "in_age",
    "in_behalf",
    "in_month_year",
    "in_ones_way",
    "in_year",
    "like_x",
    "of_year",
    "on_behalf",
    "on_day_mo_year",
    "on_day_month_year",
    "through_month_year",
    "through_year",
    "time_mo_year",
    "two_and_two",
    "upto",
    "wherever",
    "x_times",
};

// An entry added out of order stops the build here; the binary search could otherwise miss codes
// that are in the table.
static_assert(std::is_sorted(kBuiltInCompanionCodes.begin(), kBuiltInCompanionCodes.end()));

}  // namespace

bool IsBuiltInCompanionCode(std::string_view code) {
  return std::binary_search(kBuiltInCompanionCodes.begin(), kBuiltInCompanionCodes.end(), code);
}

bool IsCompanionCode(std::string_view code) {
  return !code.empty() && code.front() >= 'a' && code.front() <= 'z';
}
