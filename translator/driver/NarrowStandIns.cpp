#include "translator/driver/NarrowStandIns.h"

#include <algorithm>
#include <array>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenTextStore.h"
#include "core/text/WideNarrow.h"
#include "english/TokenTexts.h"
#include "platform/CodePage.h"
#include "platform/UnicodeChar.h"
#include "translator/sentence/StandInNames.h"

namespace {

// As many as four consonants number.
constexpr uint32_t kMaxNames = 16 * 16 * 16 * 16;

// Kinds whose text sentence preparation replaces by a special word.
bool BecomesSpecialWord(int kind) {
  switch (kind) {
    case TokenKind::Newline:
    case TokenKind::Dash:
    case TokenKind::NonClosingHyphen:
    case TokenKind::OpenQuote:
    case TokenKind::CloseQuote:
    case TokenKind::Bullet:
    case TokenKind::Tab:
    case TokenKind::Minus:
    case TokenKind::Plus:
      return true;
    default:
      return false;
  }
}

bool CodePage1252Holds(std::u16string_view text) {
  // Units below 0x80 and from 0xA0 to 0xFF are their own bytes in the code page: nearly every
  // token is answered here, without a converted copy.
  const bool latin1 = std::all_of(text.begin(), text.end(), [](char16_t unit) {
    return unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF);
  });
  if (latin1) return true;
  bool usedDefault = false;
  platform::WideToMultiByte(platform::CP_WINDOWS_1252, text, &usedDefault);
  return !usedDefault;
}

char16_t LowerAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool ContainsIgnoringAsciiCase(std::u16string_view text, std::string_view pair) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (LowerAscii(text[i]) == static_cast<char16_t>(pair[0]) &&
        LowerAscii(text[i + 1]) == static_cast<char16_t>(pair[1]))
      return true;
  }
  return false;
}

enum class CasePattern { Lower, Capitalised, Upper };

// Upper when every cased letter is a capital and there are two or more; capitalised when the
// first letter is a capital, or when the letters have no case (as Chinese): such words in English
// text are mostly names.
CasePattern CasePatternOf(std::u16string_view text) {
  size_t upper = 0;
  size_t lower = 0;
  bool firstUpper = false;
  bool seenLetter = false;
  for (const char16_t unit : text) {
    if (!platform::IsWideAlpha(unit)) continue;
    if (!seenLetter) firstUpper = platform::IsWideUpper(unit);
    seenLetter = true;
    if (platform::IsWideUpper(unit)) ++upper;
    if (platform::IsWideLower(unit)) ++lower;
  }
  if (upper >= 2 && lower == 0) return CasePattern::Upper;
  if (seenLetter && upper == 0 && lower == 0) return CasePattern::Capitalised;
  return firstUpper ? CasePattern::Capitalised : CasePattern::Lower;
}

// Signs have neither letters nor digits: "├──┤", "→", "●", an emoji.
StandInKind StandInKindOf(std::u16string_view text) {
  const bool sign = std::none_of(text.begin(), text.end(), platform::IsWideAlnum);
  return sign ? StandInKind::Sign : StandInKind::Word;
}

std::u16string Widen(std::string_view narrow) {
  return NarrowToWideString(std::string(narrow).c_str());
}

}  // namespace

void NarrowStandIns::Clear() {
  marker_.clear();
  originals_.clear();
  names_.clear();
  originalTokens_.clear();
}

