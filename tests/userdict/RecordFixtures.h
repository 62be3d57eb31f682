// Small user-dictionary records for the tests, and a validation sink that records its reports.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "userdict/UDEntryInOSS_EX.h"

namespace record_fixtures {

// Builds ready-made dictionary records and captures what validation says about them. Each builder
// starts from a default-constructed record and sets the part of speech, the forms, the translation
// and, for verbs and adjectives, the subtype; the other fields keep their defaults, so a test can
// spoil exactly one of them. None of the builders validates, which lets tests make bad records
// too. The sink appends reports in call order, ready to compare with a list of expected tuples.
inline UDEntryInOSS_EX Noun(const std::u16string& singular, const std::u16string& plural,
                            const std::u16string& translation) {
  UDEntryInOSS_EX record;
  record.POS = UDEntryInOSS_EX::kNoun;
  record.SourceInflection[0] = singular;
  record.SourceInflection[1] = plural;
  record.TextA = translation;
  return record;
}

inline UDEntryInOSS_EX Verb(uint32_t verbType, std::vector<std::u16string> forms,
                            const std::u16string& translation) {
  UDEntryInOSS_EX record;
  record.POS = UDEntryInOSS_EX::kVerb;
  record.VerbType = verbType;
  // Forms past the fifth are dropped, and a shorter list leaves the remaining slots as
  // constructed. Two forms fill slots 0 and 1.
  for (std::size_t i = 0; i < forms.size() && i < 5; ++i) record.SourceInflection[i] = forms[i];
  record.TextA = translation;
  return record;
}

inline UDEntryInOSS_EX Adjective(uint32_t adjectiveType, const std::u16string& form,
                                 const std::u16string& translation) {
  UDEntryInOSS_EX record;
  record.POS = UDEntryInOSS_EX::kAdjective;
  record.AdjectiveType = adjectiveType;
  record.SourceInflection[0] = form;
  record.TextA = translation;
  return record;
}

inline UDEntryInOSS_EX Simple(uint32_t pos, const std::u16string& form,
                              const std::u16string& translation) {
  UDEntryInOSS_EX record;
  record.POS = pos;
  record.SourceInflection[0] = form;
  record.TextA = translation;
  return record;
}

// (field, code, index, text) of every report, in order.
using Report = std::tuple<uint32_t, uint32_t, uint32_t, std::string>;

class RecordingSink : public UDEntryInOSS_EX::ErrorCallback {
public:
  void Report(uint32_t field, uint32_t code, uint32_t index, const char* text) override {
    // A null text is stored as an empty string, because building a std::string from a null pointer
    // is undefined behaviour.
    reports.emplace_back(field, code, index, text == nullptr ? "" : text);
  }
  // The namespace qualifier is needed: inside the class, the name Report means the member function
  // and hides the tuple alias.
  std::vector<record_fixtures::Report> reports;
};

}  // namespace record_fixtures
