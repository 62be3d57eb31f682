// Damaged or hostile files beyond the header end in CorruptDictionary, never in a crash, a hang or a stray read.
#include "dictionary/SampleDictionary.h"

#include "dictionary/compiled/CompiledDictionaryFormat.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "core/files/FileException.h"
#include "fuzz/CompiledDictionaryWalk.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fmt = CompiledDictionaryFormat;

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole file through the image; the message of the CorruptDictionary, or "".
std::string WalkError(const Bytes& bytes) {
  // A copy of exactly the file's size, so that AddressSanitizer sees any read past its end.
  const std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), exact.get());
  try {
    // Opening the image and walking it both happen inside the try, so a refusal at either step
    // comes back as text. Any other exception leaves the function and fails the test.
    const CompiledDictionaryImage image(std::span<const uint8_t>(exact.get(), bytes.size()));
    CompiledDictionaryWalk(image, 1'000'000).Run();
    return "";
  } catch (const CorruptDictionary& error) {
    return error.what();
  }
}

// Where the sample's records lie, found through a good image.
struct Places {
  // Collects the records once from undamaged bytes. The cases patch copies in place, so these
  // offsets stay good for each copy. The three verb forms are reached by following the links: go,
  // then went, then gone.
  explicit Places(const Bytes& bytes) : image(bytes) {
    bill = image.ReadEntry(image.EntryOrderAt(0));
    noun = image.ReadFinePOS(image.FinePOSOffsetAt(bill, 0));
    verb = image.ReadFinePOS(image.FinePOSOffsetAt(bill, 1));
    const CompiledEntryRecord goEntry = image.ReadEntry(image.EntryOrderAt(kGoBase.entry));
    go = image.ReadFinePOS(image.FinePOSOffsetAt(goEntry, 0));
    went = image.ReadFinePOS(go.nextCF);
    gone = image.ReadFinePOS(went.nextCF);
    cuenta = image.ReadParaphrase(image.ParaphraseOffsetAt(noun, 0));
    billete = image.ReadParaphrase(image.ParaphraseOffsetAt(noun, 1));
    facturar = image.ReadParaphrase(image.ParaphraseOffsetAt(verb, 0));
  }
  CompiledDictionaryImage image;
  CompiledEntryRecord bill;
  CompiledFinePOSRecord noun, verb, go, went, gone;
  CompiledParaphraseRecord cuenta, billete, facturar;
};

TEST(CompiledDictionaryCorruption, GoodSampleWalksCleanly) {
  // The baseline for the tests below: since the undamaged sample gives no error, an error there
  // comes from the damage.
  EXPECT_EQ(WalkError(WriteCompiledDictionary(SampleDictionary())), "");
}

// Every truncation of the file is refused: each of its bytes is reached by some read.
TEST(CompiledDictionaryCorruption, EveryTruncationIsRefused) {
  const Bytes good = WriteCompiledDictionary(SampleDictionary());
  // Runs from the empty file up to the file that lacks only its last byte.
  for (std::size_t size = 0; size < good.size(); ++size) {
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_NE(WalkError(cut), "") << "cut to " << size << " of " << good.size() << " bytes";
  }
}

