// Gives back the document text that the markup input stages read, from the tokens they made.
#include "markup/MarkupSourceRebuilder.h"

#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTokenKind.h"

namespace {

// Tokens of these kinds give their own text even if the reference database knows components for
// them, because they already stand in the stream as written.
bool IsMarkupKind(int kind) {
  return kind == MarkupTokenKind::StartTag || kind == MarkupTokenKind::EndTag ||
         kind == MarkupTokenKind::CharRef;
}

}  // namespace

MarkupSourceRebuilder::MarkupSourceRebuilder(const TokenTextStore& store,
                                             const CompoundTokenDatabase* references,
                                             const CompoundTokenDatabase* noTranslate)
    : store_(store), references_(references), noTranslate_(noTranslate) {}

void MarkupSourceRebuilder::AppendOwnText(TokenId token) {
  const char16_t* text = nullptr;
  int length = 0;
  if (store_.GetTextAndLength(token, &text, &length))
    text_.append(text, static_cast<std::size_t>(length));
  // The serial is recorded even when the store has no text for the token, so it counts as handled
  // from here on.
  written_.insert(GetTokenSerial(token));
}

// Components are expanded with an explicit stack: a no-translate span may hold many tokens.
void MarkupSourceRebuilder::Add(TokenId first) {
  std::vector<TokenId> stack{first};
  std::vector<TokenId> parts;
  while (!stack.empty()) {
    const TokenId token = stack.back();
    stack.pop_back();
    const int kind = GetTokenKind(token);
    // A NoTranslate token that has no components here falls through and is treated like any other
    // token.
    if (kind == TokenKind::NoTranslate && noTranslate_ != nullptr &&
        noTranslate_->GetComponents(token, parts)) {
      // Pushed in reverse so that the first component is on top: for A, B, C the stack receives C,
      // B, A and A is taken next. Pushing them forwards would reverse the text.
      stack.insert(stack.end(), parts.rbegin(), parts.rend());
      continue;
    }
    if (!IsMarkupKind(kind) && references_ != nullptr && references_->GetComponents(token, parts)) {
      // Several text tokens can come from one reference. The first appends the reference and
      // records its serial; the others find the serial and add nothing. The same holds when the
      // reference itself passed through earlier.
      for (const TokenId part : parts)
        if (written_.count(GetTokenSerial(part)) == 0) AppendOwnText(part);
      continue;
    }
    AppendOwnText(token);
  }
}
