// Writes the job's base URL into the translated document as its BASE tag.
#include "markup/output/HTMLStartOfBodyFilter.h"

#include <string_view>

#include "core/text/StringUtilities.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"
#include "markup/MarkupTokenKind.h"
#include "markup/output/TagAttributeSearch.h"

namespace {

constexpr std::u16string_view kBaseTagName = u"BASE";

// The substr call shortens itself to the text's length, so a text shorter than the prefix needs no
// check of its own.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return EqualsNoCaseAsciiWide(text.substr(0, prefix.size()), prefix);
}

// A value for an attribute in double quotes.
std::u16string EscapeAttributeValue(std::u16string_view value) {
  std::u16string escaped;
  escaped.reserve(value.size());
  for (const char16_t unit : value) {
    switch (unit) {
      case u'&':
        escaped.append(u"&amp;");
        break;
      case u'"':
        escaped.append(u"&quot;");
        break;
      case u'<':
        escaped.append(u"&lt;");
        break;
      case u'>':
        escaped.append(u"&gt;");
        break;
      default:
        escaped.push_back(unit);
    }
  }
  return escaped;
}

// Where the text of a token that classified (the tags skip blanks before "<") has its "<".
std::size_t MarkupStart(std::u16string_view text) {
  const std::size_t at = text.find(u'<');
  return at == std::u16string_view::npos ? 0 : at;
}

// Whether markup that classified may stand in a document's head.
bool IsHeadMarkup(const MarkupTags& tags, const char16_t* text, std::u16string_view name,
                  int type) {
  if (type == MarkupType::StartTag && EqualsNoCaseAsciiWide(name, u"HTML")) return true;
  if ((type == MarkupType::StartTag || type == MarkupType::EndTag) &&
      EqualsNoCaseAsciiWide(name, u"HEAD"))
    return true;
  // What is left is decided by the scheme's rules for HEAD. The HTML and HEAD tags are answered
  // above because they surround the head's content instead of being part of it.
  return tags.CanContain(u"<HEAD>", text);
}

}  // namespace

// HTMLTagTranslator also uses this to find the end of the head. Whatever cannot be read as markup
// counts as head material, so plain text by itself does not end a head.
bool IsHeadMaterial(const MarkupTags& tags, TokenId token) {
  const TokenTextStore* store = tags.GetTokenTextStore();
  const char16_t* text = nullptr;
  std::u16string name;
  int type = -1;
  if (!tags.IsMarkupToken(token) || store == nullptr || !store->GetText(token, &text) ||
      !tags.ClassifyMarkup(text, &name, &type))
    return true;
  return IsHeadMarkup(tags, text, name, type);
}

HTMLStartOfBodyFilter::HTMLStartOfBodyFilter(Producer* upstream, MarkupTags* tags,
                                             TokenIdAllocator* allocator, TokenTextStore* store)
    : Filter(upstream), tags_(tags) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
}

HTMLStartOfBodyFilter::~HTMLStartOfBodyFilter() = default;

void HTMLStartOfBodyFilter::SetBaseURL(const std::u16string& url) {
  baseURL_.clear();
  if (url.empty()) return;
  // The prefix is tested on the URL as given, and escaping follows. Only the caller's part is
  // escaped, so "a&b" is stored as the added prefix followed by "a&amp;b". InsertBaseTag and
  // HandleExistingBase rely on that and write the value without further escaping.
  if (StartsWithNoCase(url, u"http://") || StartsWithNoCase(url, u"https://"))
    baseURL_ = EscapeAttributeValue(url);
  else
    baseURL_ = u"http://" + EscapeAttributeValue(url);
}

// Hands out a copy of the text, which callers can keep while the store changes. The text is filled
// in only on success.
bool HTMLStartOfBodyFilter::ClassifiedMarkup(TokenId token, std::u16string* text,
                                             std::u16string* name, int* type) const {
  const char16_t* stored = nullptr;
  int length = 0;
  if (tags_ == nullptr || !tags_->IsMarkupToken(token) ||
      !GetTokenTextStore()->GetTextAndLength(token, &stored, &length) ||
      !tags_->ClassifyMarkup(stored, static_cast<uint32_t>(length), name, type))
    return false;
  text->assign(stored, static_cast<std::size_t>(length));
  return true;
}

TokenId HTMLStartOfBodyFilter::NewToken(int kind, const std::u16string& text) {
  TokenId token = 0;
  GetTokenIdAllocator()->NewToken(&token, kind);
  GetTokenTextStore()->SetText(token, text.data(), static_cast<uint32_t>(text.size()));
  return token;
}

// Held tokens keep their order and go behind whatever is already queued, so a BASE tag meant to
// precede them has to be queued before this call.
void HTMLStartOfBodyFilter::FlushHeld() {
  output_.insert(output_.end(), held_.begin(), held_.end());
  held_.clear();
}

void HTMLStartOfBodyFilter::InsertBaseTag() {
  if (baseURL_.empty()) return;
  output_.push_back(NewToken(TokenKind::Newline, u"\n"));
  output_.push_back(NewToken(MarkupTokenKind::StartTag, u"<BASE href=\"" + baseURL_ + u"\">"));
  output_.push_back(NewToken(TokenKind::Newline, u"\n"));
}

