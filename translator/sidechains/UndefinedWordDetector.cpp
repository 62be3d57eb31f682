/*
 * Scans a text through the translator's chain without producing a translation and reports where
 * its first unknown word stands. The driver records serials of unknown words in a set that the
 * detector owns; the grabber at the end of the chain pulls finished sentences and looks their
 * tokens up in that set, adding up text lengths as it goes. The set is shared by pointer, so it
 * has to be attached before the run and detached before it goes away.
 */
#include "translator/sidechains/UndefinedWordDetector.h"

#include <vector>

#include "core/pipeline/Producer.h"
#include "core/pipeline/SentenceTokensDatabase.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "translator/CoreTranslator.h"

UndefinedWordDetector::SentenceGrabbingConsumer::SentenceGrabbingConsumer(
    TokenTextStore* texts, SentenceTokensDatabase* sentences,
    const std::set<uint32_t>* undefinedWords)
    : texts_(texts), sentences_(sentences), undefinedWords_(undefinedWords) {}

UndefinedWordDetector::SentenceGrabbingConsumer::~SentenceGrabbingConsumer() = default;

bool UndefinedWordDetector::SentenceGrabbingConsumer::Consume() {
  uint32_t offset = 0;
  std::vector<TokenId> sentence;
  for (;;) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    const int kind = GetTokenKind(token);
    if (kind == TokenKind::EndOfInput || kind == TokenKind::UserCancel) return false;
    if (kind != TokenKind::EndOfSentence) continue;
    // A sentence whose tokens cannot be fetched is passed over and adds nothing to the offset.
    if (!sentences_->GetComponents(token, sentence)) continue;
    for (TokenId part : sentence) {
      const char16_t* text = nullptr;
      int length = 0;
      if (!texts_->GetTextAndLength(part, &text, &length)) length = 0;
      // A word without text could not be shown to the user: the scan goes on past it.
      if (length > 0 && undefinedWords_->count(GetTokenSerial(part)) != 0) {
        offset_ = offset;
        length_ = static_cast<uint32_t>(length);
        return false;
      }
      // Known words and tokens of any other sort count too: after parts of 3 and 1 characters, an
      // unknown third part is reported at offset 4.
      offset += static_cast<uint32_t>(length);
    }
  }
}

bool UndefinedWordDetector::SentenceGrabbingConsumer::GetResult(uint32_t* offset,
                                                                uint32_t* length) const {
  // A recorded word has at least one character, so length 0 can stand for "nothing found".
  if (length_ == 0) return false;
  *offset = offset_;
  *length = length_;
  return true;
}

// The grabber is handed to the base before it is built; the base only stores the pointer.
UndefinedWordDetector::UndefinedWordDetector(Producer* source, const DecorePrefs& prefs)
    : BasicTranslator(source, &grabber_, prefs),
      grabber_(GetTokenTextStore(), GetSentenceTokens(), &undefinedWords_) {
  source->SetTokenIdAllocator(GetTokenIdAllocator());
  // The calls below dereference the core translator, so this has to come before them.
  if (GetCoreTranslator() == nullptr) SetCoreTranslator(nullptr);
  GetCoreTranslator()->SetAnalysisOnly(1);
  GetCoreTranslator()->SetUndefinedWordSet(&undefinedWords_);
}

UndefinedWordDetector::~UndefinedWordDetector() {
  // The driver is destroyed after this class's members; it must not keep pointing at them.
  if (GetCoreTranslator() != nullptr) GetCoreTranslator()->SetUndefinedWordSet(nullptr);
}

// Consume answers false for a find as well as for the end of input, so the outcome is asked of the
// grabber afterwards.
bool UndefinedWordDetector::Run(uint32_t* offset, uint32_t* length) {
  ApplySettingsAndRun();
  return grabber_.GetResult(offset, length);
}

bool FindNextUndefinedWord(Producer* source, const DecorePrefs& prefs, uint32_t* offset,
                           uint32_t* length) {
  UndefinedWordDetector detector(source, prefs);
  const bool found = detector.Run(offset, length);
  detector.UndefinedWords().clear();
  return found;
}
