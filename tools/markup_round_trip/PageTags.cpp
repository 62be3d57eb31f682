// The tags of an HTML page in order, and whether a translation of the page kept them.
#include "tools/markup_round_trip/PageTags.h"

#include <algorithm>
#include <string_view>

#include "markup/output/CharsetDeclaration.h"

namespace {

// Cuts a page into its tags and checks that a translation kept them in order. PageTags goes from
// one "<" to the next and collects tags, comments and the content of script and style elements,
// dropping the text between. CompareTranslatedTags adapts the source's list to the target
// character set and then compares the two lists place by place. Letter case is folded for ASCII
// only, and only in recognising names; the final comparison is exact.
char16_t FoldAscii(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

bool StartsWithNoCase(std::u16string_view text, std::size_t at, std::u16string_view prefix) {
  // Needs at <= text.size(), or the unsigned subtraction wraps.
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (FoldAscii(text[at + i]) != FoldAscii(prefix[i])) return false;
  return true;
}

bool IsLetter(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

bool IsBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\f';
}

bool IsMeta(const std::u16string& tag) { return StartsWithNoCase(tag, 0, u"<meta"); }

// Where the tag that opens at at ends (the position after its ">"), or npos when it never ends.
// A quote opens a string only where a value starts, after "=" and blanks.
std::size_t TagEnd(std::u16string_view page, std::size_t at) {
  char16_t quote = 0;
  char16_t lastNonBlank = 0;
  for (std::size_t i = at + 1; i < page.size(); ++i) {
    const char16_t unit = page[i];
    if (quote != 0) {
      if (unit == quote) quote = 0;
      continue;
    }
    // In <a title="x>y"> the first ">" belongs to the value and does not end the tag, while the
    // apostrophe in <p don't> opens nothing.
    if ((unit == u'"' || unit == u'\'') && lastNonBlank == u'=') {
      quote = unit;
    } else if (unit == u'>') {
      return i + 1;
    }
    // An opening quote is recorded here as well, so once its string has closed, the "=" before it
    // no longer lets another quote open one.
    if (!IsBlank(unit)) lastNonBlank = unit;
  }
  return std::u16string_view::npos;
}

}  // namespace

std::vector<std::u16string> PageTags(const std::u16string& page) {
  const std::u16string_view text(page);
  std::vector<std::u16string> tags;
  std::size_t at = 0;
  while ((at = text.find(u'<', at)) != std::u16string_view::npos) {
    std::size_t end = std::u16string_view::npos;
    if (text.substr(at).starts_with(u"<!--")) {
      // The search starts behind the opening mark, so its own dashes cannot serve as the end. An
      // unclosed comment runs to the end of the page.
      end = text.find(u"-->", at + 4);
      end = end == std::u16string_view::npos ? text.size() : end + 3;
    } else if (at + 1 < text.size() &&
               (IsLetter(text[at + 1]) || text[at + 1] == u'!' || text[at + 1] == u'?' ||
                (text[at + 1] == u'/' && at + 2 < text.size() && IsLetter(text[at + 2])))) {
      end = TagEnd(text, at);
    }
    // A "<" that opens no tag, as in "a < b", or whose tag never ends counts as text, and the
    // search resumes one unit later.
    if (end == std::u16string_view::npos) {
      ++at;
      continue;
    }
    tags.emplace_back(text.substr(at, end - at));
    // The content of a script or style element is not markup, whatever it holds.
    for (const std::u16string_view raw : {u"script", u"style"}) {
      // A letter after the name means a longer name, such as <scripts>. A closing tag does not
      // match, since a slash follows its "<".
      if (!StartsWithNoCase(text, at + 1, raw) || at + 1 + raw.size() >= text.size() ||
          IsLetter(text[at + 1 + raw.size()]))
        continue;
      // The content becomes one entry of its own, so a change inside a script shows as a
      // difference. The scan stops before the closing tag, which the outer loop then takes as an
      // ordinary tag; without one it runs to the end of the page.
      std::size_t close = end;
      while (close < text.size() && !StartsWithNoCase(text, close, u"</" + std::u16string(raw)))
        ++close;
      if (close > end) tags.emplace_back(text.substr(end, close - end));
      end = close;
    }
    at = end;
  }
  return tags;
}

TagDifference CompareTranslatedTags(const std::vector<std::u16string>& source,
                                    const std::vector<std::u16string>& translation,
                                    const std::u16string& charset) {
  // What the source's tags become when written in charset.
  std::vector<std::u16string> expected = source;
  bool declared = false;
  for (std::u16string& tag : expected) {
    if (IsMeta(tag) && NameCharsetInMetaTag(tag, charset)) declared = true;
    NameEncodingInXmlDeclaration(tag, charset);
  }
  std::vector<std::u16string> written = translation;
  // A source without a declaration may gain exactly this tag, so one copy is taken out before
  // comparing. If the source declares a character set, an added tag counts as a difference.
  if (!declared) {
    const std::u16string added =
        u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + u"\">";
    const auto at = std::find(written.begin(), written.end(), added);
    if (at != written.end()) written.erase(at);
  }
  TagDifference difference;
  while (difference.at < expected.size() && difference.at < written.size() &&
         expected[difference.at] == written[difference.at])
    ++difference.at;
  // Equal prefixes are not enough: with five expected tags and only the first four written, at
  // stops at 4, source holds the fifth tag and translation stays empty.
  difference.same = difference.at == expected.size() && difference.at == written.size();
  if (!difference.same) {
    if (difference.at < expected.size()) difference.source = expected[difference.at];
    if (difference.at < written.size()) difference.translation = written[difference.at];
  }
  return difference;
}
