// Test support: turns a compiled dictionary image back into the description it was written from.
#include "DescriptionReadBack.h"

#include "dictionary/compiled/CompiledKeyOrder.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace {

// Rebuilds a description from a compiled image, so that tests can compare it with the one that was
// written. The first pass over the entries notes the place of each fine POS by its record offset;
// the second fills in the fields and needs those places to name CF bases. A third step walks the
// CF chains and compares them with the groups found, then the idioms and word list are copied.
// Texts become strings of the description's own. The dump functions turn the result into text for
// failure messages.
FormDescription ReadForm(const CompiledDictionaryImage& image, const CompiledForm& form) {
  return {form.key, std::string(image.Text(form.text))};
}

// The owner is the offset of the fine POS whose array led here, and the record must name the same
// one. An offset of 0 for the argument frame or the bitset means there is none; the optional then
// stays empty, which differs from a frame or mask full of zeros.
ParaphraseDescription ReadParaphrase(const CompiledDictionaryImage& image, uint32_t offset, uint32_t owner) {
  const CompiledParaphraseRecord record = image.ReadParaphrase(offset);
  if (record.owner != owner) throw std::runtime_error("a paraphrase names another owner");
  ParaphraseDescription p;
  p.translationKey = record.translationKey;
  p.pValue = record.pValue;
  p.translationPOS = record.translationPOS;
  p.blocked = record.blocked;
  if (record.argumentFrame != 0) {
    ArgumentFrameDescription frame;
    const CompiledArgumentFrame slots = image.ReadArgumentFrame(record.argumentFrame);
    for (std::size_t s = 0; s < 3; ++s) {
      frame.slots[s].flags = slots[s].flags;
      // Only the first codeCount codes are in use, so the rest of the array is left out and cannot
      // disturb a comparison.
      frame.slots[s].codes.assign(slots[s].codes.begin(), slots[s].codes.begin() + slots[s].codeCount);
      frame.slots[s].firstWord = std::string(slots[s].firstWord);
      frame.slots[s].secondWord = std::string(slots[s].secondWord);
    }
    p.argumentFrame = frame;
  }
  if (record.bitset != 0) p.featureMask = image.ReadBitset(record.bitset);
  for (uint32_t r = 0; r < record.dialectCount; ++r) {
    const CompiledDialectRecord dialect = image.ReadDialect(image.DialectRecordOffsetAt(record, r));
    RenderingDescription rendering;
    rendering.dialect = dialect.dialect;
    rendering.transferPattern = std::string(image.Text(dialect.transferPattern));
    rendering.translationCode = std::string(image.Text(dialect.translationCode));
    for (uint32_t f = 0; f < dialect.formCount; ++f) rendering.forms.push_back(ReadForm(image, dialect.forms[f]));
    // The last of the four form places doubles as the fallback when fewer than four forms are
    // counted. With formCount 2 and a key or text in forms[3], the result is two forms and a
    // fallback; with formCount 4 the same place is an ordinary form. Key and text both 0 mean no
    // fallback.
    if (dialect.formCount < 4 && (dialect.forms[3].key != 0 || dialect.forms[3].text != 0)) {
      rendering.fallback = ReadForm(image, dialect.forms[3]);
    }
    p.renderings.push_back(rendering);
  }
  return p;
}

}  // namespace

