// Writes the job's base URL into the translated document as its BASE tag.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class MarkupTags;
class TokenIdAllocator;
class TokenTextStore;

// Stands after the tag translator. With a base URL set, the document declares it: a BASE start
// tag, between two Newline tokens, goes where the head's content begins, or a BASE tag of the
// document is completed with the URL (or lends its own HREF as the URL). Without a base URL every
// token passes unchanged and in order.
//
// Phases: the prologue (text, declarations, comments and the HTML and HEAD start tags) passes at
// once; from the first other markup on the head's content is held back until the body starts
// (a HEAD end tag, a BODY start tag or any markup HEAD may not contain), where the BASE tag is
// written ahead of it; then everything passes. A BASE start tag met in any phase releases what
// is held and takes the place of the inserted tag; the end of input releases it without one.
// Held content is not bounded: a document that never starts its body is held to its end.
//
// The URL is written as an attribute value in double quotes, with "&", quotes and angle brackets
// as references, so no URL can end the tag early.
//
// The tables, allocator and store are not owned.
class HTMLStartOfBodyFilter : public Filter {
 public:
  HTMLStartOfBodyFilter(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                        TokenTextStore* store);
  ~HTMLStartOfBodyFilter() override;

  // The job's base URL; empty turns the filter off. A URL that does not begin with "http://" or
  // "https://" (any letter case) is taken as a host and path and gets "http://" in front.
  void SetBaseURL(const std::u16string& url);

  TokenId* NextToken(TokenId* out) override;

 private:
  void ProcessToken(TokenId token);
  // Whether the prologue lets the token pass; false ends the prologue.
  bool PassesInPrologue(TokenId token) const;
  bool IsBodyStartPoint(TokenId token) const;
  void InsertBaseTag();
  // The document's BASE tag, completed with the base URL when it has no HREF.
  TokenId HandleExistingBase(TokenId token);
  void FlushHeld();
  TokenId NewToken(int kind, const std::u16string& text);
  // The token's text and classification when it is markup that classifies.
  bool ClassifiedMarkup(TokenId token, std::u16string* text, std::u16string* name, int* type) const;

  MarkupTags* tags_;
  std::u16string baseURL_;  // ready to stand between double quotes
  bool atStart_ = true;
  bool bodyStarted_ = false;
  std::vector<TokenId> held_;
  std::deque<TokenId> output_;
};

// Whether the token may stand in a document's head: text, markup whose text is missing or does
// not classify, the HTML start tag, HEAD tags, declarations and every tag HEAD may contain by the
// scheme (end tags of those included). The token's text is looked up in the tables' store.
bool IsHeadMaterial(const MarkupTags& tags, TokenId token);
