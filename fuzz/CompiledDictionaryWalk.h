// Reads every record of a compiled dictionary image once, as the fuzzer and the corruption tests do.
#pragma once

#include "dictionary/compiled/CompiledDictionaryImage.h"

#include <cstdint>
#include <string_view>

// Visits the entry order, every key with its entry, every fine POS with its codes, CF chain,
// features and paraphrases, every paraphrase's dialect records, forms, frame and bitset, the
// almighty idioms and the grammatical-form words, and searches for every key. Stops quietly
// after about `budget` record reads, so that a small hostile file with huge counts cannot
// make one run slow. Throws CorruptDictionary as the image does. Returns a checksum of what it
// read, so that the compiler cannot drop the reads.
class CompiledDictionaryWalk {
public:
  CompiledDictionaryWalk(const CompiledDictionaryImage& image, uint64_t budget) : image_(image), budget_(budget) {}

  uint64_t Run() {
    for (uint32_t position = 0; position <= image_.EntryCount() && Spend(); ++position) {
      const uint32_t record = image_.EntryOrderAt(position);
      if (position < image_.EntryCount()) Entry(record);
    }
    for (uint32_t position = 0; position < image_.KeyCount() && Spend(); ++position) {
      const std::string_view key = image_.KeyAt(position);
      Mix(image_.KeyLowerBound(key));
      Mix(image_.KeyLowerBound(key.substr(0, key.size() / 2)));
      Entry(image_.KeyEntryAt(position));
    }
    for (uint32_t kind = 0; kind < 8; ++kind) {
      const uint32_t count = image_.IdiomCount(kind);
      for (uint32_t i = 0; i < count && Spend(); ++i) Mix(image_.IdiomAt(kind, i));
    }
    for (uint32_t i = 0; i < image_.GrammaticalFormWordCount() && Spend(); ++i) {
      const std::string_view word = image_.GrammaticalFormWordAt(i);
      Mix(image_.IsGrammaticalFormWord(word));
    }
    Mix(image_.IsGrammaticalFormWord("of"));
    return sum_;
  }

private:
  bool Spend() { return budget_ > 0 ? (--budget_, true) : false; }

  void Mix(uint64_t value) { sum_ = sum_ * 1099511628211ull + value; }
  void Mix(std::string_view text) {
    for (const char c : text) Mix(static_cast<unsigned char>(c));
  }
  void Mix(const CompiledIdiom& idiom) {
    Mix(idiom.text);
    Mix(idiom.value);
  }

  void Entry(uint32_t offset) {
    const CompiledEntryRecord entry = image_.ReadEntry(offset);
    Mix(image_.Text(entry.headword));
    for (uint32_t i = 0; i < entry.finePOSCount && Spend(); ++i) FinePOS(image_.FinePOSOffsetAt(entry, i));
  }

  void FinePOS(uint32_t offset) {
    const CompiledFinePOSRecord finePOS = image_.ReadFinePOS(offset);
    Mix(finePOS.grammarSymbol);
    for (const std::string_view code : image_.ReadCodes(finePOS)) Mix(code);
    const CompiledFinePOSRecord base = image_.ReadCFBase(finePOS);
    for (CompiledCFChainCursor chain(image_, finePOS); !chain.AtEnd() && Spend(); chain.Advance()) {
      Mix(image_.ReadFinePOS(chain.Current()).entry);
    }
    const uint32_t features = image_.FeatureCount(base);
    for (uint32_t i = 0; i < features && Spend(); ++i) Mix(image_.FeatureAt(base, i).value);
    for (uint32_t i = 0; i < base.paraphraseCount && Spend(); ++i) Paraphrase(image_.ParaphraseOffsetAt(base, i));
  }

  void Paraphrase(uint32_t offset) {
    const CompiledParaphraseRecord paraphrase = image_.ReadParaphrase(offset);
    Mix(static_cast<uint32_t>(paraphrase.translationKey));
    if (paraphrase.argumentFrame != 0) {
      for (const CompiledArgumentSlot& slot : image_.ReadArgumentFrame(paraphrase.argumentFrame)) {
        Mix(slot.codeCount);
        Mix(slot.firstWord);
        Mix(slot.secondWord);
      }
    }
    if (paraphrase.bitset != 0) Mix(image_.ReadBitset(paraphrase.bitset)[0]);
    for (uint32_t i = 0; i < paraphrase.dialectCount && Spend(); ++i) {
      const CompiledDialectRecord dialect = image_.ReadDialect(image_.DialectRecordOffsetAt(paraphrase, i));
      Mix(image_.Text(dialect.transferPattern));
      Mix(image_.Text(dialect.translationCode));
      for (const CompiledForm& form : dialect.forms) Mix(image_.Text(form.text));
      Mix(image_.Text(CompiledDictionaryImage::FormForKey(dialect, 1).text));
    }
  }

  const CompiledDictionaryImage& image_;
  uint64_t budget_;
  uint64_t sum_ = 0;
};
