// Runs documents through the markup input stages with the built-in HTML scheme and dumps what
// comes out, for the markup tests, the fuzz target, the benchmarks and the round-trip tool.
// Header-only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/HTMLNoTranslateFilter.h"
#include "markup/HTMLRefSubstituter.h"
#include "markup/HTMLSentenceEnder.h"
#include "markup/MarkupSourceRebuilder.h"
#include "markup/MarkupTokenKind.h"
#include "markup/NoTranslateFilter.h"
#include "markup/SGMLMarkupTags.h"
#include "markup/SGMLTokenizer.h"
#include "tests/support/BuiltinMarkupScheme.h"
#include "tests/support/PipelineSpies.h"
#include "tests/support/TokenStreamDump.h"

// One token as DumpToken writes it, with the markup kinds named.
inline std::string DumpMarkupToken(TokenId token, const TokenTextStore& store) {
  static const char* const kNames[] = {"StartTag", "EndTag", "CharRef", "CommentStart",
                                       "CommentEnd"};
  std::string dump = DumpToken(token, store);
  const int kind = GetTokenKind(token);
  if (kind >= MarkupTokenKind::StartTag && kind <= MarkupTokenKind::CommentEnd) {
    const std::string number = std::to_string(kind);
    dump.replace(0, number.size(), kNames[kind - MarkupTokenKind::StartTag]);
  }
  return dump;
}

// The stages, in chain order; a run goes up to and including the one asked for.
enum class MarkupStage { Tokenizer, Substituter, NoTranslateBrackets, NoTranslate, SentenceEnder };

class MarkupInputRun {
 public:
  // upstream: the source's tokens (kind and text). between, when given, is wired after the
  // substituter (and before the no-translate stages), as the English tokenizer stands in a job.
  MarkupInputRun(std::vector<std::pair<int, std::u16string>> upstream, MarkupStage last,
                 bool withDatabase = true, Filter* between = nullptr)
      : tags_(BuiltinHTMLScheme()),
        source_("source", &log_, std::move(upstream)),
        references_(withDatabase ? &referenceDatabase_ : nullptr) {
    source_.SetTokenIdAllocator(&allocator_);
    source_.SetTokenTextStore(&store_);
    tokenizer_ = std::make_unique<SGMLTokenizer>(&source_, &tags_, &allocator_, &store_);
    Producer* end = tokenizer_.get();
    if (last >= MarkupStage::Substituter) {
      substituter_ = std::make_unique<HTMLRefSubstituter>(end, &tags_, &allocator_, &store_,
                                                          references_, /*substituteNamed=*/true);
      end = substituter_.get();
      if (between != nullptr) {
        between->SetProducer(end);
        between->SetTokenIdAllocator(&allocator_);
        between->SetTokenTextStore(&store_);
        end = between;
      }
    }
    if (last >= MarkupStage::NoTranslateBrackets) {
      brackets_ = std::make_unique<HTMLNoTranslateFilter>(end, &tags_, &allocator_, &store_);
      end = brackets_.get();
    }
    if (last >= MarkupStage::NoTranslate) {
      spans_ = std::make_unique<NoTranslateFilter>(end, &allocator_, &noTranslate_);
      end = spans_.get();
    }
    if (last >= MarkupStage::SentenceEnder) {
      ender_ = std::make_unique<HTMLSentenceEnder>(end, &tags_, &allocator_);
      end = ender_.get();
    }
    last_ = end;
  }

  // The tokens before the first end of input.
  const std::vector<TokenId>& Tokens() {
    if (!pulled_) {
      tokens_ = PullUntilEnd(*last_);
      pulled_ = true;
    }
    return tokens_;
  }

  // "Kind:text" per token joined with "|"; recorded components follow in braces, joined with ",".
  std::string Dump() {
    std::string dump;
    for (const TokenId token : Tokens()) {
      if (!dump.empty()) dump += '|';
      dump += DumpWithComponents(token);
    }
    return dump;
  }

  // The document given back from the tokens (references as written, spans expanded).
  std::u16string Rebuilt() {
    MarkupSourceRebuilder rebuilder(store_, references_, &noTranslate_);
    for (const TokenId token : Tokens()) rebuilder.Add(token);
    return rebuilder.Text();
  }

  Producer& Last() { return *last_; }
  TokenTextStore& Store() { return store_; }
  CompoundTokenDatabase* References() { return references_; }
  CompoundTokenDatabase& NoTranslateTokens() { return noTranslate_; }
  TokenIdAllocator& Allocator() { return allocator_; }
  SGMLMarkupTags& Tags() { return tags_; }

 private:
  std::string DumpWithComponents(TokenId token) {
    std::string dump = DumpMarkupToken(token, store_);
    std::vector<TokenId> parts;
    if ((references_ != nullptr && references_->GetComponents(token, parts)) ||
        noTranslate_.GetComponents(token, parts)) {
      dump += '{';
      for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) dump += ',';
        dump += DumpWithComponents(parts[i]);
      }
      dump += '}';
    }
    return dump;
  }

  CallLog log_;
  TokenIdAllocator allocator_;
  TokenTextStore store_;
  CompoundTokenDatabase referenceDatabase_;
  CompoundTokenDatabase noTranslate_;
  SGMLMarkupTags tags_;
  ListSource source_;
  CompoundTokenDatabase* references_;
  std::unique_ptr<SGMLTokenizer> tokenizer_;
  std::unique_ptr<HTMLRefSubstituter> substituter_;
  std::unique_ptr<HTMLNoTranslateFilter> brackets_;
  std::unique_ptr<NoTranslateFilter> spans_;
  std::unique_ptr<HTMLSentenceEnder> ender_;
  Producer* last_ = nullptr;
  std::vector<TokenId> tokens_;
  bool pulled_ = false;
};

// A document as one upstream word.
inline std::vector<std::pair<int, std::u16string>> AsOneWord(const std::u16string& document) {
  return {{TokenKind::Word, document}};
}

// The input of the markup fuzz targets: the first byte is the size of the upstream words (0: one
// word), the rest UTF-16LE text, in which U+0000 is read as a space (the text store ends a text
// there). text receives the whole text.
inline std::vector<std::pair<int, std::u16string>> MarkupFuzzWords(const uint8_t* data,
                                                                   std::size_t size,
                                                                   std::u16string& text) {
  const std::size_t piece = data[0] == 0 ? size : data[0];
  text.clear();
  for (std::size_t at = 1; at + 1 < size; at += 2) {
    const char16_t unit = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    text.push_back(unit == 0 ? u' ' : unit);
  }
  std::vector<std::pair<int, std::u16string>> words;
  for (std::size_t at = 0; at < text.size(); at += piece)
    words.emplace_back(TokenKind::Word, text.substr(at, piece));
  return words;
}
