// Suggestions for a misspelt name: the known names closest to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The known names within a few edits of name (insertions, deletions, substitutions and swaps of
// two neighbours; at most a quarter of the name's length, at least one), nearest first and in
// their given order among equals; at most three. A name that differs only in case comes first,
// and elsewhere a change of case counts as half an edit.
std::vector<std::string> CloseMatches(std::string_view name,
                                      const std::vector<std::string_view>& known);

// "; did you mean "a", "b" or "c"?" for the close matches, or "" when there are none.
std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& known);
