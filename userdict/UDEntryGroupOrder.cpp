// The group order of user-dictionary entries: the order of the file's group-leader index.
#include "userdict/UDEntryInOSS_EX.h"

#include <algorithm>

namespace {

// Ranks two entries by comparing one field after another and returning -1 or 1 at the first
// difference, so the sequence of the tests is itself the sort order. Word forms are compared
// without ASCII case first and exactly only to break a tie; the other texts are compared exactly.
// Folding turns A to Z into a to z and leaves accented letters as they are.
char16_t FoldAsciiUpper(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 0x20) : unit;
}

int CompareExactly(const std::u16string& a, const std::u16string& b) {
  const int result = a.compare(b);
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int CompareIgnoringCase(const std::u16string& a, const std::u16string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char16_t x = FoldAsciiUpper(a[i]);
    const char16_t y = FoldAsciiUpper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // A text that is the beginning of the other sorts first: "go" before "Going".
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Ignoring case first, then exactly.
int CompareForm(const std::u16string& a, const std::u16string& b) {
  // "Polish" and "polish" fold to the same text, then the exact pass puts the capital first, so
  // they stay distinct.
  const int folded = CompareIgnoringCase(a, b);
  return folded != 0 ? folded : CompareExactly(a, b);
}

int CompareNumbers(uint32_t a, uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

int UDEntryInOSS_EX::CompareGroupOrder(const UDEntryInOSS_EX& a, const UDEntryInOSS_EX& b) {
  if (const int c = CompareForm(a.SourceInflection[a.Headword()], b.SourceInflection[b.Headword()]);
      c != 0) {
    return c;
  }
  if (const int c = CompareNumbers(a.POS, b.POS); c != 0) return c;
  // Equal headwords may sit in different slots, so all the forms are compared slot by slot, the
  // headword's included.
  for (std::size_t i = 0; i < a.SourceInflection.size(); ++i) {
    if (const int c = CompareForm(a.SourceInflection[i], b.SourceInflection[i]); c != 0) return c;
  }
  if (const int c = CompareExactly(a.TextA, b.TextA); c != 0) return c;
  if (const int c = CompareNumbers(a.VerbType, b.VerbType); c != 0) return c;
  if (const int c = CompareNumbers(a.SubTypeB, b.SubTypeB); c != 0) return c;
  if (const int c = CompareNumbers(a.AdjectiveType, b.AdjectiveType); c != 0) return c;
  // Absent and empty texts are one and the same here, and order before any other text.
  if (const int c = CompareExactly(a.TextD, b.TextD); c != 0) return c;
  if (const int c = CompareExactly(a.TextC, b.TextC); c != 0) return c;
  // The count depends on POS, VerbType and AdjectiveType, which are equal in both entries by now,
  // so a's count holds for b too. Testing the slots earlier could make the result depend on the
  // argument order.
  const uint32_t slots = std::min<uint32_t>(a.ArgumentFrameCount(), 3);
  for (uint32_t i = 0; i < slots; ++i) {
    if (const int c = CompareExactly(a.SemanticSlot[i], b.SemanticSlot[i]); c != 0) return c;
  }
  if (a.POS == kNoun) {
    if (const int c = CompareExactly(a.TextB, b.TextB); c != 0) return c;
  }
  for (std::size_t i = 0; i < a.Preposition.size(); ++i) {
    if (const int c = CompareExactly(a.Preposition[i], b.Preposition[i]); c != 0) return c;
  }
  return 0;
}
