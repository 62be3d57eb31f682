// Writes the characters of translated text that the markup scheme names as references.
#include "markup/output/HTMLCharSetFilter.h"

#include <array>
#include <cstdio>

#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"
#include "platform/CodePage.h"

namespace {

// Folds A to Z alone and passes other units through, so the result does not depend on a locale.
char16_t LowerAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::u16string LowerAscii(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) c = LowerAscii(c);
  return lower;
}

// The longest reference for a Unicode character, "&#x10FFFF;", takes ten characters and a
// terminating zero, so the buffer of sixteen is enough. The text is pure ASCII, which is why each
// char can be widened by a plain cast.
void AppendNumericReference(std::u16string& out, char32_t character) {
  char digits[16];
  const int length =
      std::snprintf(digits, sizeof digits, "&#x%X;", static_cast<unsigned>(character));
  for (int i = 0; i < length; ++i) out.push_back(static_cast<char16_t>(digits[i]));
}

}  // namespace

HTMLCharSetFilter::HTMLCharSetFilter(Producer* upstream, MarkupTags* tags,
                                     TokenIdAllocator* allocator, TokenTextStore* store)
    : Filter(upstream), tags_(tags) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
}

HTMLCharSetFilter::~HTMLCharSetFilter() = default;

void HTMLCharSetFilter::SetOutputCharset(std::u16string_view name) {
  // Reset first, so that an empty name undoes what an earlier call had set.
  repertoire_ = Repertoire::All;
  if (name.empty()) return;
  const std::u16string lower = LowerAscii(name);
  static constexpr std::array<std::pair<std::u16string_view, Repertoire>, 17> kNames = {{
      {u"utf-8", Repertoire::All},
      {u"utf8", Repertoire::All},
      {u"utf-16", Repertoire::All},
      {u"utf-16le", Repertoire::All},
      {u"utf-16be", Repertoire::All},
      {u"us-ascii", Repertoire::Ascii},
      {u"ascii", Repertoire::Ascii},
      {u"iso-8859-1", Repertoire::Latin1},
      {u"latin1", Repertoire::Latin1},
      {u"l1", Repertoire::Latin1},
      {u"windows-1252", Repertoire::CodePage1252},
      {u"cp1252", Repertoire::CodePage1252},
      {u"shift_jis", Repertoire::ShiftJis},
      {u"sjis", Repertoire::ShiftJis},
      {u"windows-31j", Repertoire::ShiftJis},
      {u"cp932", Repertoire::ShiftJis},
      {u"x-sjis", Repertoire::ShiftJis},
  }};
  // Set before the search, so a name that matches no row stays at ASCII. The comparison is of the
  // whole name without trimming: "UTF-8" matches once folded, but the same name with a blank in
  // front does not.
  repertoire_ = Repertoire::Ascii;
  for (const auto& [known, repertoire] : kNames) {
    if (lower == known) repertoire_ = repertoire;
  }
}

bool HTMLCharSetFilter::Holds(char32_t character) const {
  if (character < 0x80) return true;
  switch (repertoire_) {
    case Repertoire::All:
      return true;
    case Repertoire::Ascii:
      return false;
    case Repertoire::Latin1:
      return character <= 0xFF;
    case Repertoire::CodePage1252:
    // The code page itself is asked: the character is turned back into UTF-16 and converted, the
    // bytes are dropped, and the flag tells whether a default character had to stand in for it.
    case Repertoire::ShiftJis: {
      std::u16string unit;
      if (character > 0xFFFF) {
        // Splits the character into its surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
        // upper bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
        unit = {static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)),
                static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF))};
      } else {
        unit = {static_cast<char16_t>(character)};
      }
      bool usedDefault = false;
      platform::WideToMultiByte(
          repertoire_ == Repertoire::ShiftJis ? platform::CP_SHIFT_JIS : platform::CP_WINDOWS_1252,
          unit, &usedDefault);
      return !usedDefault;
    }
  }
  return true;
}

// A name is looked up before the character set is considered, so a named character becomes its
// reference even where the set could hold it. The text must be unescaped: where "&" has a name, a
// second pass would escape the "&" of the references that the first one wrote.
bool HTMLCharSetFilter::EscapeText(std::u16string& text) const {
  if (tags_ == nullptr) return false;
  const MarkupTags::CharRefTable& names = tags_->CharRefs();
  const bool numeric = repertoire_ != Repertoire::All;
  // An empty name table alone does not end the work, since a limited character set still needs
  // numeric references.
  if (names.empty() && !numeric) return false;
  std::u16string escaped;
  escaped.reserve(text.size() + 16);
  bool changed = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const auto found = names.find(unit);
    if (found != names.end()) {
      escaped.push_back(u'&');
      escaped.append(found->second);
      escaped.push_back(u';');
      changed = true;
      continue;
    }
    char32_t character = unit;
    // The bound on i + 1 keeps a high surrogate at the end of the text from being paired with
    // something past it.
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    // The reverse of the split in Holds: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which is
    // 0x1F600, written as one reference, "&#x1F600;".
    if (pair) character = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    // A lone surrogate is no character: it goes on as it is.
    const bool lone = !pair && unit >= 0xD800 && unit <= 0xDFFF;
    if (numeric && !lone && !Holds(character)) {
      AppendNumericReference(escaped, character);
      changed = true;
    } else {
      escaped.push_back(unit);
      if (pair) escaped.push_back(text[i + 1]);
    }
    // The low half was dealt with together with the high one; without this step it would be taken
    // again as a lone surrogate.
    if (pair) ++i;
  }
  if (changed) text.swap(escaped);
  return changed;
}

bool HTMLCharSetFilter::IsClassifiedMarkup(TokenId token) const {
  const char16_t* text = nullptr;
  int length = 0;
  return tags_ != nullptr && tags_->IsMarkupToken(token) &&
         GetTokenTextStore()->GetTextAndLength(token, &text, &length) &&
         tags_->ClassifyMarkup(text, static_cast<uint32_t>(length), nullptr, nullptr);
}

// Markup that does not classify goes on to be escaped like text, so its "<" appears as a character
// if the table names it.
TokenId* HTMLCharSetFilter::NextToken(TokenId* out) {
  GetProducer()->NextToken(out);
  if (IsClassifiedMarkup(*out)) return out;
  const char16_t* text = nullptr;
  int length = 0;
  if (!GetTokenTextStore()->GetTextAndLength(*out, &text, &length)) return out;
  // Works on a copy, so the stored text is replaced only after the escaped one is complete, and
  // not at all when nothing changed.
  std::u16string escaped(text, static_cast<std::size_t>(length));
  if (EscapeText(escaped))
    GetTokenTextStore()->SetText(*out, escaped.data(), static_cast<uint32_t>(escaped.size()));
  return out;
}
