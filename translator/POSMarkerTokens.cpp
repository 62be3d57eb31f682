// The token kinds that bracket a stretch of source text whose part of speech the client fixed.
#include "translator/POSMarkerTokens.h"

#include <atomic>

#include "core/pipeline/TokenKindRegistry.h"

namespace {

struct MarkerPair {
  const char* beginName;
  const char* endName;
  uint16_t code;
};

// In kind order from 43, two kinds per row.
constexpr MarkerPair kMarkerPairs[] = {
    {"POSNoun", "EndPOSNoun", 1},
    {"POSVerb", "EndPOSVerb", 2},
    {"POSAdjective", "EndPOSAdjective", 3},
    {"POSAdverb", "EndPOSAdverb", 4},
    {"POSAuxiliary", "EndPOSAuxiliary", 5},
    {"POSConjunction", "EndPOSConjunction", 6},
    {"POSGroup", "EndPOSGroup", 0x81},
    {"POSNounPhrase", "EndPOSNounPhrase", 0x41},
    {"POSVerbPhrase", "EndPOSVerbPhrase", 0x42},
    {"POSPrepPhrase", "EndPOSPrepPhrase", 0x43},
    {"POSLiteral", "EndPOSLiteral", 0x8000},
    {"POSAdjPhrase", "EndPOSAdjPhrase", 0x44},
    {"POSAdverbPhrase", "EndPOSAdverbPhrase", 0x45},
};
static_assert(std::size(kMarkerPairs) * 2 == kPOSMarkerKindCount);

std::atomic<int> users{0};

// A function-local static, so the names are bound exactly once and every caller waits for it.
void BindMarkerNamesOnce() {
  static const bool bound = [] {
    TokenKindRegistry* registry = TokenKindRegistry::Instance();
    int kind = kFirstPOSMarkerKind;
    for (const MarkerPair& pair : kMarkerPairs) {
      registry->Register(pair.beginName, kind++);
      registry->Register(pair.endName, kind++);
    }
    return true;
  }();
  (void)bound;
}

}  // namespace

void RegisterPOSMarkerTokens() {
  ++users;
  BindMarkerNamesOnce();
}

void ReleasePOSMarkerTokens() { --users; }

int POSMarkerTokenUsers() { return users.load(); }

const char* POSMarkerKindName(int kind) {
  if (!IsPOSMarkerKind(kind)) return nullptr;
  const MarkerPair& pair = kMarkerPairs[(kind - kFirstPOSMarkerKind) / 2];
  return IsBeginPOSMarkerKind(kind) ? pair.beginName : pair.endName;
}

bool IsPOSMarkerKind(int kind) { return kind >= kFirstPOSMarkerKind && kind <= kLastPOSMarkerKind; }

bool IsBeginPOSMarkerKind(int kind) { return IsPOSMarkerKind(kind) && kind % 2 == 1; }

bool IsEndPOSMarkerKind(int kind) { return IsPOSMarkerKind(kind) && kind % 2 == 0; }

uint16_t MarkerKindToPOSCode(int kind) {
  if (!IsPOSMarkerKind(kind)) return kNoPOSMarkerCode;
  return kMarkerPairs[(kind - kFirstPOSMarkerKind) / 2].code;
}