// Called for the document's own BASE start tags. The token keeps its id in either case, and its
// text changes only when it has no HREF. With no base URL set, the document's value is not taken
// over either.
TokenId HTMLStartOfBodyFilter::HandleExistingBase(TokenId token) {
  const char16_t* stored = nullptr;
  int length = 0;
  if (baseURL_.empty() || !GetTokenTextStore()->GetTextAndLength(token, &stored, &length))
    return token;
  std::u16string text(stored, static_cast<std::size_t>(length));
  std::size_t valueStart = 0;
  std::size_t valueLength = 0;
  if (FindMarkupAttributeValue(text, u"HREF", &valueStart, &valueLength)) {
    // The document's own base wins. Its value is markup already; only a double quote (possible
    // inside single quotes) would end the double quotes it may be written in later.
    baseURL_.clear();
    // The document's value takes the place of the job's, so a later BASE tag without an HREF is
    // completed with this one.
    for (const char16_t unit : std::u16string_view(text).substr(valueStart, valueLength)) {
      if (unit == u'"')
        baseURL_.append(u"&quot;");
      else
        baseURL_.push_back(unit);
    }
    return token;
  }
  // Right after the tag's name, so "<BASE>" and a BASE with a TAB after its name work too.
  const std::size_t nameEnd = MarkupStart(text) + 1 + kBaseTagName.size();
  text.insert(nameEnd, u" HREF=\"" + baseURL_ + u"\"");
  GetTokenTextStore()->SetText(token, text.data(), static_cast<uint32_t>(text.size()));
  return token;
}

// A true result leaves the prologue open. HTML or HEAD written as an empty element does not pass,
// since it opens nothing for head content to follow in.
bool HTMLStartOfBodyFilter::PassesInPrologue(TokenId token) const {
  std::u16string text;
  std::u16string name;
  int type = -1;
  if (!ClassifiedMarkup(token, &text, &name, &type)) return true;
  if (type == MarkupType::StartTag && !tags_->IsEmptyElementText(text.c_str()) &&
      (EqualsNoCaseAsciiWide(name, u"HTML") || EqualsNoCaseAsciiWide(name, u"HEAD")))
    return true;
  return tags_->IsDeclarationToken(token);
}

// Text never starts the body here, so text inside the head, such as a title's, is held along with
// the tags around it.
bool HTMLStartOfBodyFilter::IsBodyStartPoint(TokenId token) const {
  std::u16string text;
  std::u16string name;
  int type = -1;
  if (!ClassifiedMarkup(token, &text, &name, &type)) return false;
  const int kind = GetTokenKind(token);
  // The HEAD end tag needs its own test because IsHeadMarkup counts it as head markup, and the
  // last line would let it go by.
  if (kind == MarkupTokenKind::EndTag && EqualsNoCaseAsciiWide(name, u"HEAD")) return true;
  if (kind == MarkupTokenKind::StartTag && EqualsNoCaseAsciiWide(name, u"BODY")) return true;
  return !IsHeadMarkup(*tags_, text.c_str(), name, type);
}

void HTMLStartOfBodyFilter::ProcessToken(TokenId token) {
  if (atStart_) {
    if (PassesInPrologue(token)) {
      output_.push_back(token);
      return;
    }
    // The token that ends the prologue is not consumed here but goes on through the tests below. A
    // BODY start tag straight after HTML therefore ends the prologue and starts the body in one
    // call.
    atStart_ = false;
  }
  if (bodyStarted_) {
    output_.push_back(token);
    return;
  }
  if (IsBodyStartPoint(token)) {
    // Must come before FlushHeld, so that the BASE tag stands ahead of the held content and
    // governs the relative URLs in it.
    InsertBaseTag();
    bodyStarted_ = true;
  }
  // The input is over, so nothing can start the body any more; without this the held tokens and
  // the terminator itself would never be written.
  if (GetTokenKind(token) == TokenKind::EndOfInput) bodyStarted_ = true;
  if (bodyStarted_) {
    FlushHeld();
    output_.push_back(token);
  } else {
    held_.push_back(token);
  }
}

// Loops because a held token yields no output. If the scheme allows TITLE in HEAD, then for HTML,
// HEAD, TITLE, text, TITLE end and HEAD end the first two pass at once and the next three are
// held. The HEAD end tag then queues Newline, BASE, Newline, the three held tokens and itself,
// which the following calls hand out one by one.
TokenId* HTMLStartOfBodyFilter::NextToken(TokenId* out) {
  while (output_.empty()) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    std::u16string text;
    std::u16string name;
    int type = -1;
    if (GetTokenKind(token) == MarkupTokenKind::StartTag &&
        ClassifiedMarkup(token, &text, &name, &type) && type == MarkupType::StartTag &&
        EqualsNoCaseAsciiWide(name, kBaseTagName)) {
      // What was held stood before this tag in the document and has to leave before it.
      FlushHeld();
      token = HandleExistingBase(token);
      // Keeps ProcessToken from inserting a second BASE tag when the body starts later.
      bodyStarted_ = true;
    }
    ProcessToken(token);
  }
  *out = output_.front();
  output_.pop_front();
  return out;
}
