// Removes and translates tag attributes on output, as the markup scheme says.
#include "markup/output/HTMLTagTranslator.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTokenKind.h"
#include "markup/output/CharsetDeclaration.h"
#include "markup/output/HTMLStartOfBodyFilter.h"
#include "markup/output/TagAttributeSearch.h"

namespace {

constexpr std::u16string_view kValueEnds = u" \t\n=>";

// A mapped value written so that it cannot end its attribute or its tag early: inside quotes its
// quote character becomes a reference; a bare value that would no longer be one word is quoted.
std::u16string FitMappedValue(const std::u16string& mapped, char16_t quote) {
  // A zero quote means that the value stood bare in the tag.
  const bool addQuotes = quote == u'\0';
  if (addQuotes) {
    // An empty value cannot stay bare, as nothing would follow the "=", so it is written as two
    // quotes.
    if (!mapped.empty() && mapped.find_first_of(u" \t\n\r\f=>\"'`<") == std::u16string::npos)
      return mapped;
    quote = u'"';
  }
  // In double quotes, say "hi" comes out as say &quot;hi&quot;, while single quotes in it stay. A
  // bare value mapped to two words gets double quotes around it, and a single plain word is
  // returned as it is.
  const std::u16string_view written = quote == u'"' ? u"&quot;" : u"&#39;";
  std::u16string fitted;
  if (addQuotes) fitted.push_back(quote);
  for (const char16_t unit : mapped) {
    if (unit == quote)
      fitted.append(written);
    else
      fitted.push_back(unit);
  }
  if (addQuotes) fitted.push_back(quote);
  return fitted;
}

}  // namespace

HTMLTagTranslator::HTMLTagTranslator(Producer* upstream, MarkupTags* tags,
                                     TokenIdAllocator* allocator, TokenTextStore* store)
    : Filter(upstream), tags_(tags) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
}

HTMLTagTranslator::~HTMLTagTranslator() = default;

// Returns the value as it came. MapAttributeValue then finds no difference and leaves the tag's
// text alone, though it still reports the attribute as found.
std::u16string HTMLTagTranslator::MapAttributeText(const std::u16string& value) { return value; }

bool HTMLTagTranslator::MarkupText(TokenId token, std::u16string* text) const {
  const char16_t* stored = nullptr;
  int length = 0;
  if (tags_ == nullptr || !tags_->IsMarkupToken(token) ||
      !GetTokenTextStore()->GetTextAndLength(token, &stored, &length))
    return false;
  text->assign(stored, static_cast<std::size_t>(length));
  return true;
}

// The changed text goes under a new id of the same kind. The old token keeps its text, so whoever
// still holds its id reads the tag as the document wrote it.
TokenId HTMLTagTranslator::Reissue(TokenId token, const std::u16string& text) {
  TokenId fresh = 0;
  GetTokenIdAllocator()->NewToken(&fresh, GetTokenKind(token));
  GetTokenTextStore()->SetText(fresh, text.data(), static_cast<uint32_t>(text.size()));
  return fresh;
}

// Each name is searched for afresh in the already shortened tag, since an erase shifts the offsets
// behind it. The token is reissued once, after all names, and not at all when none was found.
TokenId HTMLTagTranslator::DropAttributes(TokenId token, const MarkupTagRecord& record) {
  std::u16string tag;
  if (!MarkupText(token, &tag)) return token;
  bool changed = false;
  for (const std::u16string& name : record.dontCopyAttributes) {
    std::size_t start = 0;
    std::size_t end = 0;
    if (!FindTagAttribute(tag, name, &start, &end)) continue;
    tag.erase(start, end - start);
    changed = true;
  }
  return changed ? Reissue(token, tag) : token;
}

// Changes the tag in place and returns true when a value was found, even if it stays the same. An
// attribute without "=" directly after its name, or whose value has no end, is left as it is.
bool HTMLTagTranslator::MapAttributeValue(std::u16string& tag, const std::u16string& name) {
  std::size_t start = 0;
  std::size_t end = 0;
  if (!FindTagAttribute(tag, name, &start, &end)) return false;
  // In a tag IMG alt="cat" with its "<" at 0, alt starts at 5 and "=" is at 8. The quote at 9
  // moves the value's start to 10, and the closing quote at 13 ends it.
  const std::size_t equals = start + name.size();
  if (equals >= tag.size() || tag[equals] != u'=') return false;
  std::size_t valueStart = equals + 1;
  std::size_t valueEnd = std::u16string::npos;
  char16_t quote = u'\0';
  if (valueStart < tag.size() && (tag[valueStart] == u'"' || tag[valueStart] == u'\'')) {
    quote = tag[valueStart];
    ++valueStart;
    valueEnd = tag.find(quote, valueStart);
  } else {
    valueEnd = tag.find_first_of(kValueEnds, valueStart);
  }
  if (valueEnd == std::u16string::npos) return false;
  const std::u16string value = tag.substr(valueStart, valueEnd - valueStart);
  std::u16string mapped = MapAttributeText(value);
  // An unchanged value skips the fitting, so what the document wrote is not quoted or escaped
  // anew. The range replaced below excludes the document's quotes; a bare value brings its own if
  // it needs them.
  if (mapped != value) mapped = FitMappedValue(mapped, quote);
  tag.replace(valueStart, valueEnd - valueStart, mapped);
  return true;
}

