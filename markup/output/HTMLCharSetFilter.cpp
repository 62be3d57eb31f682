// Writes the characters of translated text that the markup scheme names as references.
#include "markup/output/HTMLCharSetFilter.h"

#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"

HTMLCharSetFilter::HTMLCharSetFilter(Producer* upstream, MarkupTags* tags,
                                     TokenIdAllocator* allocator, TokenTextStore* store)
    : Filter(upstream), tags_(tags) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
}

HTMLCharSetFilter::~HTMLCharSetFilter() = default;

bool HTMLCharSetFilter::EscapeText(std::u16string& text) const {
  if (tags_ == nullptr) return false;
  const MarkupTags::CharRefTable& names = tags_->CharRefs();
  if (names.empty()) return false;
  std::u16string escaped;
  escaped.reserve(text.size() + 16);
  bool changed = false;
  for (const char16_t unit : text) {
    const auto found = names.find(unit);
    if (found == names.end()) {
      escaped.push_back(unit);
      continue;
    }
    escaped.push_back(u'&');
    escaped.append(found->second);
    escaped.push_back(u';');
    changed = true;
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

TokenId* HTMLCharSetFilter::NextToken(TokenId* out) {
  GetProducer()->NextToken(out);
  if (IsClassifiedMarkup(*out)) return out;
  const char16_t* text = nullptr;
  int length = 0;
  if (!GetTokenTextStore()->GetTextAndLength(*out, &text, &length)) return out;
  std::u16string escaped(text, static_cast<std::size_t>(length));
  if (EscapeText(escaped))
    GetTokenTextStore()->SetText(*out, escaped.data(), static_cast<uint32_t>(escaped.size()));
  return out;
}
