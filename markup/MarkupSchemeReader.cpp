// Reading markup schemes: the declarations of the scheme text and where the text comes from.
#include "markup/MarkupSchemeReader.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/text/StringUtilities.h"
#include "markup/MarkupSchemeCache.h"
#include "markup/MarkupTags.h"
#include "markup/MarkupTagsTokenizer.h"
#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/ResourceTable.h"
#include "platform/Variant.h"
#include "server/ErrorSeverity.h"
#include "server/ITranslationErrorHelper.h"
#include "server/TranslationCoreLock.h"

// Defined in the unit that cmake/EmbedResources.cmake generates from resources/.
void RegisterMarkupSchemeResources();

namespace {

using Kind = MarkupSchemeTokenKind;

// Engine error codes of the reader's reports.
constexpr int32_t kSchemeNotFound = 27;
constexpr int32_t kUnrecognizedInput = 28;
constexpr int32_t kSchemeNotReadToEnd = 29;
constexpr int32_t kUnrecognizedAttribute = 30;
constexpr int32_t kEmptyAndAtomic = 31;

// The text travels as a BSTR built from pointer and length, so the view needs no terminating null.
// It is built before the core lock is left.
void Report(ITranslationErrorHelper& errors, int32_t severity, int32_t code,
            std::u16string_view argument) {
  platform::ScopedVariant text;
  text->vt = platform::VT_BSTR;
  text->bstrVal =
      platform::SysAllocStringLen(argument.data(), static_cast<uint32_t>(argument.size()));
  // SysAllocStringLen returns null when memory runs out; without this check the client would get a
  // report with no text.
  if (text->bstrVal == nullptr) throw std::bad_alloc();
  // A side request reads its scheme under the core lock; the client's error object is called
  // without it.
  const OutsideTranslationCoreLock outside;
  errors.ReportError(severity, code, text.Get(), nullptr, nullptr, nullptr, nullptr);
}

// Names and paths are narrow text in the system code page.
void ReportNarrow(ITranslationErrorHelper& errors, int32_t severity, int32_t code,
                  const std::string& argument) {
  // A name that cannot be converted gives an empty argument, so the report itself is still made.
  // The converted string is a temporary that lives until Report returns, which is as long as the
  // view into it is used.
  Report(errors, severity, code,
         platform::MultiByteToWide(platform::CP_ACP, argument).value_or(u""));
}

// The same six characters that MarkupSchemeTokenKind lists for SchemeBlanks; the two sets have to
// stay alike, or words would split differently from tokens.
bool IsSchemeBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\v' || unit == u'\f' ||
         unit == u'\r';
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCaseAsciiWide(text.substr(0, prefix.size()), prefix);
}

// The words of a declaration after its keyword: runs of characters other than blanks and ">".
// The first ">" ends the words, so a quoted value that holds a blank is cut in two.
std::vector<std::u16string_view> SplitDeclarationWords(std::u16string_view text) {
  // The views point into text, so the caller has to keep that string alive and unchanged while it
  // uses the words. The loop below passes over the first run of non-blanks, the keyword.
  std::vector<std::u16string_view> words;
  std::size_t position = 0;
  while (position < text.size() && !IsSchemeBlank(text[position])) ++position;
  while (true) {
    std::size_t start = position;
    while (start < text.size() && IsSchemeBlank(text[start])) ++start;
    if (start >= text.size()) break;
    std::size_t end = start;
    while (end < text.size() && text[end] != u'>' && !IsSchemeBlank(text[end])) ++end;
    // A ">" at the start of a word gives an empty run, which ends the list. For TAG NAME="BR"
    // EMPTY closed by ">", the words are NAME="BR" and EMPTY; the next round starts on the ">" and
    // stops here.
    if (end == start) break;
    words.push_back(text.substr(start, end - start));
    position = end;
  }
  return words;
}

// A value without one double quote at its start and one at its very end.
std::u16string_view Unquoted(std::u16string_view value) {
  if (!value.empty() && value.front() == u'"') value.remove_prefix(1);
  // Emptiness is tested again because a value that is a single double quote is already empty after
  // the line above. Each quote is removed on its own, so a value with only one of them loses that
  // one.
  if (!value.empty() && value.back() == u'"') value.remove_suffix(1);
  return value;
}

// The text after the word's first "=", unquoted; empty without "=".
std::u16string_view DeclarationAttributeValue(std::u16string_view word) {
  const std::size_t equals = word.find(u'=');
  if (equals == std::u16string_view::npos) return {};
  return Unquoted(word.substr(equals + 1));
}