TokenId HTMLTagTranslator::MapAttributes(TokenId token, const MarkupTagRecord* record) {
  std::vector<std::u16string> names;
  const MarkupNameSet& global = tags_->GlobalTranslateAttributes();
  if (record != nullptr) {
    // The union needs both sets sorted in the same order. It lists a name found in both just once,
    // so that its value is not mapped a second time from its own result.
    std::set_union(global.begin(), global.end(), record->translateAttributes.begin(),
                   record->translateAttributes.end(), std::back_inserter(names));
  } else {
    names.assign(global.begin(), global.end());
  }
  std::u16string tag;
  if (!MarkupText(token, &tag)) return token;
  bool matched = false;
  for (const std::u16string& name : names)
    if (MapAttributeValue(tag, name)) matched = true;
  return matched ? Reissue(token, tag) : token;
}

// An empty name turns the declaration off. The progress flags are not reset, so the call belongs
// before the first token is read.
void HTMLTagTranslator::SetCharsetDeclaration(const std::u16string& charset) {
  charset_ = charset;
  insertCharsetMeta_ = !charset_.empty();
}

// Looks for a declaration to rename, and failing that puts a META tag in front of the first token
// that ends the head. The result is the token to hand out now: the one given, a reissued one, or
// the new META with the given token kept in pendingToken_.
TokenId HTMLTagTranslator::DeclareCharset(TokenId token) {
  std::u16string text;
  std::u16string name;
  int type = -1;
  // Once the question is settled only start tags matter, because a later META or XML declaration
  // that names a character set is still brought into line.
  if (metaInserted_ && GetTokenKind(token) != MarkupTokenKind::StartTag) return token;
  if (!MarkupText(token, &text) || !tags_->ClassifyMarkup(text.c_str(), &name, &type))
    return token;
  // An XML declaration opens the document, before anything of its head.
  if (GetTokenKind(token) == MarkupTokenKind::StartTag) {
    std::u16string named = text;
    if (NameEncodingInXmlDeclaration(named, charset_)) return named != text ? Reissue(token, named) : token;
  }
  if (GetTokenKind(token) == MarkupTokenKind::StartTag &&
      MarkupTags::TagNameIs(*tags_, text.c_str(), u"META")) {
    std::u16string named = text;
    if (NameCharsetInMetaTag(named, charset_)) {
      // The document has its own declaration now, so none is inserted later.
      metaInserted_ = true;
      if (named != text) return Reissue(token, named);
      return token;
    }
  }
  if (metaInserted_) return token;
  const auto is = [&](std::u16string_view tag) { return MarkupTags::TagNameIs(*tags_, text.c_str(), tag); };
  const bool start = type == MarkupType::StartTag && !tags_->IsEmptyElementText(text.c_str());
  // Only a whole document gets a META tag. BODY sets the flag and ends the head in the same call,
  // so a document that begins with BODY has one too.
  if ((start && (is(u"HTML") || is(u"HEAD") || is(u"BODY"))) || is(u"!DOCTYPE"))
    wholeDocument_ = true;
  const bool endsHead = (type == MarkupType::EndTag && is(u"HEAD")) ||
                        (start && (is(u"BODY") || is(u"SCRIPT"))) ||
                        !IsHeadMaterial(*tags_, token);
  if (!endsHead) return token;
  // Set even for a fragment, which gets no tag: its first P, say, settles the matter, and an HTML
  // tag further on does not reopen it.
  metaInserted_ = true;
  if (!wholeDocument_) return token;
  pendingToken_ = token;
  const std::u16string meta =
      u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset_ + u"\">";
  TokenId declaration = 0;
  GetTokenIdAllocator()->NewToken(&declaration, MarkupTokenKind::StartTag);
  GetTokenTextStore()->SetText(declaration, meta.data(), static_cast<uint32_t>(meta.size()));
  return declaration;
}

TokenId* HTMLTagTranslator::NextToken(TokenId* out) {
  // Token 0 stands for no pending token. A pending one has already had its attributes dropped and
  // mapped, so it goes out directly, before anything more is read from upstream.
  if (GetTokenKind(pendingToken_) != 0) {
    *out = pendingToken_;
    pendingToken_ = 0;
    return out;
  }
  GetProducer()->NextToken(out);
  std::u16string text;
  if (!MarkupText(*out, &text)) return out;
  const auto found = tags_->FindTagRecordForMarkup(text.c_str());
  const MarkupTagRecord* record = found == tags_->TagRecords().end() ? nullptr : &found->second;
  // Attributes are dropped first, so no work goes into translating a value that is then removed.
  // The charset comes last and sees the tag in its final form.
  if (record != nullptr && !record->dontCopyAttributes.empty())
    *out = DropAttributes(*out, *record);
  // The global names apply to tags without a record too, which is why MapAttributes accepts a null
  // record.
  if (!tags_->GlobalTranslateAttributes().empty() ||
      (record != nullptr && !record->translateAttributes.empty()))
    *out = MapAttributes(*out, record);
  if (insertCharsetMeta_) *out = DeclareCharset(*out);
  return out;
}