TEST(CompiledDictionaryCorruption, MutationsBeyondTheHeader) {
  const Bytes good = WriteCompiledDictionary(SampleDictionary());
  const Places at(good);
  // One past the last valid offset; the cases count back from it to place a record so that it does
  // not quite fit.
  const uint32_t end = static_cast<uint32_t>(good.size());
  // The index counts 32-bit words, so index 2 is byte 8 of the record. The inner lambda must
  // capture by value, because it runs long after the parameters of this call are gone.
  const auto word = [](uint32_t record, uint32_t index, uint32_t value) {
    return [=](Bytes& b) { fmt::StoreU32(&b[record + 4 * index], value); };
  };
  struct Case {
    const char* name;
    std::function<void(Bytes&)> mutate;
    std::string message;  // the start of the message after "corrupt compiled dictionary: "
  };
  // Offsets such as end - 11 leave a record one byte short: a bitset takes three words, 12 bytes,
  // and only 11 remain. Likewise a paraphrase record has five fixed words, 20 bytes, and end - 19
  // leaves 19. In an entry's word 1 the fine-POS count sits above the 25-bit offset, so (0x7Fu <<
  // 25) | (end - 8) claims 127 offsets of four bytes where two fit.
  const Case cases[] = {
      // Offsets past the end.
      {"headword past end", word(at.bill.offset, 0, end + 5), "a text at offset"},
      {"fine-POS array past end", word(at.bill.offset, 1, (2u << 25) | end), "a fine-POS offset array at offset"},
      {"fine-POS record past end", word(at.bill.finePOSArray, 0, end - 27), "a fine-POS record at offset"},
      {"key text past end", word(fmt::LoadU32(&good[90]), 0, end), "a text at offset"},
      {"key entry past end", word(fmt::LoadU32(&good[78]), 0, 0xFFFFFFF0u), "an entry record at offset 4294967280"},
      {"entry order past end", word(fmt::LoadU32(&good[70]), 1, end - 4), "an entry record at offset"},
      {"code block past end", word(at.noun.offset, 2, end - 74), "a code-string block at offset"},
      {"feature list past end", word(at.go.offset, 5, end), "a feature list at offset"},
      {"paraphrase array past end", word(at.noun.offset, 4, end - 7), "a paraphrase offset array at offset"},
      {"paraphrase past end", word(at.noun.paraphraseArray, 1, end - 19), "a paraphrase record at offset"},
      {"dialect array past end", word(at.cuenta.offset, 2, (1u << 25) | (end - 11)), "a dialect list at offset"},
      {"single dialect past end", word(at.billete.offset, 2, (1u << 26) | (end - 43)), "a dialect record at offset"},
      {"form text past end", word(at.image.DialectRecordOffsetAt(at.billete, 0), 4, end), "a text at offset"},
      {"frame past end", word(at.cuenta.offset, 5, end - 125), "an argument frame at offset"},
      {"bitset past end", word(at.facturar.offset, 6, end - 11), "a bitset at offset"},
      {"idiom list past end", word(fmt::LoadU32(&good[86]), 0, end - 15), "an almighty-idiom list at offset"},
      {"idiom text past end", word(fmt::LoadU32(&good[fmt::LoadU32(&good[86])]), 0, end + 3), "a text at offset"},
      {"form word past end", word(fmt::LoadU32(&good[102]), 4, end + 1), "a text at offset"},
      // Counts that overrun.
      {"fine-POS count overruns", word(at.bill.offset, 1, (0x7Fu << 25) | (end - 8)), "a fine-POS offset array at offset"},
      {"feature count overruns",
       [&](Bytes& b) {
         // A feature list is a count byte followed by four-byte numbers. With count 2 it needs 9
         // bytes and has 7; a single number would still have fitted, so it is the count that must
         // be checked.
         fmt::StoreU32(&b[at.go.offset + 20], end - 7);
         b[end - 7] = 2;
       },
       "a feature list at offset"},
      {"idiom count overruns", word(fmt::LoadU32(&good[86]), 1, 0x40000000u), "an almighty-idiom list at offset"},
      {"paraphrase count overruns",
       [&](Bytes& b) {
         // The OR raises the paraphrase count, which starts at bit 15, to 63 and keeps the other
         // bits of the word. That claims 252 bytes of offsets, while the array now starts 8 bytes
         // before the end.
         fmt::StoreU32(&b[at.noun.offset + 12], fmt::LoadU32(&b[at.noun.offset + 12]) | (0x3Fu << 15));
         fmt::StoreU32(&b[at.noun.offset + 16], end - 8);
       },
       "a paraphrase offset array at offset"},
      {"dialect count overruns",
       [&](Bytes& b) {
         // The list starts within the file, 8 bytes before its end, so the offset alone looks fine
         // and only the count of 255 in word 4 makes it overrun.
         fmt::StoreU32(&b[at.cuenta.offset + 8], (1u << 25) | (end - 8));
         fmt::StoreU32(&b[at.cuenta.offset + 16], 255);
       },
       "a dialect list at offset"},
      {"paraphrase optional words overrun",
       [&](Bytes& b) {
         // Moves the last paraphrase record to the file's end, then asks for both optional words.
         fmt::StoreU32(&b[at.noun.paraphraseArray + 4], end - 20);
         // The moved record starts at end - 20, so its word 2 lies at end - 12. The five fixed
         // words fill the file exactly to its end, and only the optional words that bits 25 and 26
         // ask for run past it.
         fmt::StoreU32(&b[end - 12], (1u << 25) | (1u << 26));
       },
       "a paraphrase record at offset"},
      // Records inside the header, and texts that never end.
      {"fine POS in header", word(at.bill.finePOSArray, 0, 4), "a fine-POS record at offset 4 lies inside the 126-byte header"},
      {"entry 0 in order", word(fmt::LoadU32(&good[70]), 2, 0), "an entry record at offset 0 lies inside the 126-byte header"},
      {"key entry 0", word(fmt::LoadU32(&good[78]), 3, 0), "an entry record at offset 0 lies inside the 126-byte header"},
      // Structure.
      {"feature number 0", [&](Bytes& b) { fmt::StoreU32(&b[at.go.featureList + 1], 0); }, "the feature number 0 at offset"},
      {"feature number 81", [&](Bytes& b) { fmt::StoreU32(&b[at.go.featureList + 1], 81); }, "the feature number 81 at offset"},
      {"base is a member", word(at.gone.offset, 4, at.went.offset), "the CF base at offset"},
      {"chain loops to its base",
       [&](Bytes& b) {
         // The last member has no next link, so the bit that announces one must be set along with
         // the offset. The walk would then go from gone back to go and round again.
         fmt::StoreU32(&b[at.gone.offset + 8], fmt::LoadU32(&b[at.gone.offset + 8]) | fmt::kHasNextCFBit);
         fmt::StoreU32(&b[at.gone.offset + 20], at.go.offset);
       },
       "the CF chain through the fine POS at offset"},
      {"chain loops on itself", word(at.go.offset, 6, at.go.offset), "the CF chain through the fine POS at offset"},
      {"chain loops on a member", [&](Bytes& b) {
         // went already has a next link, so only its target changes. This loop never comes back to
         // the base, so a check that merely watches for the base would not end it.
         fmt::StoreU32(&b[at.went.offset + 20], at.went.offset);
       },
       "the CF chain through the fine POS at offset"},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy, so the faults never add up.
    Bytes bytes = good;
    c.mutate(bytes);
    const std::string error = WalkError(bytes);
    // Searching at position 0 only makes this a prefix test: the offsets that end many messages
    // need not be spelled out in the table. An empty error, meaning the damage went unnoticed,
    // fails as well.
    EXPECT_EQ(error.rfind("corrupt compiled dictionary: " + c.message, 0), 0u) << c.name << ": " << error;
  }
}

