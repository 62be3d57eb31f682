// Close matches by edit distance.
#include "grammar/source/CloseMatches.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr size_t kMaxSuggestions = 3;

// The cast keeps negative chars away from tolower, which takes only unsigned char values or EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The optimal string alignment distance in half edits: a change of case alone costs 1, any other
// edit 2.
size_t HalfEdits(std::string_view a, std::string_view b, size_t limit) {
  const size_t n = a.size();
  const size_t m = b.size();
  // The difference in length is a lower bound on the insertions or deletions needed, so limit + 1
  // answers "too far" without filling the table.
  if ((n > m ? n - m : m - n) * 2 > limit) return limit + 1;
  std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
  for (size_t i = 0; i <= n; ++i) d[i][0] = i * 2;
  for (size_t j = 0; j <= m; ++j) d[0][j] = j * 2;
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : Lower(a[i - 1]) == Lower(b[j - 1]) ? 1 : 2;
      d[i][j] = std::min({d[i - 1][j] + 2, d[i][j - 1] + 2, d[i - 1][j - 1] + change});
      // Swapped neighbours cost one whole edit: "form" against "from" gives 2, where two
      // substitutions would give 4.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 2);
      }
    }
  }
  return d[n][m];
}

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// The limit is in half edits: a name of nine letters gets 9 / 4 = 2 whole edits, so 4.
std::vector<std::string> CloseMatches(std::string_view name,
                                      const std::vector<std::string_view>& known) {
  // Whole edits allowed: a quarter of the name, at least one.
  const size_t limit = std::max<size_t>(1, name.size() / 4) * 2;
  std::vector<std::pair<size_t, size_t>> found;  // distance, index
  for (size_t i = 0; i < known.size(); ++i) {
    if (known[i] == name) continue;
    const bool caseOnly = known[i].size() == name.size() &&
                          std::equal(name.begin(), name.end(), known[i].begin(),
                                     [](char a, char b) { return Lower(a) == Lower(b); });
    // Case-only matches skip HalfEdits, which could put them past the limit: "NOUN" against "noun"
    // would cost 4 where 2 is allowed. As 0 they also sort first.
    const size_t distance = caseOnly ? 0 : HalfEdits(name, known[i], limit);
    if (distance <= limit) found.emplace_back(distance, i);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> names;
  for (const auto& [distance, i] : found) {
    if (names.size() == kMaxSuggestions) break;
    // A name listed twice in known must not take up two of the places.
    if (std::find(names.begin(), names.end(), known[i]) == names.end()) {
      names.emplace_back(known[i]);
    }
  }
  return names;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& known) {
  const std::vector<std::string> names = CloseMatches(name, known);
  if (names.empty()) return {};
  std::string text = "; did you mean ";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += Quote(names[i]);
  }
  return text + "?";
}
