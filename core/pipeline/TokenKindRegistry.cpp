// The process-wide table that binds token kind names to kind numbers.
#include "core/pipeline/TokenKindRegistry.h"

#include <stdexcept>

namespace {

// Binds names to ids through two maps, one for each direction, under one lock. Instance fills the
// table once through RegisterStandardNames, which passes the fixed list to Register entry by
// entry. Register looks a name up with FindId and picks an id with FindFreeId when it is given 0.
// These nested calls take lock_ again on the same thread, so the lock has to be re-entrant.
struct KindName {
  const char* name;
  int id;
};

// In registration order. "Number" comes twice, as the start-up registration has it; the second
// binding changes nothing. 32 has no name.
constexpr KindName kStandardNames[] = {
    {"EndOfSentence", 2},
    {"Separator", 3},
    {"Newline", 4},
    {"Semicolon", 5},
    {"Dash", 6},
    {"NonClosingHyphen", 7},
    {"QuestionMark", 8},
    {"ExclamationMark", 9},
    {"OpenQuote", 10},
    {"CloseQuote", 11},
    {"OpenParen", 12},
    {"CloseParen", 13},
    {"OpenBracket", 14},
    {"CloseBracket", 15},
    {"OpenBrace", 16},
    {"CloseBrace", 17},
    {"Period", 18},
    {"Number", 19},
    {"Bullet", 20},
    {"Space", 21},
    {"Tab", 22},
    {"Word", 23},
    {"Number", 19},
    {"SingleOpenQuote", 24},
    {"SingleCloseQuote", 25},
    {"ContinueSentence", 26},
    {"NumberSequence", 27},
    {"PhoneNumber", 28},
    {"InternetName", 29},
    {"Colon", 30},
    {"IgnoredEndOfSentence", 31},
    {"Minus", 33},
    {"Plus", 34},
    {"UserCancel", 35},
    {"StopTranslating", 36},
    {"StartTranslating", 37},
    {"NoTranslate", 38},
    {"SkippedSent", 39},
    {"TokenBreak", 40},
    {"StartSelectionRegion", 41},
    {"EndSelectionRegion", 42},
};

constexpr int kKindCount = 256;

}  // namespace

TokenKindRegistry* TokenKindRegistry::Instance() {
  static TokenKindRegistry registry;
  // A local static is initialised once while other threads wait, so the names are bound before a
  // caller gets the pointer. The comma expression turns the void call into an initialiser.
  static const bool named = (registry.RegisterStandardNames(), true);
  (void)named;
  return &registry;
}

void TokenKindRegistry::RegisterStandardNames() {
  // Held over the whole list, so that no other thread can take a standard number halfway through.
  platform::CriticalSectionHolder hold(lock_);
  Register("Bad", 0);  // the maps are empty, so 0 is what FindFreeId gives
  Register("EOF", 1);
  for (const KindName& kind : kStandardNames) Register(kind.name, kind.id);
}

int TokenKindRegistry::Register(const char* name, int id) {
  if (name == nullptr) throw std::invalid_argument("a token kind needs a name");
  platform::CriticalSectionHolder hold(lock_);
  const std::string key(name);
  // The existing binding wins over the id asked for: registering "Number" with 50 still returns
  // 19.
  if (int bound = FindId(key); bound != 0) return bound;
  // With just the standard names bound, the first name registered with id 0 gets 32 and the next
  // one 43.
  if (id == 0) id = FindFreeId();
  // Neither insertion replaces an existing key.
  namesById_.emplace(id, key);
  idsByName_.emplace(key, id);
  return id;
}

int TokenKindRegistry::FindId(const std::string& name) const {
  platform::CriticalSectionHolder hold(lock_);
  auto found = idsByName_.find(name);
  return found == idsByName_.end() ? 0 : found->second;
}

int TokenKindRegistry::FindFreeId() const {
  platform::CriticalSectionHolder hold(lock_);
  for (int id = 0; id < kKindCount; ++id) {
    if (namesById_.find(id) == namesById_.end()) return id;
  }
  return 0;
}

std::string TokenKindRegistry::NameOf(int id) const {
  platform::CriticalSectionHolder hold(lock_);
  auto found = namesById_.find(id);
  return found == namesById_.end() ? std::string() : found->second;
}
