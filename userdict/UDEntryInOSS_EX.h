// One user-dictionary entry: an English word with its forms, its Spanish translation, semantic
// slot labels and per-form learning words, with its stream encoding, tidying and validation.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class MultiStreamFile;

// How many source inflections a part of speech uses: 5 for verbs, 2 for nouns, 1 for the other
// parts of speech 1 to 7, otherwise 0.
uint32_t SourceInflectionCountForPOS(uint32_t pos);

// Entry stream (one record per container stream, little-endian):
//
//   offset 0   20  LearningCount[0..4], u32 each
//   offset 20  20  LearningFlags[0..4], u32 each
//   offset 40   4  CodeC (u32)
//   offset 44   1  POS (u8)
//   offset 45   1  subtype (u8): AdjectiveType for POS 1, VerbType for POS 4, SubTypeB for POS 6
//   offset 46      texts, each UTF-8 and a NUL: SourceInflection[0..4], SemanticSlot[0..2],
//                  TextA, TextB, Preposition[0..1], TextC, TextD, and for POS 1 only
//                  AdjectivePlacement, AdjectiveToBeType
//
// Bytes after the last text are ignored. Texts are empty when absent (absent and empty mean the
// same throughout). The status fields are caches and are not stored.
class UDEntryInOSS_EX {
public:
  // Receives each failed validation rule: field number, rule code, index, and a text (may be
  // null).
  class ErrorCallback {
  public:
    virtual ~ErrorCallback();
    virtual void Report(uint32_t field, uint32_t code, uint32_t index, const char* text) = 0;
  };

  static constexpr uint32_t kFixedPartSize = 46;

  // Parts of speech.
  static constexpr uint32_t kAdjective = 1;
  static constexpr uint32_t kAdverb = 2;
  static constexpr uint32_t kNoun = 3;
  static constexpr uint32_t kVerb = 4;
  static constexpr uint32_t kConjunction = 5;
  static constexpr uint32_t kPreposition = 6;
  static constexpr uint32_t kPrepositionalPhrase = 7;

  uint32_t POS = 0;
  uint32_t VerbType = 0;
  uint32_t SubTypeB = 0;
  uint32_t AdjectiveType = 0;
  std::u16string AdjectivePlacement;
  std::u16string AdjectiveToBeType;
  uint32_t CodeC = 0;
  std::array<uint32_t, 5> LearningCount{};
  std::array<uint32_t, 5> LearningFlags{};
  std::array<std::u16string, 5> SourceInflection;
  std::array<std::u16string, 3> SemanticSlot;
  std::u16string TextA;
  std::u16string TextB;
  std::array<std::u16string, 2> Preposition;
  std::u16string TextC;
  std::u16string TextD;

  // Caches: the last validation's result and the headword's index. Whoever changes a field calls
  // FieldsChanged.
  mutable bool Validated = false;
  mutable bool ValidResult = false;
  mutable bool HeadwordKnown = false;
  mutable uint32_t HeadwordIndex = 0;

  // Clears the validation cache, and the headword cache when a source inflection changed.
  void FieldsChanged(bool sourceInflectionChanged) {
    Validated = false;
    if (sourceInflectionChanged) HeadwordKnown = false;
  }

  // Replaces this record by the one in the current stream. UDEntryBadFormatException when the
  // stream is too short or a text lacks its NUL; CorruptUDFile when POS, the subtype or CodeC is
  // out of range. The record is unchanged when it throws.
  void Read(MultiStreamFile& file);
  // Appends the record's stream form to the current stream.
  void Write(MultiStreamFile& file) const;
  // The stream form as bytes.
  std::string Encode() const;

  // Tidies the record before it is stored: white space in the used forms and the translations,
  // unused forms, slots and subtypes cleared. Clears the validation cache.
  void Normalize();
  // Runs every rule (reporting each failure to sink, when given) unless a valid result is cached.
  bool Validate(ErrorCallback* sink) const;

  uint32_t SourceInflectionCount() const { return SourceInflectionCountForPOS(POS); }
  uint32_t ArgumentFrameCount() const;
  // Index of the first non-empty source inflection of all five; 0 when all are empty.
  uint32_t Headword() const;

  // Group order of the user-dictionary file: negative, 0 or positive.
  static int CompareGroupOrder(const UDEntryInOSS_EX& a, const UDEntryInOSS_EX& b);

  // Equality of the entry's content: learning words, CodeC and the adjective texts take no part;
  // TextB counts for nouns only.
  bool operator==(const UDEntryInOSS_EX& other) const;
  bool operator!=(const UDEntryInOSS_EX& other) const { return !(*this == other); }

private:
  // The particle rules of validation.
  bool CheckParticles(ErrorCallback* sink) const;
};

// One NUL-terminated UTF-8 text of the current stream. UDEntryBadFormatException when the stream
// ends before the NUL.
std::u16string ReadUTF8String(MultiStreamFile& file);
void WriteUTF8String(MultiStreamFile& file, const std::u16string& text);
