// The user-dictionary entry record: its stream form, tidying, counts and equality.
#include "userdict/UDEntryInOSS_EX.h"

#include "core/files/FileException.h"
#include "platform/UnicodeChar.h"
#include "userdict/MultiStreamFile.h"
#include "userdict/UDFileErrors.h"
#include "userdict/UTF8Coder.h"

namespace {

// Every wide white-space character becomes a space, runs collapse to one, and the ends are
// trimmed.
std::u16string NormalizedText(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (const char16_t unit : text) {
    if (platform::IsWideSpace(unit)) {
      pendingSpace = true;
      continue;
    }
    // A space is written only between two other characters, which trims both ends: "  a   b "
    // becomes "a b".
    if (pendingSpace && !out.empty()) out.push_back(u' ');
    pendingSpace = false;
    out.push_back(unit);
  }
  return out;
}

void PutU32(std::string& out, uint32_t value) {
  // Low byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

uint32_t GetU32(const unsigned char* at) {
  // The top byte is widened to unsigned first, since a value of 0x80 or more shifted by 24 would
  // not fit a signed int.
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

}  // namespace

UDEntryInOSS_EX::ErrorCallback::~ErrorCallback() = default;

// How many leading SourceInflection slots a part of speech uses. Normalize clears the slots beyond
// this count, so lowering a number here discards stored forms.
uint32_t SourceInflectionCountForPOS(uint32_t pos) {
  switch (pos) {
    case UDEntryInOSS_EX::kVerb:
      return 5;
    case UDEntryInOSS_EX::kNoun:
      return 2;
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
      return 1;
    default:
      return 0;
  }
}

// How many leading SemanticSlot texts are in use, 0 to 3. An adjective whose AdjectiveType is
// neither 1 nor 2 is decided by VerbType like a verb; Normalize has zeroed that field by then,
// which gives 0.
uint32_t UDEntryInOSS_EX::ArgumentFrameCount() const {
  if (POS < 1 || POS > 7) return 0;
  if (POS == kAdjective) {
    if (AdjectiveType == 1) return 1;
    if (AdjectiveType == 2) return 2;
  } else if (POS == kNoun || POS == kPreposition) {
    return 1;
  } else if (POS != kVerb) {
    return 0;
  }
  switch (VerbType) {
    case 1:
    case 6:
    case 8:
      return 2;
    case 2:
    case 3:
    case 4:
      return 3;
    case 5:
    case 7:
    case 9:
      return 1;
    default:
      return 0;
  }
}

// Index of the first non-empty form, or 0 when all are empty. The answer is cached even though the
// method is const, so code that changes SourceInflection must clear HeadwordKnown, as Normalize
// does.
uint32_t UDEntryInOSS_EX::Headword() const {
  if (!HeadwordKnown) {
    HeadwordIndex = 0;
    for (uint32_t i = 0; i < SourceInflection.size(); ++i) {
      if (!SourceInflection[i].empty()) {
        HeadwordIndex = i;
        break;
      }
    }
    HeadwordKnown = true;
  }
  return HeadwordIndex;
}

std::u16string ReadUTF8String(MultiStreamFile& file) {
  std::string bytes;
  while (true) {
    char byte = 0;
    uint32_t got = 0;
    // Reading single bytes stops the stream right behind the terminator, where the next text
    // begins. A stream that ends before the terminator is a format error, not a short text.
    file.Read(&byte, 1, &got);
    if (got == 0) throw UDEntryBadFormatException();
    if (byte == '\0') break;
    bytes.push_back(byte);
  }
  return DecodeUTF8(bytes);
}

void WriteUTF8String(MultiStreamFile& file, const std::u16string& text) {
  const std::string bytes = EncodeUTF8(text);
  // The extra byte is the terminating zero that ReadUTF8String looks for.
  file.Write(bytes.c_str(), static_cast<uint32_t>(bytes.size() + 1), nullptr);
}

// Parses what Encode writes: five counts at offset 0, five flag words at 20, CodeC at 40, POS at
// 44 and the subtype at 45, then the zero-terminated texts. Bytes after the last text, such as a
// replacement mark, are left unread.
void UDEntryInOSS_EX::Read(MultiStreamFile& file) {
  unsigned char fixed[kFixedPartSize];
  uint32_t got = 0;
  file.Read(fixed, kFixedPartSize, &got);
  if (got < kFixedPartSize) throw UDEntryBadFormatException();

  // Everything is parsed into a local record and assigned at the end, so an exception leaves this
  // object as it was. Fields the stream does not hold get their defaults.
  UDEntryInOSS_EX record;
  record.POS = fixed[44];
  if (record.POS < 1 || record.POS > 7) throw CorruptUDFile();
  const uint32_t subtype = fixed[45];
  // One byte serves three fields, and POS decides which of them it fills and its upper limit. For
  // the remaining parts of speech it is ignored.
  if (record.POS == kVerb) {
    if (subtype > 9) throw CorruptUDFile();
    record.VerbType = subtype;
  } else if (record.POS == kPreposition) {
    if (subtype > 2) throw CorruptUDFile();
    record.SubTypeB = subtype;
  } else if (record.POS == kAdjective) {
    if (subtype > 2) throw CorruptUDFile();
    record.AdjectiveType = subtype;
  }
  record.CodeC = GetU32(fixed + 40);
  if (record.CodeC > 2) throw CorruptUDFile();
  for (int i = 0; i < 5; ++i) {
    record.LearningCount[i] = GetU32(fixed + 4 * i);
    record.LearningFlags[i] = GetU32(fixed + 20 + 4 * i);
  }
  // The texts carry no tags or lengths, so their order here must match Encode exactly.
  for (auto& text : record.SourceInflection) text = ReadUTF8String(file);
  for (auto& text : record.SemanticSlot) text = ReadUTF8String(file);
  record.TextA = ReadUTF8String(file);
  record.TextB = ReadUTF8String(file);
  for (auto& text : record.Preposition) text = ReadUTF8String(file);
  record.TextC = ReadUTF8String(file);
  record.TextD = ReadUTF8String(file);
  // Only adjectives store these two texts. Reading them for another part of speech would run into
  // the stream's end or into a replacement mark.
  if (record.POS == kAdjective) {
    record.AdjectivePlacement = ReadUTF8String(file);
    record.AdjectiveToBeType = ReadUTF8String(file);
  }
  *this = std::move(record);
}

// Builds the stream form in memory: 46 fixed bytes, then the texts. A change of order or size here
// must be repeated in Read, and records already stored would no longer parse.
std::string UDEntryInOSS_EX::Encode() const {
  std::string out;
  for (const uint32_t count : LearningCount) PutU32(out, count);
  for (const uint32_t flags : LearningFlags) PutU32(out, flags);
  PutU32(out, CodeC);
  out.push_back(static_cast<char>(POS));
  const uint32_t subtype = POS == kAdjective ? AdjectiveType
                           : POS == kVerb    ? VerbType
                           : POS == kPreposition ? SubTypeB
                                                 : 0;
  out.push_back(static_cast<char>(subtype));
  auto text = [&out](const std::u16string& value) {
    out += EncodeUTF8(value);
    out.push_back('\0');
  };
  for (const auto& value : SourceInflection) text(value);
  for (const auto& value : SemanticSlot) text(value);
  text(TextA);
  text(TextB);
  for (const auto& value : Preposition) text(value);
  text(TextC);
  text(TextD);
  if (POS == kAdjective) {
    text(AdjectivePlacement);
    text(AdjectiveToBeType);
  }
  return out;
}

void UDEntryInOSS_EX::Write(MultiStreamFile& file) const {
  // The record is encoded in full before anything is written, so a failure while encoding adds
  // nothing to the stream.
  const std::string bytes = Encode();
  file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
}

// Tidies the texts and clears what the part of speech does not use, so that leftovers in unused
// fields cannot make two entries differ. A noun, for example, keeps two forms and loses the other
// three with their learning words.
void UDEntryInOSS_EX::Normalize() {
  const uint32_t count = SourceInflectionCount();
  for (uint32_t i = 0; i < SourceInflection.size(); ++i) {
    if (i < count) {
      SourceInflection[i] = NormalizedText(SourceInflection[i]);
    } else {
      SourceInflection[i].clear();
      LearningCount[i] = 0;
      LearningFlags[i] = 0;
    }
  }
  TextA = NormalizedText(TextA);
  TextB = NormalizedText(TextB);
  // Must come before the slot loop below, because ArgumentFrameCount may consult VerbType.
  if (POS != kVerb) VerbType = 0;
  if (POS == kVerb) SubTypeB = 0;
  for (uint32_t i = ArgumentFrameCount(); i < SemanticSlot.size(); ++i) SemanticSlot[i].clear();
  if (POS != kNoun && POS != kVerb) TextB.clear();
  // The texts may have changed, so the earlier validation and the cached headword no longer hold.
  Validated = false;
  HeadwordKnown = false;
}

// Learning words, CodeC and the two adjective texts do not take part, so entries that differ only
// in use counts are equal. TextB counts for nouns alone, although Normalize lets verbs keep
// theirs. Texts must match exactly, case included.
bool UDEntryInOSS_EX::operator==(const UDEntryInOSS_EX& other) const {
  return POS == other.POS && VerbType == other.VerbType && SubTypeB == other.SubTypeB &&
         AdjectiveType == other.AdjectiveType && SourceInflection == other.SourceInflection &&
         SemanticSlot == other.SemanticSlot && TextA == other.TextA &&
         (POS != kNoun || TextB == other.TextB) && Preposition == other.Preposition &&
         TextC == other.TextC && TextD == other.TextD;
}
