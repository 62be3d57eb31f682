// The part-of-speech settings a client may put on spans of a sentence: their names, the marker
// tokens that carry them through the pipeline and the codes of the setting records.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/POSSetting.h"

struct POSSettingRow {
  std::u16string_view name;  // compared exactly, case and all
  int beginKind;             // the marker token kind before the span
  int endKind;               // the marker token kind after it
  uint16_t code;             // the code of setting records: a class, or kPOSLiteralFlag
};

// The 13 rows in the order clients see them.
std::span<const POSSettingRow> POSSettingTable();

// The row named name; any other name (an empty one too) gives the "Group" row.
const POSSettingRow& LookupPOSSetting(std::u16string_view name);

// A client's setting: a span and a name.
struct POSSettingTriple {
  uint32_t start = 0;
  uint32_t length = 0;
  std::u16string name;

  friend bool operator==(const POSSettingTriple&, const POSSettingTriple&) = default;
};

// Per triple with one of the 13 names, in order: its code, start cut to 16 bits and end = start
// + length cut to 16 bits. Triples with other names give nothing.
std::vector<POSSetting> POSSettingsFromTriples(const std::vector<POSSettingTriple>& triples);

// Per record, in order: an "Untranslated" triple when the untranslated bit is set, then a triple
// of the class named by the low byte when the table has one; the same span for both.
std::vector<POSSettingTriple> TriplesFromPOSSettings(const std::vector<POSSetting>& settings);