TEST(CompiledDictionaryCorruption, TextWithoutItsNulIsRefused) {
  // A headword that starts at the file's last byte, which is not a NUL.
  CompiledDictionaryDescription d;
  d.entries.push_back({"word", {}});
  Bytes file = WriteCompiledDictionary(d);
  // Appended after the finished file, so no existing offset moves.
  file.push_back('x');
  const uint32_t last = static_cast<uint32_t>(file.size() - 1);
  // The order table gives the offset of the entry record, whose first word is the headword's
  // offset; that word is redirected next.
  const uint32_t entry = CompiledDictionaryImage(file).EntryOrderAt(0);
  fmt::StoreU32(&file[entry], last);
  EXPECT_EQ(WalkError(file), "corrupt compiled dictionary: the text at offset " + std::to_string(last) +
                                 " has no terminating NUL before the end of the file");
}

// A long but legal CF chain is walked to its end; the loop check counts only what a file can hold.
TEST(CompiledDictionaryCorruption, LongChainsAreNotMistakenForLoops) {
  CompiledDictionaryDescription d;
  EntryDescription entry{"run", {}};
  entry.finePOSes.resize(200);
  // Starts at 1 because fine POS 0 of entry 0 is the base itself. The other 199 name it as theirs,
  // which makes one chain of 200.
  for (uint32_t i = 1; i < 200; ++i) entry.finePOSes[i].cfBase = FinePOSPlace{0, 0};
  d.entries.push_back(entry);
  const Bytes bytes = WriteCompiledDictionary(d);
  const CompiledDictionaryImage image(bytes);
  const CompiledEntryRecord record = image.ReadEntry(image.EntryOrderAt(0));
  uint32_t members = 0;
  // The cursor starts from the last fine POS and must still count all 200, so it has to cover the
  // whole chain, base included, and not just what follows the starting point.
  for (CompiledCFChainCursor cursor(image, image.ReadFinePOS(image.FinePOSOffsetAt(record, 199)));
       !cursor.AtEnd(); cursor.Advance()) {
    ++members;
  }
  EXPECT_EQ(members, 200u);
}

}  // namespace
