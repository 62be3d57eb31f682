// Reads a markup scheme, from the program's resources or from a file, into markup tag tables.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "markup/MarkupSchemeToken.h"
#include "markup/MarkupTagRecord.h"

class ITranslationErrorHelper;
class MarkupTags;
class MarkupTagsTokenizer;
class TokenTextStore;
namespace platform {
struct IUnknown;
}

// One reader serves one Read call. Parsed schemes go into the process-wide MarkupSchemeCache and
// are served from it afterwards (a file again only when its last-write time changed).
//
// Problems are reported to the caller's error object and reading goes on: 27 (error) a scheme
// that cannot be found; 28 (warning) top-level text that starts no declaration, and a CHARREF
// whose UNICODEHEX is missing, not hexadecimal or above FFFF (it declares nothing); 29 (warning)
// a scheme that could not be read to its end (what was read stays); 30 (warning) an unknown word
// in a TAG; 31 (warning) a tag both EMPTY and TREATASEMPTY (EMPTY is dropped).
class MarkupSchemeReader {
public:
  static constexpr std::string_view kBuiltinPrefix = "builtin://";
  static constexpr std::string_view kFilePrefix = "file:///";
  // The resource type of built-in schemes.
  static constexpr std::string_view kResourceType = "MarkupScheme";

  MarkupSchemeReader();
  ~MarkupSchemeReader();
  MarkupSchemeReader(const MarkupSchemeReader&) = delete;
  MarkupSchemeReader& operator=(const MarkupSchemeReader&) = delete;

  // Adds the scheme that locator names to tables (given empty) and attaches store to them.
  // "builtin://" + a name reads a compiled-in scheme, "file:///" + a path a scheme file; any other
  // locator, the empty one included, does nothing. errorObject receives the reports; null means
  // none are made. Throws FileNotFoundException when a scheme file does not exist (also when a
  // cached one was deleted), and the HRESULT (int32_t) of an error object whose LogError fails.
  void Read(MarkupTags& tables, const std::string& locator, TokenTextStore* store,
            platform::IUnknown* errorObject);

  // Parses scheme text (code page 1252 bytes) into tables, then stores the result in the cache
  // under schemeName (a path when useFileTime) and attaches store. Exposed for tests and tools
  // that hold scheme text in memory.
  void Parse(MarkupTags& tables, const std::string& schemeName, bool useFileTime,
             std::istream& input, TokenTextStore* store, ITranslationErrorHelper& errors);

private:
  struct Token {
    MarkupSchemeTokenKind kind = MarkupSchemeTokenKind::None;
    std::u16string text;
  };

  void ReadBuiltin(MarkupTags& tables, const std::string& name, TokenTextStore* store,
                   ITranslationErrorHelper& errors);
  Token NextToken();
  void PushBack(Token token);
  void ParseTag(MarkupTags& tables, const std::u16string& text, ITranslationErrorHelper& errors);
  void ParseTagAttributes(const std::u16string& text, std::u16string& name, MarkupTagFlags& flags,
                          ITranslationErrorHelper& errors);
  void ParseCharRef(MarkupTags& tables, const std::u16string& text,
                    ITranslationErrorHelper& errors);
  void ParseGlobalTranslateAttributes(MarkupTags& tables);
  void ReadNameList(MarkupNameSet& names);

  std::optional<Token> pushedBack_;
  std::unique_ptr<MarkupTagsTokenizer> tokenizer_;
};
