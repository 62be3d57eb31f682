// The part-of-speech setting table and the conversions between client settings and records.
#include "server/translation/jobs/POSSettingTable.h"

#include <iterator>

namespace {

// Converts between a client's named spans and compact setting records, with kRows as the one
// source for both directions and for the marker tokens. Going to records, a name is looked up and
// its code stored beside a 16-bit start and end. Coming back, the code is taken apart into the
// untranslated bit and a class, so one record can give two triples. LookupPOSSetting falls back to
// a default row, while the conversion to records drops names it does not find.
constexpr POSSettingRow kRows[] = {
    {u"Noun", 43, 44, 1},
    {u"Verb", 45, 46, 2},
    {u"Adjective", 47, 48, 3},
    {u"Adverb", 49, 50, 4},
    {u"Auxiliary", 51, 52, 5},
    {u"Conjunction", 53, 54, 6},
    {u"Group", 55, 56, 129},
    {u"Noun Phrase", 57, 58, 65},
    {u"Verb Phrase", 59, 60, 66},
    {u"Adjective Phrase", 65, 66, 68},
    {u"Adverb Phrase", 67, 68, 69},
    {u"Prepositional Phrase", 61, 62, 67},
    {u"Untranslated", 63, 64, kPOSLiteralFlag},
};
// Both indexes count rows of kRows from zero, so they must follow any insertion or reordering
// there.
constexpr std::size_t kGroupRow = 6;
constexpr std::size_t kUntranslatedRow = 12;

const POSSettingRow* FindRow(std::u16string_view name) {
  for (const POSSettingRow& row : kRows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace

std::span<const POSSettingRow> POSSettingTable() { return kRows; }

const POSSettingRow& LookupPOSSetting(std::u16string_view name) {
  const POSSettingRow* row = FindRow(name);
  return row != nullptr ? *row : kRows[kGroupRow];
}

std::vector<POSSetting> POSSettingsFromTriples(const std::vector<POSSettingTriple>& triples) {
  std::vector<POSSetting> settings;
  for (const POSSettingTriple& triple : triples) {
    const POSSettingRow* row = FindRow(triple.name);
    if (row == nullptr) continue;
    settings.push_back({row->code, static_cast<uint16_t>(triple.start),
                        static_cast<uint16_t>(triple.start + triple.length)});
  }
  return settings;
}

std::vector<POSSettingTriple> TriplesFromPOSSettings(const std::vector<POSSetting>& settings) {
  std::vector<POSSettingTriple> triples;
  for (const POSSetting& setting : settings) {
    const uint32_t start = setting.start;
    // The cast undoes a wrapped end: start 65530 with length 10 is stored with end 4, and 4 -
    // 65530 cut to 16 bits is 10 again.
    const uint32_t length = static_cast<uint16_t>(setting.end - setting.start);
    if ((setting.code & kPOSLiteralFlag) != 0) {
      triples.push_back({start, length, std::u16string(kRows[kUntranslatedRow].name)});
    }
    const uint16_t posClass = setting.code & 0xFF;
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
      // The bit test above has already reported the "Untranslated" row, so the class search passes
      // it by.
      if (i != kUntranslatedRow && kRows[i].code == posClass) {
        triples.push_back({start, length, std::u16string(kRows[i].name)});
        break;
      }
    }
  }
  return triples;
}