// The word's value read as hexadecimal, after an optional "x" or "X". Nothing when the value has
// no digits, holds a character that is not a hexadecimal digit, or is above FFFF: such a value
// names no UTF-16 unit.
std::optional<char16_t> HexAttributeValue(std::u16string_view word) {
  std::u16string_view digits = DeclarationAttributeValue(word);
  // One "x" at most is dropped, so "x00A0" and "00A0" both give 160, while "xx41" fails at its
  // second "x".
  if (!digits.empty() && (digits.front() == u'x' || digits.front() == u'X')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  uint32_t value = 0;
  for (const char16_t unit : digits) {
    uint32_t digit;
    if (unit >= u'0' && unit <= u'9') {
      digit = unit - u'0';
    } else if (unit >= u'A' && unit <= u'F') {
      digit = unit - u'A' + 10;
    } else if (unit >= u'a' && unit <= u'f') {
      digit = unit - u'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + digit;
    // Checking after each digit also keeps the arithmetic in range: value is at most FFFF before a
    // step, so value * 16 + digit is at most FFFFF. "10000" stands at 1000 after four digits and
    // is refused at the fifth, whereas leading zeros do no harm.
    if (value > 0xFFFF) return std::nullopt;
  }
  return static_cast<char16_t>(value);
}

// Tag and attribute names go through this before they are stored. MarkupTags upper-cases the names
// it looks up, so a name stored in another case would not be found.
std::u16string UpperCased(std::u16string_view text) {
  std::u16string result(text);
  MakeUpperWide(result);
  return result;
}

}  // namespace

MarkupSchemeReader::MarkupSchemeReader() : tokenizer_(std::make_unique<MarkupTagsTokenizer>()) {}

// Defined here and not in the header, because destroying the unique_ptr needs the complete
// MarkupTagsTokenizer type, which the header only declares.
MarkupSchemeReader::~MarkupSchemeReader() = default;

void MarkupSchemeReader::Read(MarkupTags& tables, const std::string& locator,
                              TokenTextStore* store, platform::IUnknown* errorObject) {
  ITranslationErrorHelper errors(errorObject);
  const std::string_view view(locator);
  // The prefixes are compared with case, and the rest of the locator is taken as it stands, as a
  // resource name or a path.
  if (view.starts_with(kBuiltinPrefix)) {
    ReadBuiltin(tables, std::string(view.substr(kBuiltinPrefix.size())), store, errors);
    return;
  }
  if (!view.starts_with(kFilePrefix)) return;

  const std::string path(view.substr(kFilePrefix.size()));
  // The path is the cache key, and useFileTime makes the file's last-write time count. On a hit
  // nothing is parsed, so the caller's token store has to be attached here instead of at the end
  // of Parse.
  if (MarkupSchemeCache::Instance().Find(path, /*useFileTime=*/true, tables)) {
    tables.SetTokenTextStore(store);
    return;
  }
  // A missing file opens as an empty stream; storing the (empty) result then reports it as not
  // found.
  std::ifstream input;
  try {
    input.open(path, std::ios::binary);
  } catch (...) {
    ReportNarrow(errors, ErrorSeverity::Error, kSchemeNotFound, path);
    return;
  }
  Parse(tables, path, /*useFileTime=*/true, input, store, errors);
}

void MarkupSchemeReader::ReadBuiltin(MarkupTags& tables, const std::string& name,
                                     TokenTextStore* store, ITranslationErrorHelper& errors) {
  // A built-in scheme is part of the program and has no last-write time to compare, so its name
  // alone is the key.
  if (MarkupSchemeCache::Instance().Find(name, /*useFileTime=*/false, tables)) {
    tables.SetTokenTextStore(store);
    return;
  }
  // A function-local static runs its initializer once, even when several threads arrive together,
  // so the resources are registered before the first lookup and not again. The comma expression
  // only supplies a value to initialize with.
  static const bool registered = (RegisterMarkupSchemeResources(), true);
  static_cast<void>(registered);
  const auto resource = platform::FindResource(kResourceType, name);
  // A resource without bytes is treated like a missing one; parsed, it would pass as a valid
  // scheme that declares nothing.
  if (!resource || resource->empty()) {
    ReportNarrow(errors, ErrorSeverity::Error, kSchemeNotFound, name);
    return;
  }
  try {
    std::istringstream input(std::string(reinterpret_cast<const char*>(resource->data()),
                                         resource->size()));
    Parse(tables, name, /*useFileTime=*/false, input, store, errors);
  } catch (...) {
    ReportNarrow(errors, ErrorSeverity::Error, kSchemeNotFound, name);
  }
}

void MarkupSchemeReader::Parse(MarkupTags& tables, const std::string& schemeName,
                               bool useFileTime, std::istream& input, TokenTextStore* store,
                               ITranslationErrorHelper& errors) {
  // Both calls put the reader into a fresh state. A scanner that has thrown needs new input before
  // it is used again, and an interrupted parse can leave a token in the slot that would otherwise
  // open this scheme.
  tokenizer_->SetInput(input);
  pushedBack_.reset();
  // The try block encloses the whole loop, so a failure ends the reading but keeps the
  // declarations already added. A tag that was being read is lost, because ParseTag adds its
  // record only at its end.
  try {
    while (true) {
      Token token = NextToken();
      if (token.kind == Kind::EndOfScheme) break;
      switch (token.kind) {
        case Kind::SchemeComment:
        case Kind::SchemeBlanks:
        case Kind::VersionLine:
          break;
        case Kind::TagStart:
          ParseTag(tables, token.text, errors);
          break;
        case Kind::TranslateAttributesStart:
          ParseGlobalTranslateAttributes(tables);
          break;
        case Kind::CharRefDeclaration:
          ParseCharRef(tables, token.text, errors);
          break;
        // Names and end markers also arrive here when they stand outside a declaration, for
        // example a TagEnd without its TagStart. One token is reported and the loop goes on with
        // the next.
        default:
          Report(errors, ErrorSeverity::Warning, kUnrecognizedInput, token.text);
          break;
      }
    }
  } catch (...) {
    ReportNarrow(errors, ErrorSeverity::Warning, kSchemeNotReadToEnd, schemeName);
  }
  // The cache is filled before the caller's token store is attached, since the store belongs to
  // this caller and the cached tables serve later ones.
  MarkupSchemeCache::Instance().Store(schemeName, useFileTime, tables);
  tables.SetTokenTextStore(store);
}

MarkupSchemeReader::Token MarkupSchemeReader::NextToken() {
  // A pushed-back token comes before new scanner input. Taking it empties the slot, which lets the
  // caller push a token back again.
  if (pushedBack_) {
    Token token = std::move(*pushedBack_);
    pushedBack_.reset();
    return token;
  }
  Token token;
  token.kind = tokenizer_->ScanToken(token.text);
  return token;
}

// There is one slot, and a second push would overwrite the first. The parse methods keep to this
// by pushing back only the token that they have just taken from NextToken.
void MarkupSchemeReader::PushBack(Token token) { pushedBack_ = std::move(token); }

// Reads one declaration up to its TagEnd. The flags and the name come from the text of the start
// token, the four sets from the lists that follow.
void MarkupSchemeReader::ParseTag(MarkupTags& tables, const std::u16string& text,
                                  ITranslationErrorHelper& errors) {
  MarkupTagRecord record;
  std::u16string name;
  ParseTagAttributes(text, name, record.flags, errors);
  bool inDeclaration = true;
  while (inDeclaration) {
    Token token = NextToken();
    switch (token.kind) {
      // The end of the text closes the declaration just as TagEnd does, so a last tag without its
      // end marker is still added.
      case Kind::EndOfScheme:
      case Kind::TagEnd:
        inDeclaration = false;
        break;
      case Kind::SchemeComment:
      case Kind::SchemeBlanks:
      // ReadNameList hands back the token that ended its list, so the end markers turn up here and
      // need no action. They are not matched with their starts.
      case Kind::CanContainEnd:
      case Kind::RequiredContainersEnd:
      case Kind::DontCopyAttributesEnd:
      case Kind::TranslateAttributesEnd:
        break;
      case Kind::CanContainStart:
        // Names are inserted into the set, so a second list of the same kind in one tag adds to
        // the first.
        ReadNameList(record.canContain);
        break;
      case Kind::RequiredContainersStart:
        ReadNameList(record.requiredContainers);
        break;
      case Kind::DontCopyAttributesStart:
        ReadNameList(record.dontCopyAttributes);
        break;
      case Kind::TranslateAttributesStart:
        ReadNameList(record.translateAttributes);
        break;
      // A new TagStart ends up here when the previous tag was not closed: that tag is finished and
      // added, and the new one is read from the slot. Dropping the token would lose the whole new
      // declaration.
      default:
        // Not part of this declaration: the top level reads it.
        PushBack(std::move(token));
        inDeclaration = false;
        break;
    }
  }
  // AddTagRecord refuses a name that is already present, so of two declarations of one tag the
  // first stays and the later one is dropped without a report.
  tables.AddTagRecord(UpperCased(name), record);
}

void MarkupSchemeReader::ParseTagAttributes(const std::u16string& text, std::u16string& name,
                                            MarkupTagFlags& flags,
                                            ITranslationErrorHelper& errors) {
  for (const std::u16string_view word : SplitDeclarationWords(text)) {
    if (EqualsNoCaseAsciiWide(word, u"EMPTY")) {
      flags.empty = true;
    } else if (EqualsNoCaseAsciiWide(word, u"TREATASEMPTY")) {
      flags.treatAsEmpty = true;
    } else if (EqualsNoCaseAsciiWide(word, u"BREAKING")) {
      flags.breaking = true;
    } else if (EqualsNoCaseAsciiWide(word, u"DONTCOPY")) {
      flags.dontCopy = true;
    } else if (EqualsNoCaseAsciiWide(word, u"DONTTRANSLATE")) {
      flags.dontTranslate = true;
    } else if (StartsWithNoCase(word, u"NAME=")) {
      // The 5 is the length of "NAME=". If the word occurs more than once, the last one counts.
      name = Unquoted(word.substr(5));
    } else {
      Report(errors, ErrorSeverity::Warning, kUnrecognizedAttribute, word);
    }
  }
  // Tested after the loop because the words may come in any order and the report needs the name,
  // which can follow the flags.
  if (flags.empty && flags.treatAsEmpty) {
    Report(errors, ErrorSeverity::Warning, kEmptyAndAtomic, name);
    flags.empty = false;
  }
}

void MarkupSchemeReader::ParseCharRef(MarkupTags& tables, const std::u16string& text,
                                      ITranslationErrorHelper& errors) {
  std::u16string_view name;
  // The optional tells a missing or unusable value apart from a declared 0, which is a valid unit.
  // A later UNICODEHEX replaces an earlier one, even when the later one is unusable.
  std::optional<char16_t> unit;
  bool preserve = false;
  for (const std::u16string_view word : SplitDeclarationWords(text)) {
    // Only the beginning of the word is compared, so blanks aside, whatever stands between the
    // keyword and "=" is not looked at. A word without "=" gives an empty value.
    if (StartsWithNoCase(word, u"NAME")) {
      name = DeclarationAttributeValue(word);
    } else if (StartsWithNoCase(word, u"UNICODEHEX")) {
      unit = HexAttributeValue(word);
    } else if (StartsWithNoCase(word, u"PRESERVE")) {
      preserve = true;
    }
    // Any other word is ignored.
  }
  // Without a usable unit the declaration would bind its name to a wrong character.
  if (!unit) {
    Report(errors, ErrorSeverity::Warning, kUnrecognizedInput, text);
    return;
  }
  // The name is stored in its written case, unlike tag names, because references are looked up
  // with case. AddCharRef keeps the first name given to a unit; the preserved set is filled
  // independently of that result.
  tables.AddCharRef(*unit, name);
  if (preserve) tables.AddPreservedCharRef(name);
}

void MarkupSchemeReader::ParseGlobalTranslateAttributes(MarkupTags& tables) {
  MarkupNameSet names;
  ReadNameList(names);
  for (const std::u16string& name : names) tables.AddGlobalTranslateAttribute(name);
  // The end marker is consumed here, since at the top level it would be reported as unrecognized
  // input. Any other token ended the list early and goes back to be read as the next declaration.
  Token token = NextToken();
  if (token.kind != Kind::TranslateAttributesEnd) PushBack(std::move(token));
}

// Collects names until the first token that is neither a name, a blank run nor a comment, and
// leaves that token for the caller. This also holds for EndOfScheme, so an unclosed list cannot
// loop on.
void MarkupSchemeReader::ReadNameList(MarkupNameSet& names) {
  while (true) {
    Token token = NextToken();
    if (token.kind == Kind::SchemeComment || token.kind == Kind::SchemeBlanks) continue;
    if (token.kind != Kind::SchemeName) {
      PushBack(std::move(token));
      return;
    }
    names.insert(UpperCased(token.text));
  }
}