CompiledDictionaryDescription ReadBackDescription(const CompiledDictionaryImage& image) {
  CompiledDictionaryDescription d;
  d.dictionaryNumber = image.DictionaryNumber();
  d.categoryMask = image.CategoryMask();
  d.keptWord = image.KeptWord();

  // Maps the offset of a fine-POS record to its entry index and its position in that entry. It
  // must be complete before any CF base is looked up, since a base may belong to a later entry
  // than its member.
  std::map<uint32_t, FinePOSPlace> places;
  std::vector<std::vector<uint32_t>> finePOSOffsets;
  for (uint32_t e = 0; e < image.EntryCount(); ++e) {
    const CompiledEntryRecord entry = image.ReadEntry(image.EntryOrderAt(e));
    EntryDescription description;
    description.headword = std::string(image.Text(entry.headword));
    finePOSOffsets.emplace_back();
    for (uint32_t i = 0; i < entry.finePOSCount; ++i) {
      const uint32_t offset = image.FinePOSOffsetAt(entry, i);
      places[offset] = {e, i};
      finePOSOffsets.back().push_back(offset);
      // The link must hold in both directions: the entry lists the fine POS, and the fine POS
      // names that entry.
      if (image.ReadFinePOS(offset).entry != entry.offset) throw std::runtime_error("a fine POS names another entry");
    }
    // Only the size is set here; the second pass fills these elements by index.
    description.finePOSes.resize(entry.finePOSCount);
    d.entries.push_back(description);
  }
  // The entry order has one more word after its last entry, and it must be 0.
  if (image.EntryOrderAt(image.EntryCount()) != 0) throw std::runtime_error("no closing 0 word");

  for (std::size_t e = 0; e < d.entries.size(); ++e) {
    for (std::size_t i = 0; i < finePOSOffsets[e].size(); ++i) {
      const CompiledFinePOSRecord r = image.ReadFinePOS(finePOSOffsets[e][i]);
      FinePOSDescription& f = d.entries[e].finePOSes[i];
      f.grammarSymbol = r.grammarSymbol;
      f.priority = r.priority;
      f.primed = r.primed;
      f.lexicalFlag = r.lexicalFlag;
      f.hidden = r.hidden;
      f.blocked = r.blocked;
      f.cannotBeginSent = r.cannotBeginSent;
      f.cannotEndSent = r.cannotEndSent;
      f.cannotBeginAndEndSent = r.cannotBeginAndEndSent;
      f.firstPValue = r.firstPValue;
      f.secondPValue = r.secondPValue;
      const auto codes = image.ReadCodes(r);
      for (std::size_t k = 0; k < 3; ++k) f.codes[k] = std::string(codes[k]);
      if (r.isCFMember) {
        // The record gives the base as an offset, which the map turns into a place. A base that no
        // entry lists makes at() throw std::out_of_range.
        f.cfBase = places.at(image.ReadCFBase(r).offset);
        // For a member only the base is recorded; its features and paraphrases are not read, so
        // both lists stay empty in the description.
        continue;
      }
      for (uint32_t k = 0; k < image.FeatureCount(r); ++k) {
        const CompiledFeatureItem item = image.FeatureAt(r, k);
        f.features.push_back({item.feature, item.value});
      }
      for (uint32_t p = 0; p < r.paraphraseCount; ++p) {
        f.paraphrases.push_back(ReadParaphrase(image, image.ParaphraseOffsetAt(r, p), r.offset));
      }
    }
  }

  // Every chain must run from its base through its members in entry order.
  std::map<FinePOSPlace, std::vector<FinePOSPlace>> groups;
  for (const auto& [offset, place] : places) {
    const auto& f = d.entries[place.entry].finePOSes[place.finePOS];
    // The bare index creates the group even if nothing is added to it. A fine POS without members
    // thus gets a group too, and its chain must consist of itself alone.
    groups[f.cfBase.value_or(place)];
    if (f.cfBase) groups[*f.cfBase].push_back(place);
  }
  for (auto& [base, members] : groups) {
    // The map of places runs in offset order, which need not be entry order, so the members are
    // sorted by place. The base is put in front only afterwards, because it leads the chain even
    // when its own place comes after a member's. With base 2.0 and members 3.1 and 0.0, the
    // expected chain is 2.0, 0.0, 3.1.
    std::sort(members.begin(), members.end());
    members.insert(members.begin(), base);
    std::vector<FinePOSPlace> chain;
    for (CompiledCFChainCursor cursor(image, image.ReadFinePOS(finePOSOffsets[base.entry][base.finePOS]));
         !cursor.AtEnd(); cursor.Advance()) {
      chain.push_back(places.at(cursor.Current()));
    }
    if (chain != members) throw std::runtime_error("a CF chain is not its base and members in order");
  }

  // Kept apart from the idioms themselves, so that a table without idioms still differs from no
  // table.
  d.hasAlmightyIdiomTable = image.HasAlmightyIdiomTable();
  for (uint32_t kind = 0; kind < 8; ++kind) {
    for (uint32_t i = 0; i < image.IdiomCount(kind); ++i) {
      const CompiledIdiom idiom = image.IdiomAt(kind, i);
      d.almightyIdioms[kind].push_back({std::string(idiom.text), idiom.value});
    }
  }
  for (uint32_t i = 0; i < image.GrammaticalFormWordCount(); ++i) {
    d.grammaticalFormWords.emplace_back(image.GrammaticalFormWordAt(i));
  }
  return d;
}

