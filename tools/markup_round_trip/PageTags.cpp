// The tags of an HTML page in order, and whether a translation of the page kept them.
#include "tools/markup_round_trip/PageTags.h"

#include <algorithm>

#include "core/TokenKind.h"
#include "markup/MarkupTokenKind.h"
#include "markup/output/CharsetDeclaration.h"
#include "tests/support/MarkupInputHarness.h"

namespace {

bool IsMeta(const std::u16string& tag) {
  return tag.size() > 5 && tag[0] == u'<' &&
         std::equal(tag.begin() + 1, tag.begin() + 5, u"meta", [](char16_t a, char16_t b) {
           return (a >= u'A' && a <= u'Z' ? static_cast<char16_t>(a - u'A' + u'a') : a) == b;
         });
}

}  // namespace

std::vector<std::u16string> PageTags(const std::u16string& page) {
  MarkupInputRun run({{TokenKind::Word, page}}, MarkupStage::Tokenizer);
  std::vector<std::u16string> tags;
  for (const TokenId token : run.Tokens()) {
    const int kind = GetTokenKind(token);
    if (kind != MarkupTokenKind::StartTag && kind != MarkupTokenKind::EndTag) continue;
    const char16_t* text = nullptr;
    int length = 0;
    int type = -1;
    if (!run.Store().GetTextAndLength(token, &text, &length) ||
        !run.Tags().ClassifyMarkup(text, static_cast<uint32_t>(length), nullptr, &type) ||
        type == MarkupType::Reference)
      continue;
    // The scanner counts a line end before an end tag, or after a start tag, as part of it:
    // that is layout, not markup.
    std::u16string_view tag(text, static_cast<std::size_t>(length));
    while (!tag.empty() && (tag.front() == u'\n' || tag.front() == u'\r')) tag.remove_prefix(1);
    while (!tag.empty() && (tag.back() == u'\n' || tag.back() == u'\r')) tag.remove_suffix(1);
    tags.emplace_back(tag);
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
  }
  std::vector<std::u16string> written = translation;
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
  difference.same = difference.at == expected.size() && difference.at == written.size();
  if (!difference.same) {
    if (difference.at < expected.size()) difference.source = expected[difference.at];
    if (difference.at < written.size()) difference.translation = written[difference.at];
  }
  return difference;
}