void NarrowStandIns::Substitute(std::vector<TokenId>& tokens, TokenIdAllocator& allocator,
                                TokenTextStore& store) {
  Clear();

  std::vector<size_t> positions;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const int kind = GetTokenKind(tokens[i]);
    if (!IsPunctuationOrWordKind(kind) || BecomesSpecialWord(kind) || kind == TokenKind::Space ||
        IsBlankToken(tokens[i], &store) || !HasTokenText(tokens[i], &store))
      continue;
    if (!CodePage1252Holds(TokenText(tokens[i], &store))) positions.push_back(i);
  }
  if (positions.empty() || positions.size() > kMaxNames) return;

  for (const std::string_view marker : kStandInMarkers) {
    bool used = false;
    for (const TokenId token : tokens)
      used = used || ContainsIgnoringAsciiCase(TokenText(token, &store), marker);
    if (!used) {
      marker_ = marker;
      break;
    }
  }
  if (marker_.empty()) return;

  for (const size_t position : positions) {
    const TokenId original = tokens[position];
    const std::u16string_view text = TokenText(original, &store);
    names_.push_back(
        StandInName(marker_, static_cast<uint32_t>(names_.size()), StandInKindOf(text)));
    std::string name = names_.back();
    switch (CasePatternOf(text)) {
      case CasePattern::Upper:
        for (char& c : name) c = platform::ToUpperNarrow(c);
        break;
      case CasePattern::Capitalised:
        name[0] = platform::ToUpperNarrow(name[0]);
        break;
      case CasePattern::Lower:
        break;
    }
    TokenId substitute = 0;
    allocator.NewToken(&substitute, GetTokenKind(original));
    const std::u16string wideName = Widen(name);
    store.SetText(substitute, wideName.data(), static_cast<uint32_t>(wideName.size()));
    originals_.emplace_back(text);
    originalTokens_[GetTokenSerial(substitute)] = original;
    tokens[position] = substitute;
  }
}

TokenId NarrowStandIns::Original(TokenId token) const {
  const auto found = originalTokens_.find(GetTokenSerial(token));
  return found == originalTokens_.end() ? token : found->second;
}

int64_t NarrowStandIns::NameAt(std::string_view target, size_t at, bool afterName) const {
  if (originals_.empty()) return -1;
  const int64_t index = StandInNumberAt(target, at, marker_);
  if (index < 0 || index >= static_cast<int64_t>(originals_.size())) return -1;
  // The number must be spelt as that name was: a word's digits never reach a sign.
  const std::string& name = names_[static_cast<size_t>(index)];
  for (size_t i = 0; i < kStandInNameLength; ++i) {
    if (platform::ToLowerNarrow(target[at + i]) != name[i]) return -1;
  }
  // A word's name starts a word: the core may put letters after it (an ending), never before,
  // unless it is another name, where tokens without a blank between them each had one ("αβγδ",
  // "α→β"). A sign's name has digits, which no Spanish word has: it may follow any letter, as
  // the sign followed one ("x≥1").
  if (at > 0 && !afterName && platform::IsNarrowAlpha(target[at - 1]) &&
      !IsSignStandInName(target.substr(at, kStandInNameLength)))
    return -1;
  return index;
}

std::string NarrowStandIns::NarrowOriginalOf(const std::string& text) const {
  if (text.size() != kStandInNameLength) return text;
  const int64_t index = NameAt(text, 0, /*afterName=*/false);
  return index < 0 ? text : WideToNarrowString(originals_[static_cast<size_t>(index)].c_str());
}

std::u16string NarrowStandIns::Restore(std::string_view target,
                                       std::vector<uint32_t>* wideOffsets) const {
  std::u16string wide;
  wideOffsets->assign(target.size() + 1, 0);
  size_t plainFrom = 0;
  auto flushPlain = [&](size_t to) {
    // Code page 1252 gives one 16-bit character per byte.
    for (size_t i = plainFrom; i < to; ++i)
      (*wideOffsets)[i] = static_cast<uint32_t>(wide.size() + i - plainFrom);
    wide += Widen(target.substr(plainFrom, to - plainFrom));
  };
  for (size_t at = 0; at < target.size();) {
    const int64_t index = NameAt(target, at, /*afterName=*/at > 0 && at == plainFrom);
    if (index < 0) {
      ++at;
      continue;
    }
    flushPlain(at);
    (*wideOffsets)[at] = static_cast<uint32_t>(wide.size());
    wide += originals_[static_cast<size_t>(index)];
    for (size_t i = 1; i < kStandInNameLength; ++i)
      (*wideOffsets)[at + i] = static_cast<uint32_t>(wide.size());
    at += kStandInNameLength;
    plainFrom = at;
  }
  flushPlain(target.size());
  (*wideOffsets)[target.size()] = static_cast<uint32_t>(wide.size());
  return wide;
}
