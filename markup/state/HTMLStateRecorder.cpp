// The stage that records the markup of each sentence before the sentence is translated.
#include "markup/state/HTMLStateRecorder.h"

#include <string>

#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"
#include "markup/MarkupTokenKind.h"
#include "markup/state/MarkupStateTracker.h"
#include "platform/UnicodeChar.h"

namespace {

std::u16string UpperCased(const char16_t* text) {
  std::u16string upper(text);
  for (char16_t& unit : upper) unit = platform::ToUpperWide(unit);
  return upper;
}

}  // namespace

bool ContainsNoCase(const char16_t* text, const char16_t* needle) {
  return UpperCased(text).find(UpperCased(needle)) != std::u16string::npos;
}

HTMLStateRecorder::HTMLStateRecorder(Producer* upstream, MarkupTags* tags,
                                     TokenIdAllocator* allocator, TokenTextStore* store,
                                     MarkupStateTracker* tracker)
    : Filter(upstream), tags_(tags), tracker_(tracker) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
}

HTMLStateRecorder::~HTMLStateRecorder() = default;

bool HTMLStateRecorder::ShouldRecord(TokenId token) const {
  const char16_t* text = nullptr;
  if (tags_ == nullptr || !tags_->IsMarkupToken(token) || GetTokenTextStore() == nullptr ||
      !GetTokenTextStore()->GetText(token, &text))
    return true;
  const auto record = tags_->FindTagRecordForMarkup(text);
  if (record != tags_->TagRecords().end() && record->second.flags.dontCopy) return false;
  // A locale declaration names the source's language, which the translation no longer has. A
  // character-set declaration is kept: the tag translator makes it name the character set that
  // the output is written in.
  return !(GetTokenKind(token) == MarkupTokenKind::StartTag &&
           MarkupTags::TagNameIs(*tags_, text, u"META") && ContainsNoCase(text, u"ms.locale"));
}

TokenId* HTMLStateRecorder::NextToken(TokenId* out) {
  GetProducer()->NextToken(out);
  if (ShouldRecord(*out)) tracker_->AddToken(*out);
  return out;
}
