// The stage that records the markup of each sentence before the sentence is translated.
#pragma once

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class MarkupStateTracker;
class MarkupTags;
class TokenIdAllocator;
class TokenTextStore;

// Passes every token on unchanged and records it in the tracker, except markup of DONTCOPY tags
// and META tags that declare the locale: those are never written to the output again. A META
// tag that declares the character set is recorded like any other tag. Texts are read through the stage's own store. Nothing here is owned.
class HTMLStateRecorder : public Filter {
 public:
  HTMLStateRecorder(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                    TokenTextStore* store, MarkupStateTracker* tracker);
  ~HTMLStateRecorder() override;

  virtual bool ShouldRecord(TokenId token) const;

  TokenId* NextToken(TokenId* out) override;

 private:
  MarkupTags* tags_;
  MarkupStateTracker* tracker_;
};

// Whether needle occurs in text when both are upper-cased unit by unit.
bool ContainsNoCase(const char16_t* text, const char16_t* needle);
