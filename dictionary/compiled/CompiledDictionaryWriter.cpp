// Lays out a compiled dictionary file from its description.
#include "dictionary/compiled/CompiledDictionaryWriter.h"

#include "dictionary/compiled/CompiledDictionaryFormat.h"
#include "dictionary/compiled/CompiledKeyOrder.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fmt = CompiledDictionaryFormat;

namespace {

// Quotes a text for a message; control bytes are spelled \xHH so the message stays one line.
std::string Quoted(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : text) {
    // A plain char may be signed, and then a byte of 0x80 or more would be negative, pass the test
    // for control bytes and give a negative index into kHex. As unsigned, such bytes are copied
    // unchanged.
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      quoted += "\\x";
      // The high half comes first: a tab, 0x09, gives the digits 0 and 9 and is spelled \x09.
      quoted += kHex[b >> 4];
      quoted += kHex[b & 0xF];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Offsets of the records of one paraphrase.
struct ParaphrasePlan {
  // In the plans an offset of 0 means that there is no such record. No real record can have it,
  // since the header takes up the start of the file.
  uint32_t record = 0;
  uint32_t dialectArray = 0;  // only with two or more renderings
  // One offset for each rendering, in description order. Equal renderings share a record, so the
  // same offset may occur more than once.
  std::vector<uint32_t> dialects;
  uint32_t frame = 0;
  uint32_t bitset = 0;
};

// Offsets of the records of one fine POS.
struct FinePOSPlan {
  uint32_t record = 0;
  uint32_t codeBlock = 0;
  uint32_t featureList = 0;
  uint32_t paraphraseArray = 0;
  uint32_t next = 0;  // next member of its CF group (filled once every record has its offset)
  std::vector<ParaphrasePlan> paraphrases;
};

// Builds the file in two passes over the description after checking it. Allocate gives each record
// and text an offset and keeps these in plans_, the pools and the array fields; Fill then writes
// the bytes at those offsets. Records point forwards as well as backwards, so no byte is written
// before the last offset is known. A new kind of record needs a matching step in both passes.
class Writer {
public:
  // Keeps a reference and no copy, so the description must outlive the writer and stay unchanged
  // between the passes.
  explicit Writer(const CompiledDictionaryDescription& d) : d_(d) {}

  // Meant for one call per writer: the pools and plans keep their contents, and the finished bytes
  // are moved out of out_. Validate comes first because the later passes index, shift and copy
  // without checking the ranges again.
  std::vector<uint8_t> Write() {
    Validate();
    Allocate();
    Fill();
    return std::move(out_);
  }

private:
  // ---- Validation -------------------------------------------------------------------------

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw std::invalid_argument(where + ": " + what);
  }

  std::string EntryPlace(std::size_t e) const {
    return "entry " + std::to_string(e) + " " + Quoted(d_.entries[e].headword);
  }
  std::string FinePOSWhere(std::size_t e, std::size_t i) const {
    return EntryPlace(e) + ", fine POS " + std::to_string(i);
  }

  void CheckText(const std::string& where, const char* field, std::string_view text) const {
    // Texts are stored with a closing NUL and no length, so a NUL inside one would make it look
    // shorter to a reader.
    if (text.find('\0') != std::string_view::npos) Fail(where, std::string(field) + " holds a NUL byte");
  }

  void CheckMask(const std::string& where, const char* field, const std::array<uint32_t, 3>& mask) const {
    // The mask has 96 bits in three words but only 80 are in use: words 0 and 1 hold 64 of them
    // and the low half of word 2 the other 16. A word 2 of 0x10000 is the smallest that fails.
    if ((mask[2] >> 16) != 0) Fail(where, std::string(field) + " sets bits above 80");
  }

  void Validate() const {
    CheckMask("the header", "the category mask", d_.categoryMask);
    // Keeps the products 4 * index in FillEntries within 32 bits: 1073741823 entries at most, and
    // four times that is 4294967292.
    if (d_.entries.size() > std::numeric_limits<uint32_t>::max() / 4) Fail("the dictionary", "too many entries");
    for (std::size_t e = 0; e < d_.entries.size(); ++e) {
      const EntryDescription& entry = d_.entries[e];
      CheckText(EntryPlace(e), "the headword", entry.headword);
      if (entry.finePOSes.size() > fmt::kMaxFinePOSCount) {
        Fail(EntryPlace(e), std::to_string(entry.finePOSes.size()) + " fine parts of speech, more than 254");
      }
      for (std::size_t i = 0; i < entry.finePOSes.size(); ++i) ValidateFinePOS(e, i);
    }
    for (const auto& list : d_.almightyIdioms) {
      for (const IdiomDescription& idiom : list) CheckText("an almighty idiom", "the text", idiom.text);
    }
    for (const std::string& word : d_.grammaticalFormWords) CheckText("a grammatical-form word", "the text", word);
  }

  void ValidateFinePOS(std::size_t e, std::size_t i) const {
    const FinePOSDescription& f = d_.entries[e].finePOSes[i];
    const std::string where = FinePOSWhere(e, i);
    if (f.grammarSymbol > fmt::kGrammarSymbolMask) Fail(where, "grammar symbol " + std::to_string(f.grammarSymbol) + " is above 32767");
    if (f.priority > fmt::kPriorityMask) Fail(where, "priority " + std::to_string(f.priority) + " is above 7");
    for (const std::string& code : f.codes) {
      CheckText(where, "a code string", code);
      // CodeBlockBytes copies each code into a field of fixed size, so a longer one would run into
      // the next field.
      if (code.size() > fmt::kCodeMaxLength) Fail(where, "the code string " + Quoted(code) + " is longer than 24 characters");
    }
    if (f.cfBase) {
      const FinePOSPlace& base = *f.cfBase;
      // The entry index is tested first, since the second test uses it to reach the fine POS list.
      // The base may stand before or after its member in the description.
      if (base.entry >= d_.entries.size() || base.finePOS >= d_.entries[base.entry].finePOSes.size()) {
        Fail(where, "the CF base names entry " + std::to_string(base.entry) + ", fine POS " +
                        std::to_string(base.finePOS) + ", which does not exist");
      }
      if (base.entry == e && base.finePOS == i) Fail(where, "names itself as its CF base");
      // A base that can't itself be a member keeps every group one level deep. LinkCFGroups
      // depends on this: each member gets into just one chain, and no chain can loop.
      if (d_.entries[base.entry].finePOSes[base.finePOS].cfBase) {
        Fail(where, "its CF base " + FinePOSWhere(base.entry, base.finePOS) + " is itself a CF member");
      }
      // A member's record uses the word at 16 for its base's offset, where another record has its
      // paraphrase array, so there would be no place to reach its own paraphrases from.
      if (!f.features.empty() || !f.paraphrases.empty()) {
        Fail(where, "a CF member holds no features or paraphrases; they belong on its CF base");
      }
    }
    if (f.features.size() > fmt::kMaxFeatureCount) Fail(where, std::to_string(f.features.size()) + " features, more than 255");
    for (const FeatureItemDescription& item : f.features) {
      if (item.feature < fmt::kFirstFeature || item.feature > fmt::kLastFeature) {
        Fail(where, "feature number " + std::to_string(item.feature) + " is outside 1-80");
      }
    }
    // The count shares a word with the grammar symbol, and the mask is also the largest count that
    // fits: 63 passes and 64 fails.
    if (f.paraphrases.size() > fmt::kParaphraseCountMask) {
      Fail(where, std::to_string(f.paraphrases.size()) + " paraphrases, more than 63");
    }
    for (std::size_t p = 0; p < f.paraphrases.size(); ++p) {
      ValidateParaphrase(where + ", paraphrase " + std::to_string(p), f.paraphrases[p]);
    }
  }

  void ValidateParaphrase(const std::string& where, const ParaphraseDescription& p) const {
    if (p.translationPOS > fmt::kTranslationPOSMask) {
      Fail(where, "translation part of speech " + std::to_string(p.translationPOS) + " is above 511");
    }
    if (p.featureMask) CheckMask(where, "the feature mask", *p.featureMask);
    if (p.argumentFrame) {
      for (std::size_t s = 0; s < 3; ++s) {
        const ArgumentSlotDescription& slot = p.argumentFrame->slots[s];
        const std::string at = where + ", argument slot " + std::to_string(s);
        if (slot.flags > fmt::kSlotFlagsMask) Fail(at, "flags " + std::to_string(slot.flags) + " are above 7");
        if (slot.codes.size() > fmt::kSlotCodeCount) Fail(at, std::to_string(slot.codes.size()) + " class codes, more than 8");
        // Unused code places stay 0 in the stored slot, so a 0 among the real codes could not be
        // told from the end of the list. A full list of 8 has no closing 0.
        if (std::find(slot.codes.begin(), slot.codes.end(), 0) != slot.codes.end()) {
          Fail(at, "class code 0 would end the code list");
        }
        for (const std::string* word : {&slot.firstWord, &slot.secondWord}) {
          CheckText(at, "a word", *word);
          // A word of exactly 12 bytes is allowed and fills its field with no NUL after it.
          if (word->size() > fmt::kSlotWordSize) Fail(at, "the word " + Quoted(*word) + " is longer than 12 bytes");
        }
        if (slot.firstWord.empty() && !slot.secondWord.empty()) Fail(at, "a second word needs a first word");
      }
    }
    if (p.renderings.size() > fmt::kDialectCountMask) {
      Fail(where, std::to_string(p.renderings.size()) + " dialect renderings, more than 255");
    }
    for (std::size_t r = 0; r < p.renderings.size(); ++r) {
      const RenderingDescription& rendering = p.renderings[r];
      const std::string at = where + ", rendering " + std::to_string(r);
      if (rendering.dialect > fmt::kDialectNumberMask) Fail(at, "dialect " + std::to_string(rendering.dialect) + " is above 7");
      // RenderingBytes stores the number of forms less one, so an empty list would wrap round to a
      // huge value.
      if (rendering.forms.empty() || rendering.forms.size() > fmt::kFormSlots) {
        Fail(at, std::to_string(rendering.forms.size()) + " forms; a rendering has 1 to 4");
      }
      // The fallback is stored in the fourth form slot, which is free only with three forms or
      // fewer.
      if (rendering.fallback && rendering.forms.size() == fmt::kFormSlots) {
        Fail(at, "a fallback form needs a free fourth slot, but there are four forms");
      }
      CheckText(at, "the transfer pattern", rendering.transferPattern);
      CheckText(at, "the translation code", rendering.translationCode);
      for (const FormDescription& form : rendering.forms) CheckText(at, "a form text", form.text);
      if (rendering.fallback) CheckText(at, "the fallback form text", rendering.fallback->text);
    }
  }

  // ---- Allocation: every record gets its offset ---------------------------------------------

  uint32_t Reserve(uint64_t length) {
    // The sum is kept in 64 bits so that it can pass the 32-bit limit and be caught instead of
    // wrapping. With size_ at 100, a request for 28 bytes returns 100 and leaves size_ at 128. No
    // padding is added, so a record may start at any offset, odd ones included.
    const uint64_t at = size_;
    size_ += length;
    if (size_ > std::numeric_limits<uint32_t>::max()) {
      throw std::length_error("the compiled dictionary would be larger than 4 GiB");
    }
    return static_cast<uint32_t>(at);
  }

  void AddText(const std::string& text) {
    // An empty text gets no room and is later written as offset 0. The lookup must come before
    // Reserve, which would take new room even for a text already in the map.
    if (text.empty() || texts_.count(text) != 0) return;
    // The extra byte is the closing NUL. It is never written, because out_ starts as zeros.
    texts_.emplace(text, Reserve(text.size() + 1));
  }

  // Equal records are stored once: the first request places the bytes, later ones share them.
  uint32_t Shared(std::unordered_map<std::string, uint32_t>& pool, std::string bytes) {
    // The entry goes in with a placeholder 0, and the real offset is set only when the bytes are
    // new. After the move the length has to be read from the stored key, as bytes may no longer
    // hold them.
    const auto [it, added] = pool.try_emplace(std::move(bytes), 0);
    if (added) it->second = Reserve(it->first.size());
    return it->second;
  }

  static void StoreU32(std::string& bytes, std::size_t at, uint32_t value) {
    fmt::StoreU32(reinterpret_cast<uint8_t*>(bytes.data()) + at, value);
  }

  static std::string CodeBlockBytes(const FinePOSDescription& f) {
    std::string bytes(fmt::kCodeBlockSize, '\0');
    // Each replace swaps as many zeros as the code has bytes, so the block keeps its size and a
    // shorter code is followed by zeros.
    for (std::size_t k = 0; k < 3; ++k) bytes.replace(k * fmt::kCodeFieldSize, f.codes[k].size(), f.codes[k]);
    return bytes;
  }

  // Builds the record from text offsets, so AddText must already have seen every text of the
  // rendering. Since the bytes hold offsets and equal texts have one offset, equal renderings give
  // equal bytes and can be shared.
  std::string RenderingBytes(const std::string& where, const RenderingDescription& r) const {
    std::string bytes(fmt::kDialectRecordSize, '\0');
    // Three forms are stored as 2. The fallback is not counted: one form with a fallback stores 0,
    // although slots 0 and 3 are both filled.
    StoreU32(bytes, 0, r.dialect | (static_cast<uint32_t>(r.forms.size() - 1) << fmt::kFormCountShift));
    StoreU32(bytes, 4, Offset25(TextOffset(r.transferPattern), "the transfer pattern of " + where));
    StoreU32(bytes, 8, Offset25(TextOffset(r.translationCode), "the translation code of " + where));
    for (std::size_t slot = 0; slot < fmt::kFormSlots; ++slot) {
      // The slot's own form is taken first, and the fallback only for the last slot. Two forms and
      // a fallback fill slots 0, 1 and 3, and slot 2 stays zero.
      const FormDescription* form = slot < r.forms.size() ? &r.forms[slot]
                                    : (slot == 3 && r.fallback) ? &*r.fallback
                                                                : nullptr;
      if (form == nullptr) continue;
      // The slots follow the three leading words, 8 bytes apart: 12, 20, 28 and 36, each a key and
      // then a text offset.
      const std::size_t formAt = 12 + 8 * slot;
      StoreU32(bytes, formAt, form->key);
      StoreU32(bytes, formAt + 4, Offset25(TextOffset(form->text), "a form text of " + where));
    }
    return bytes;
  }

  static std::string ArgumentFrameBytes(const ArgumentFrameDescription& frame) {
    std::string bytes(fmt::kArgumentFrameSize, '\0');
    std::size_t at = 0;
    for (const ArgumentSlotDescription& slot : frame.slots) {
      // The flags fit in one byte because Validate limits them to 7. Codes and words that are
      // absent stay zero.
      bytes[at] = static_cast<char>(slot.flags);
      for (std::size_t i = 0; i < slot.codes.size(); ++i) {
        fmt::StoreU16(reinterpret_cast<uint8_t*>(bytes.data()) + at + fmt::kSlotCodesAt + 2 * i, slot.codes[i]);
      }
      bytes.replace(at + fmt::kSlotFirstWordAt, slot.firstWord.size(), slot.firstWord);
      bytes.replace(at + fmt::kSlotSecondWordAt, slot.secondWord.size(), slot.secondWord);
      at += fmt::kArgumentSlotSize;
    }
    return bytes;
  }

  static std::string BitsetBytes(const std::array<uint32_t, 3>& mask) {
    std::string bytes(fmt::kBitsetSize, '\0');
    for (std::size_t k = 0; k < 3; ++k) StoreU32(bytes, 4 * k, mask[k]);
    return bytes;
  }

  std::string ParaphraseWhere(std::size_t e, std::size_t i, std::size_t p) const {
    return FinePOSWhere(e, i) + ", paraphrase " + std::to_string(p);
  }

  // Records that some field reaches through a 25-bit offset come first, so they stay below the
  // limit in big files; records reached only through whole words follow the three key arrays.
  void Allocate() {
    // Starting behind the header keeps offset 0 free to mean "none" in all plans and fields.
    size_ = fmt::kHeaderSize;
    for (const EntryDescription& entry : d_.entries) {
      AddText(entry.headword);
      for (const FinePOSDescription& f : entry.finePOSes) {
        for (const ParaphraseDescription& p : f.paraphrases) {
          for (const RenderingDescription& r : p.renderings) {
            AddText(r.transferPattern);
            AddText(r.translationCode);
            for (const FormDescription& form : r.forms) AddText(form.text);
            if (r.fallback) AddText(r.fallback->text);
          }
        }
      }
    }
    for (const auto& list : d_.almightyIdioms) {
      for (const IdiomDescription& idiom : list) AddText(idiom.text);
    }
    for (const std::string& word : d_.grammaticalFormWords) AddText(word);

    const uint64_t entryCount = d_.entries.size();
    plans_.resize(entryCount);
    for (std::size_t e = 0; e < entryCount; ++e) plans_[e].resize(d_.entries[e].finePOSes.size());
    // Many fine parts of speech can have the same three codes, and the pool then gives them a
    // single block.
    ForEachFinePOS([&](const FinePOSDescription& f, FinePOSPlan& plan) {
      plan.codeBlock = Shared(codeBlocks_, CodeBlockBytes(f));
    });
    entryRecords_.resize(entryCount);
    for (auto& record : entryRecords_) record = Reserve(fmt::kEntryRecordSize);
    finePOSArrays_.resize(entryCount);
    for (std::size_t e = 0; e < entryCount; ++e) {
      const std::size_t count = d_.entries[e].finePOSes.size();
      // An entry without fine parts of speech keeps the array offset 0, which FillEntries writes
      // with a count of 0.
      if (count != 0) finePOSArrays_[e] = Reserve(4 * count);
    }
    ForEachFinePOS([&](const FinePOSDescription& f, FinePOSPlan& plan) {
      plan.record = Reserve(fmt::kFinePOSRecordSize);
      // The plans must have their size before the first ForEachParaphrase, which indexes them
      // alongside the descriptions.
      plan.paraphrases.resize(f.paraphrases.size());
    });
    // A paraphrase's one rendering is reached through a 25-bit offset; two or more are reached
    // through an array that is.
    ForEachParaphrase([&](std::size_t e, std::size_t i, std::size_t p, const ParaphraseDescription& paraphrase,
                          ParaphrasePlan& plan) {
      if (paraphrase.renderings.size() == 1) {
        // These records go into the same pool as those of the later pass for two or more
        // renderings, so an equal rendering there reuses the record placed here.
        plan.dialects.push_back(Shared(dialectRecords_, RenderingBytes(ParaphraseWhere(e, i, p) + ", rendering 0",
                                                                     paraphrase.renderings[0])));
      } else if (paraphrase.renderings.size() >= 2) {
        // Only the array needs a low offset. Its elements are whole words, so the records they
        // point to are placed further on.
        plan.dialectArray = Reserve(4 * paraphrase.renderings.size());
      }
    });
    // The flag asks for a table even when all lists are empty; a list with items brings one in any
    // case, since its items are reached through it.
    const bool hasIdioms = d_.hasAlmightyIdiomTable ||
                           std::any_of(d_.almightyIdioms.begin(), d_.almightyIdioms.end(),
                                       [](const auto& list) { return !list.empty(); });
    if (hasIdioms) {
      idiomTable_ = Reserve(fmt::kIdiomTableSize);
      for (std::size_t kind = 0; kind < fmt::kIdiomKinds; ++kind) {
        if (!d_.almightyIdioms[kind].empty()) {
          idiomLists_[kind] = Reserve(uint64_t{fmt::kIdiomItemSize} * d_.almightyIdioms[kind].size());
        }
      }
    }
    if (!d_.grammaticalFormWords.empty()) {
      grammaticalFormArray_ = Reserve(4 * uint64_t{d_.grammaticalFormWords.size()});
    }
    // Only the arrays' starts are 25-bit offsets.
    entryOrderArray_ = Reserve(4 * (entryCount + 1));
    keyArray_ = Reserve(4 * entryCount);
    keyEntryArray_ = Reserve(4 * entryCount);

    ForEachFinePOS([&](const FinePOSDescription& f, FinePOSPlan& plan) {
      // A list is one count byte and then its items, with no padding between them.
      if (!f.features.empty()) plan.featureList = Reserve(1 + fmt::kFeatureItemSize * f.features.size());
      if (!f.paraphrases.empty()) plan.paraphraseArray = Reserve(4 * f.paraphrases.size());
    });
    ForEachParaphrase([&](std::size_t, std::size_t, std::size_t, const ParaphraseDescription& p, ParaphrasePlan& plan) {
      // The record grows by one word for an argument frame and one for a feature mask, so with
      // both it is 8 bytes longer. FillParaphrase must write the same words.
      const std::size_t optionalWords = (p.argumentFrame ? 1 : 0) + (p.featureMask ? 1 : 0);
      plan.record = Reserve(fmt::kParaphraseRecordSize + 4 * optionalWords);
    });
    ForEachParaphrase([&](std::size_t e, std::size_t i, std::size_t p, const ParaphraseDescription& paraphrase,
                          ParaphrasePlan& plan) {
      if (paraphrase.renderings.size() < 2) return;
      for (std::size_t r = 0; r < paraphrase.renderings.size(); ++r) {
        // The offsets are added in rendering order, and FillParaphrase copies them into the array
        // by the same index.
        plan.dialects.push_back(Shared(
            dialectRecords_,
            RenderingBytes(ParaphraseWhere(e, i, p) + ", rendering " + std::to_string(r), paraphrase.renderings[r])));
      }
    });
    ForEachParaphrase([&](std::size_t, std::size_t, std::size_t, const ParaphraseDescription& p, ParaphrasePlan& plan) {
      if (p.argumentFrame) plan.frame = Shared(argumentFrames_, ArgumentFrameBytes(*p.argumentFrame));
      if (p.featureMask) plan.bitset = Shared(bitsets_, BitsetBytes(*p.featureMask));
    });
    // Sized only now that every record has been reserved. The zeros matter: closing NULs, the last
    // word of the entry-order array, unused slots and absent offsets are left as they are and not
    // written.
    out_.assign(size_, 0);
  }

  template <typename Visit>
  void ForEachFinePOS(Visit visit) {
    for (std::size_t e = 0; e < d_.entries.size(); ++e) {
      for (std::size_t i = 0; i < d_.entries[e].finePOSes.size(); ++i) visit(d_.entries[e].finePOSes[i], plans_[e][i]);
    }
  }

  // visit(entry, fine POS, paraphrase index, description, plan).
  template <typename Visit>
  void ForEachParaphrase(Visit visit) {
    for (std::size_t e = 0; e < d_.entries.size(); ++e) {
      for (std::size_t i = 0; i < d_.entries[e].finePOSes.size(); ++i) {
        const FinePOSDescription& f = d_.entries[e].finePOSes[i];
        for (std::size_t p = 0; p < f.paraphrases.size(); ++p) visit(e, i, p, f.paraphrases[p], plans_[e][i].paraphrases[p]);
      }
    }
  }

  // ---- Filling ------------------------------------------------------------------------------

  uint32_t Offset25(uint32_t offset, const std::string& what) const {
    // The seven bits above such an offset carry flags or counts in many records, so a larger
    // offset would change them without notice when the parts are joined with |.
    if (offset > fmt::kOffsetMask) {
      throw std::length_error("the compiled dictionary is too large: " + what + " at offset " +
                              std::to_string(offset) + " is beyond the 25-bit offset limit");
    }
    return offset;
  }

  // A text that Allocate did not add makes at() throw std::out_of_range, so each text field
  // written in Fill must also be given to AddText.
  uint32_t TextOffset(const std::string& text) const { return text.empty() ? 0 : texts_.at(text); }

  void PutU8(uint32_t at, uint8_t value) {
    // The room was reserved by Allocate. A failed assert here or in the next three methods means
    // that the two passes disagree about a record's size.
    assert(at < out_.size());
    out_[at] = value;
  }
  void PutU16(uint32_t at, uint16_t value) {
    assert(uint64_t{at} + 2 <= out_.size());
    fmt::StoreU16(out_.data() + at, value);
  }
  void PutU32(uint32_t at, uint32_t value) {
    assert(uint64_t{at} + 4 <= out_.size());
    fmt::StoreU32(out_.data() + at, value);
  }
  void PutBytes(uint32_t at, std::string_view bytes) {
    assert(uint64_t{at} + bytes.size() <= out_.size());
    std::copy(bytes.begin(), bytes.end(), out_.begin() + at);
  }

  void Fill() {
    FillHeader();
    for (const auto& [text, at] : texts_) PutBytes(at, text);  // the NUL is already there
    // The hash order of the pools doesn't matter here, because each record already has its own
    // fixed place.
    for (const auto* pool : {&codeBlocks_, &dialectRecords_, &argumentFrames_, &bitsets_}) {
      for (const auto& [bytes, at] : *pool) PutBytes(at, bytes);
    }
    FillEntries();
    // Must run before FillFinePOS, which writes plan.next and derives a flag bit from it.
    LinkCFGroups();
    for (std::size_t e = 0; e < d_.entries.size(); ++e) {
      for (std::size_t i = 0; i < d_.entries[e].finePOSes.size(); ++i) FillFinePOS(e, i);
    }
    FillIdioms();
    std::vector<std::size_t> words(d_.grammaticalFormWords.size());
    std::iota(words.begin(), words.end(), 0);
    // Sorts indexes and leaves the description as it is. The stable sort keeps equal words in
    // description order, so the same description gives the same file.
    std::stable_sort(words.begin(), words.end(), [&](std::size_t a, std::size_t b) {
      return CompareCompiledKeys(d_.grammaticalFormWords[a], d_.grammaticalFormWords[b]) < 0;
    });
    for (std::size_t i = 0; i < words.size(); ++i) {
      PutU32(grammaticalFormArray_ + 4 * static_cast<uint32_t>(i), TextOffset(d_.grammaticalFormWords[words[i]]));
    }
  }

  void FillHeader() {
    const auto& magic = fmt::MagicBytes();
    std::copy(magic.begin(), magic.end(), out_.begin());
    PutU32(fmt::kStampAt, fmt::kStamp);
    PutU16(fmt::kDictionaryNumberAt, d_.dictionaryNumber);
    PutU32(fmt::kEntryOrderArrayAt, Offset25(entryOrderArray_, "the entry-order array"));
    PutU32(fmt::kEntryCountAt, static_cast<uint32_t>(d_.entries.size()));
    PutU32(fmt::kKeyEntryArrayAt, Offset25(keyEntryArray_, "the key-entry array"));
    // Equal to the entry count, since every entry has one key. Entries with the same headword each
    // keep their own.
    PutU32(fmt::kKeyCountAt, static_cast<uint32_t>(d_.entries.size()));
    // Stays 0 when no table was reserved, and 0 passes the offset check. The grammatical-form
    // array works in the same way.
    PutU32(fmt::kIdiomTableAt, Offset25(idiomTable_, "the almighty-idiom table"));
    PutU32(fmt::kKeyArrayAt, Offset25(keyArray_, "the key array"));
    PutU32(fmt::kGrammaticalFormArrayAt, Offset25(grammaticalFormArray_, "the grammatical-form word array"));
    PutU32(fmt::kGrammaticalFormCountAt, static_cast<uint32_t>(d_.grammaticalFormWords.size()));
    for (uint32_t k = 0; k < 3; ++k) PutU32(static_cast<uint32_t>(fmt::kCategoryMaskAt) + 4 * k, d_.categoryMask[k]);
    PutU32(fmt::kKeptWordAt, d_.keptWord);
  }

  void FillEntries() {
    const std::size_t count = d_.entries.size();
    for (std::size_t e = 0; e < count; ++e) {
      const uint32_t e32 = static_cast<uint32_t>(e);
      // The entry order is the order of the description; only the key arrays below are sorted.
      PutU32(entryOrderArray_ + 4 * e32, entryRecords_[e]);
      const EntryDescription& entry = d_.entries[e];
      const uint32_t finePOSCount = static_cast<uint32_t>(entry.finePOSes.size());
      // A count too large for its field is split: kEntryCountExtension + 3 is stored as 3 with the
      // extension bit set. A count of exactly kEntryCountExtension is stored whole, without the
      // bit.
      const bool extended = finePOSCount > fmt::kEntryCountExtension;
      const std::string where = EntryPlace(e);
      PutU32(entryRecords_[e], Offset25(TextOffset(entry.headword), "the headword of " + where) |
                                   (extended ? fmt::kEntryCountExtensionBit : 0));
      const uint32_t storedCount = extended ? finePOSCount - fmt::kEntryCountExtension : finePOSCount;
      PutU32(entryRecords_[e] + 4, Offset25(finePOSArrays_[e], "the fine-POS array of " + where) |
                                       (storedCount << fmt::kEntryCountShift));
      for (uint32_t i = 0; i < finePOSCount; ++i) PutU32(finePOSArrays_[e] + 4 * i, plans_[e][i].record);
    }
    // The closing 0 word of the entry-order array is already there.
    std::vector<std::size_t> keys(count);
    std::iota(keys.begin(), keys.end(), 0);
    // Lookups by key depend on this order, so it must come from the same comparison that the
    // reader uses. Entries with equal headwords stay in description order.
    std::stable_sort(keys.begin(), keys.end(), [&](std::size_t a, std::size_t b) {
      return CompareCompiledKeys(d_.entries[a].headword, d_.entries[b].headword) < 0;
    });
    for (std::size_t k = 0; k < count; ++k) {
      const uint32_t k32 = static_cast<uint32_t>(k);
      // The two arrays are parallel: if entry 2 sorts first, element 0 of one is its headword's
      // offset and element 0 of the other its record's offset.
      PutU32(keyArray_ + 4 * k32, TextOffset(d_.entries[keys[k]].headword));
      PutU32(keyEntryArray_ + 4 * k32, entryRecords_[keys[k]]);
    }
  }

  // Chains every CF group: the base, then its members in description order.
  void LinkCFGroups() {
    std::map<FinePOSPlace, FinePOSPlace> lastOfGroup;  // base -> the member that ends its chain
    for (std::size_t e = 0; e < d_.entries.size(); ++e) {
      for (std::size_t i = 0; i < d_.entries[e].finePOSes.size(); ++i) {
        const auto& cfBase = d_.entries[e].finePOSes[i].cfBase;
        if (!cfBase) continue;
        const FinePOSPlace member{static_cast<uint32_t>(e), static_cast<uint32_t>(i)};
        // The first member of a group finds the base itself as the last element, so the base links
        // to it. With base B and members M1 and M2, B gets M1 as next, M1 gets M2, and M2 keeps 0,
        // which ends the chain.
        const auto it = lastOfGroup.try_emplace(*cfBase, *cfBase).first;
        Plan(it->second).next = Plan(member).record;
        it->second = member;
      }
    }
  }

  FinePOSPlan& Plan(const FinePOSPlace& place) { return plans_[place.entry][place.finePOS]; }

  void FillFinePOS(std::size_t e, std::size_t i) {
    const FinePOSDescription& f = d_.entries[e].finePOSes[i];
    const FinePOSPlan& plan = plans_[e][i];
    const std::string where = FinePOSWhere(e, i);
    const uint32_t at = plan.record;
    // The low 25 bits are the offset of the entry record and the bits above hold the priority and
    // four flags. This is why Allocate places the entry records early.
    PutU32(at, Offset25(entryRecords_[e], "the entry of " + where) | (uint32_t{f.priority} << fmt::kPriorityShift) |
                   (f.primed ? fmt::kPrimedBit : 0) | (f.lexicalFlag ? fmt::kLexicalFlagBit : 0) |
                   (f.hidden ? fmt::kHiddenBit : 0) | (f.blocked ? fmt::kBlockedBit : 0));
    // Without the casts to 16 bits a negative value would spread its sign over the other half. The
    // values -1 and 2 give 0x0002FFFF.
    PutU32(at + 4, static_cast<uint16_t>(f.firstPValue) | (uint32_t{static_cast<uint16_t>(f.secondPValue)} << 16));
    const bool hasFeatures = plan.featureList != 0;
    PutU32(at + 8, Offset25(plan.codeBlock, "the code block of " + where) |
                       (f.cannotBeginSent ? fmt::kCannotBeginSentBit : 0) |
                       (f.cannotEndSent ? fmt::kCannotEndSentBit : 0) |
                       (f.cannotBeginAndEndSent ? fmt::kCannotBeginAndEndSentBit : 0) |
                       (plan.next != 0 ? fmt::kHasNextCFBit : 0) | (f.cfBase ? fmt::kIsCFMemberBit : 0) |
                       (hasFeatures ? fmt::kHasFeatureListBit : 0));
    PutU32(at + 12, f.grammarSymbol | (static_cast<uint32_t>(f.paraphrases.size()) << fmt::kParaphraseCountShift));
    // For a member this is the record of its base, through which the paraphrases are reached.
    // Otherwise it is the fine POS's own paraphrase array, or 0 when it has none.
    PutU32(at + 16, f.cfBase ? Plan(*f.cfBase).record : plan.paraphraseArray);
    // With features the list takes the word at 20 and moves the link to the next member to 24;
    // without them the link itself is at 20. The record's size is the same in both cases.
    if (hasFeatures) {
      PutU32(at + 20, plan.featureList);
      PutU32(at + 24, plan.next);
    } else {
      PutU32(at + 20, plan.next);
    }
    if (hasFeatures) {
      PutU8(plan.featureList, static_cast<uint8_t>(f.features.size()));
      // The items start right after the count byte: for a list at 1000 the first item is at 1001.
      // Each holds a four-byte feature number and a two-byte value.
      uint32_t item = plan.featureList + 1;
      for (const FeatureItemDescription& feature : f.features) {
        PutU32(item, feature.feature);
        PutU16(item + 4, feature.value);
        item += static_cast<uint32_t>(fmt::kFeatureItemSize);
      }
    }
    for (std::size_t p = 0; p < f.paraphrases.size(); ++p) {
      PutU32(plan.paraphraseArray + 4 * static_cast<uint32_t>(p), plan.paraphrases[p].record);
      FillParaphrase(where + ", paraphrase " + std::to_string(p), f.paraphrases[p], plan.paraphrases[p], plan.record);
    }
  }

  void FillParaphrase(const std::string& where, const ParaphraseDescription& p, const ParaphrasePlan& plan,
                      uint32_t owner) {
    const uint32_t at = plan.record;
    PutU32(at, static_cast<uint32_t>(p.translationKey));
    PutU32(at + 4, Offset25(owner, "the owner of " + where));
    // The word has three meanings, told apart by the count at 16: 0 for no renderings, the record
    // itself for one, and an array of record offsets for two or more.
    const uint32_t list = p.renderings.empty() ? 0 : p.renderings.size() == 1 ? plan.dialects[0] : plan.dialectArray;
    PutU32(at + 8, Offset25(list, "the dialect list of " + where) | (p.argumentFrame ? fmt::kHasArgumentFrameBit : 0) |
                       (p.featureMask ? fmt::kHasBitsetBit : 0));
    PutU32(at + 12, static_cast<uint16_t>(p.pValue) | (uint32_t{p.translationPOS} << fmt::kTranslationPOSShift) |
                        (p.blocked ? fmt::kParaphraseBlockedBit : 0));
    PutU32(at + 16, static_cast<uint32_t>(p.renderings.size()));
    // The optional words are packed. The feature mask's word comes second after a frame but takes
    // the first place when there is none, so a reader must test the frame bit before finding the
    // mask.
    uint32_t optional = at + static_cast<uint32_t>(fmt::kParaphraseRecordSize);
    if (p.argumentFrame) {
      PutU32(optional, plan.frame);
      optional += 4;
    }
    if (p.featureMask) PutU32(optional, plan.bitset);
    if (p.renderings.size() >= 2) {
      for (std::size_t r = 0; r < p.renderings.size(); ++r) PutU32(plan.dialectArray + 4 * static_cast<uint32_t>(r), plan.dialects[r]);
    }
  }

  void FillIdioms() {
    // Without a table all the lists are empty too, so nothing is left out. Going on would write
    // over the header at offset 0.
    if (idiomTable_ == 0) return;
    for (std::size_t kind = 0; kind < fmt::kIdiomKinds; ++kind) {
      const auto& list = d_.almightyIdioms[kind];
      const uint32_t pair = idiomTable_ + 8 * static_cast<uint32_t>(kind);
      // Each kind has a pair of words, the offset of its list and the number of items. An empty
      // kind gets 0 for both.
      PutU32(pair, idiomLists_[kind]);
      PutU32(pair + 4, static_cast<uint32_t>(list.size()));
      for (std::size_t i = 0; i < list.size(); ++i) {
        const uint32_t item = idiomLists_[kind] + static_cast<uint32_t>(fmt::kIdiomItemSize * i);
        PutU32(item, TextOffset(list[i].text));
        PutU32(item + 4, list[i].value);
      }
    }
  }

  const CompiledDictionaryDescription& d_;
  // The next free offset while allocating and the file's size afterwards. It is 64 bits wide so
  // that Reserve can notice when it passes 4 GiB.
  uint64_t size_ = 0;
  std::vector<uint8_t> out_;
  // Texts and records stored once however many places use them, by their bytes; the offsets
  // are given in the order of first use, so the hash order never shows in the file.
  std::unordered_map<std::string, uint32_t> texts_;
  // The pools are separate for each kind of record, so equal bytes of two different kinds are
  // still stored twice.
  std::unordered_map<std::string, uint32_t> codeBlocks_;
  std::unordered_map<std::string, uint32_t> dialectRecords_;
  std::unordered_map<std::string, uint32_t> argumentFrames_;
  std::unordered_map<std::string, uint32_t> bitsets_;
  uint32_t entryOrderArray_ = 0;
  uint32_t keyArray_ = 0;
  uint32_t keyEntryArray_ = 0;
  // Indexed by the entry's place in the description, as are finePOSArrays_ and the outer level of
  // plans_. The inner level of plans_ follows the entry's fine parts of speech.
  std::vector<uint32_t> entryRecords_;
  std::vector<uint32_t> finePOSArrays_;
  std::vector<std::vector<FinePOSPlan>> plans_;
  uint32_t idiomTable_ = 0;
  std::array<uint32_t, fmt::kIdiomKinds> idiomLists_{};
  uint32_t grammaticalFormArray_ = 0;
};

}  // namespace

// Returns the whole file as bytes. A description that breaks a rule throws std::invalid_argument
// naming the place, and one that grows past an offset limit throws std::length_error; in both
// cases no partial result comes back.
std::vector<uint8_t> WriteCompiledDictionary(const CompiledDictionaryDescription& description) {
  return Writer(description).Write();
}