CompiledDictionaryDescription WithSortedGrammaticalFormWords(CompiledDictionaryDescription description) {
  // Uses the comparison for compiled keys rather than plain string order. The sort is stable, so
  // words that compare equal keep their given order. The argument is a copy, and the caller's
  // description stays as it was.
  std::stable_sort(description.grammaticalFormWords.begin(), description.grammaticalFormWords.end(),
                   [](const std::string& a, const std::string& b) { return CompareCompiledKeys(a, b) < 0; });
  return description;
}

std::string DumpDescription(const CompiledDictionaryDescription& d) {
  std::ostringstream out;
  out << "dictionary " << d.dictionaryNumber << " mask " << d.categoryMask[0] << "," << d.categoryMask[1] << ","
      << d.categoryMask[2] << " kept " << d.keptWord << "\n";
  for (std::size_t e = 0; e < d.entries.size(); ++e) {
    out << "entry " << e << " \"" << d.entries[e].headword << "\"\n";
    for (const FinePOSDescription& f : d.entries[e].finePOSes) {
      // The int{} makes a byte-sized value print as a number; a stream would write it as a
      // character.
      out << "  pos " << f.grammarSymbol << " pri " << int{f.priority} << " flags " << f.primed << f.lexicalFlag
          << f.hidden << f.blocked << f.cannotBeginSent << f.cannotEndSent << f.cannotBeginAndEndSent << " pv "
          << f.firstPValue << "," << f.secondPValue << " codes \"" << f.codes[0] << "\",\"" << f.codes[1] << "\",\""
          << f.codes[2] << "\"";
      // The base is shown as entry and position, such as 0.1 for the second fine POS of the first
      // entry, matching the numbers in the entry lines.
      if (f.cfBase) out << " cf " << f.cfBase->entry << "." << f.cfBase->finePOS;
      out << "\n";
      for (const auto& item : f.features) out << "    feature " << item.feature << "=" << item.value << "\n";
      for (const ParaphraseDescription& p : f.paraphrases) {
        out << "    para key " << p.translationKey << " pv " << p.pValue << " pos " << p.translationPOS << " blocked "
            << p.blocked << "\n";
        // Optional parts get a line only when present, so an absent frame and an empty one give
        // different dumps.
        if (p.argumentFrame) {
          for (const auto& slot : p.argumentFrame->slots) {
            out << "      slot " << int{slot.flags} << " [";
            for (uint16_t code : slot.codes) out << code << " ";
            out << "] \"" << slot.firstWord << "\" \"" << slot.secondWord << "\"\n";
          }
        }
        if (p.featureMask) {
          out << "      mask " << (*p.featureMask)[0] << "," << (*p.featureMask)[1] << "," << (*p.featureMask)[2] << "\n";
        }
        for (const RenderingDescription& r : p.renderings) {
          out << "      dialect " << int{r.dialect} << " \"" << r.transferPattern << "\" \"" << r.translationCode << "\"";
          for (const auto& form : r.forms) out << " " << form.key << ":\"" << form.text << "\"";
          if (r.fallback) out << " fallback " << r.fallback->key << ":\"" << r.fallback->text << "\"";
          out << "\n";
        }
      }
    }
  }
  out << "idiom table " << d.hasAlmightyIdiomTable << "\n";
  for (std::size_t kind = 0; kind < 8; ++kind) {
    for (const auto& idiom : d.almightyIdioms[kind]) out << "idiom " << kind << " \"" << idiom.text << "\" " << idiom.value << "\n";
  }
  for (const auto& word : d.grammaticalFormWords) out << "gf \"" << word << "\"\n";
  return out.str();
}

// GoogleTest finds this function by the argument's type and uses it to print values in failed
// comparisons. The leading line break starts the dump on a line of its own.
void PrintTo(const CompiledDictionaryDescription& description, std::ostream* out) {
  *out << "\n" << DumpDescription(description);
}
