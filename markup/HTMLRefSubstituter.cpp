// Turns character references into the characters they stand for.
#include "markup/HTMLRefSubstituter.h"

#include <string>
#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"
#include "markup/MarkupTokenKind.h"

namespace {

// Takes tokens one at a time, tries each reference first as a declared name and then as a number,
// and queues what replaces it. ProcessToken may queue several tokens for one input, and NextToken
// reads upstream only when that queue is empty, which keeps the order. Both paths make their
// replacement with MakeCharToken, so the allocator and the store must be set. This constant is the
// highest number a numeric reference may have to be replaced.
constexpr uint32_t kLastCodePoint = 0x10FFFF;

// Only these make a Space token; the no-break space stays a word character when written as a
// number.
bool IsReferenceSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The code page 1252 punctuation that documents write as numbers in the C1 range.
bool RemapNumeric(uint32_t value, char16_t* unit, int* kind) {
  switch (value) {
    case 145:
      *unit = u'\u2018';
      *kind = TokenKind::SingleOpenQuote;
      return true;
    case 146:
      *unit = u'\u2019';
      *kind = TokenKind::SingleCloseQuote;
      return true;
    case 147:
      *unit = u'\u201C';
      *kind = TokenKind::OpenQuote;
      return true;
    case 148:
      *unit = u'\u201D';
      *kind = TokenKind::CloseQuote;
      return true;
    case 149:
      *unit = u'\u2022';
      *kind = TokenKind::Dash;
      return true;
    case 150:
      *unit = u'\u2013';
      *kind = TokenKind::Dash;
      return true;
    case 151:
      *unit = u'\u2014';
      *kind = TokenKind::Dash;
      return true;
    // 183 lies outside the C1 range but gets the same bullet and kind as 149.
    case 183:
      *unit = u'\u2022';
      *kind = TokenKind::Dash;
      return true;
    // unit and kind stay unwritten, and the caller uses the value itself as the code point.
    default:
      return false;
  }
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

bool IsCompleteCharRef(std::u16string_view text) {
  return !text.empty() && text.front() == u'&' && text.back() == u';';
}

// Narrows the text to the digits between at and end, then reads them in base 10 or 16. For
// "&#233;" at is 2 and end is 5, and number goes 2, 23, 233. A text with no digits, such as "&#;",
// gives true with the value 0, which ParseNumericRef turns down.
bool ParseNumericCharRef(std::u16string_view text, uint32_t* value) {
  if (text.empty()) return false;
  std::size_t at = 0;
  std::size_t end = text.size();
  if (text[0] == u'&') at = 1;
  if (at < end && text[at] == u'#') ++at;
  if (text.back() == u';') --end;
  uint64_t number = 0;
  const auto add = [&number](uint64_t base, int digit) {
    number = number * base + static_cast<uint64_t>(digit);
    // Clamping at each digit also keeps the 64-bit product from overflowing, however many digits
    // follow.
    if (number > UINT32_MAX) number = UINT32_MAX;  // stays too large once too large
  };
  // The "#" is optional, so a name that begins with x comes this way too: "&xi;" fails at the i,
  // while "&xE9;" gives 14 * 16 + 9 = 233.
  if (at < end && (text[at] == u'x' || text[at] == u'X')) {
    for (++at; at < end; ++at) {
      const int digit = HexDigit(text[at]);
      if (digit < 0) return false;
      add(16, digit);
    }
  } else {
    for (; at < end; ++at) {
      if (text[at] < u'0' || text[at] > u'9') return false;
      add(10, text[at] - u'0');
    }
  }
  *value = static_cast<uint32_t>(number);
  return true;
}

HTMLRefSubstituter::HTMLRefSubstituter(Producer* upstream, MarkupTags* tags,
                                       TokenIdAllocator* allocator, TokenTextStore* store,
                                       CompoundTokenDatabase* database, bool substituteNamed)
    : Filter(upstream), tags_(tags), database_(database), substituteNamed_(substituteNamed) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
}

HTMLRefSubstituter::~HTMLRefSubstituter() = default;

TokenId HTMLRefSubstituter::MakeCharToken(int kind, std::u16string_view text) {
  TokenId token = 0;
  GetTokenIdAllocator()->NewToken(&token, kind);
  GetTokenTextStore()->SetText(token, text.data(), static_cast<uint32_t>(text.size()));
  return token;
}

// Returns false for plain tokens, other markup and named references alike; text and kind are
// written only on success.
bool HTMLRefSubstituter::ParseNumericRef(TokenId token, std::u16string* text, int* kind) const {
  const char16_t* markup = nullptr;
  int length = 0;
  int type = -1;
  if (tags_ == nullptr || !tags_->IsMarkupToken(token) ||
      !GetTokenTextStore()->GetTextAndLength(token, &markup, &length) ||
      !tags_->ClassifyMarkup(markup, static_cast<uint32_t>(length), nullptr, &type) ||
      type != MarkupType::Reference)
    return false;
  uint32_t value = 0;
  if (!ParseNumericCharRef(std::u16string_view(markup, static_cast<std::size_t>(length)), &value))
    return false;
  // No character has the number 0 or one past the last code point; such a reference is kept.
  if (value == 0 || value > kLastCodePoint) return false;
  char16_t unit = 0;
  // The remapping comes first, since 150 taken as a code point would be a control character
  // instead of an en dash.
  if (RemapNumeric(value, &unit, kind)) {
    text->assign(1, unit);
  } else if (value > 0xFFFF) {
    // For 0x1F600 the offset is 0xF600; its upper bits, 0x3D, give 0xD83D and its low ten bits,
    // 0x200, give 0xDE00.
    const uint32_t offset = value - 0x10000;
    text->assign({static_cast<char16_t>(0xD800 + (offset >> 10)),
                  static_cast<char16_t>(0xDC00 + (offset & 0x3FF))});
    *kind = TokenKind::Word;
  } else {
    text->assign(1, static_cast<char16_t>(value));
    *kind = TokenKind::Word;
  }
  return true;
}

void HTMLRefSubstituter::ProcessToken(TokenId token) {
  const char16_t* text = nullptr;
  int length = 0;
  int type = -1;
  if (tags_ == nullptr || !tags_->IsMarkupToken(token) ||
      !GetTokenTextStore()->GetTextAndLength(token, &text, &length) ||
      !tags_->ClassifyMarkup(text, static_cast<uint32_t>(length), nullptr, &type) ||
      type != MarkupType::Reference) {
    pending_.push_back(token);
    return;
  }
  // The store keeps texts for its lifetime, so the pointer survives the tokens made below.
  const std::u16string reference(text, static_cast<std::size_t>(length));
  TokenId character = 0;
  char16_t unit = 0;
  // With substituteNamed_ off, a named reference falls to the numeric parse, fails there and is
  // kept or split below.
  if (substituteNamed_ && tags_->FindCharRef(reference.c_str(), &unit)) {
    if (unit == u'\u00A0') unit = u' ';
    character = MakeCharToken(IsReferenceSpace(unit) ? TokenKind::Space : TokenKind::Word,
                              std::u16string_view(&unit, 1));
    if (tags_->IsPreservedCharRef(reference.c_str())) {
      // Only the low byte, the kind, is replaced; the other bits of the id stay.
      token = (token & ~0xFFu) | static_cast<TokenId>(MarkupTokenKind::StartTag);
      // The kept tag gets an empty Word as its component.
      if (database_ != nullptr)
        database_->SetComponents(token, {MakeCharToken(TokenKind::Word, {})});
      pending_.push_back(token);
    }
  } else {
    std::u16string value;
    int kind = TokenKind::Word;
    if (!ParseNumericRef(token, &value, &kind)) {
      // "&foo;" stays one markup token, while "&foo" becomes the four Words &, f, o and o, with no
      // components recorded.
      if (IsCompleteCharRef(reference)) {
        pending_.push_back(token);
      } else {
        for (const char16_t c : reference)
          pending_.push_back(MakeCharToken(TokenKind::Word, std::u16string_view(&c, 1)));
      }
      return;
    }
    character = MakeCharToken(kind, value);
  }
  // For a preserved reference, token is by now the StartTag made above, so the character's
  // component is that tag and not the original Reference token.
  if (database_ != nullptr) database_->SetComponents(character, {token});
  pending_.push_back(character);
}

TokenId* HTMLRefSubstituter::NextToken(TokenId* out) {
  if (pending_.empty()) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    ProcessToken(token);
  }
  *out = pending_.front();
  pending_.pop_front();
  return out;
}
