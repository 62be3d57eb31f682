// Readable text dumps of prepared sentences for tests: the word records, word groups and
// prepared phrases.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "translator/sentence/SentenceWord.h"

// Narrow text with "|" and "\" escaped by "\" and bytes outside printable ASCII as "\xNN".
inline std::string DumpNarrowText(const std::string& text) {
  std::string dump;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      dump += hex;
    } else {
      if (c == '|' || c == '\\') dump += '\\';
      dump += c;
    }
  }
  return dump;
}

// "text start-end" then, when set: "b" (followed by a blank), "f=XX" (word flags), "m=XX"
// (marks), "h=S/E" (hyphenated compounds starting/ending here). E.g. "Smith 4-9 b f=04".
inline std::string DumpSentenceWord(const SentenceWord& word) {
  std::string dump =
      DumpNarrowText(word.text) + ' ' + std::to_string(word.start) + '-' + std::to_string(word.end);
  char hex[8];
  if (word.followedByBlank) dump += " b";
  if (word.wordFlags != 0) {
    std::snprintf(hex, sizeof hex, " f=%02X", static_cast<unsigned>(word.wordFlags));
    dump += hex;
  }
  if (word.marks != 0) {
    std::snprintf(hex, sizeof hex, " m=%02X", static_cast<unsigned>(word.marks));
    dump += hex;
  }
  if (word.hyphenStarts != 0 || word.hyphenEnds != 0) {
    dump += " h=" + std::to_string(word.hyphenStarts) + '/' + std::to_string(word.hyphenEnds);
  }
  return dump;
}

// The words joined with " | ".
inline std::string DumpSentenceWords(const std::vector<SentenceWord>& words) {
  std::string dump;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i != 0) dump += " | ";
    dump += DumpSentenceWord(words[i]);
  }
  return dump;
}

// "kind:first-last" with ":text" when the group has one, joined with " ".
inline std::string DumpSentenceSpans(const std::vector<SentenceSpan24>& spans) {
  std::string dump;
  for (const SentenceSpan24& span : spans) {
    if (!dump.empty()) dump += ' ';
    dump += std::to_string(span.kind) + ':' + std::to_string(span.first) + '-' +
            std::to_string(span.last);
    if (!span.text.empty()) dump += ':' + DumpNarrowText(span.text);
  }
  return dump;
}

// "text:first-second", joined with " ".
inline std::string DumpSentencePhrases(const std::vector<SentenceText20>& phrases) {
  std::string dump;
  for (const SentenceText20& phrase : phrases) {
    if (!dump.empty()) dump += ' ';
    dump += DumpNarrowText(phrase.text) + ':' + std::to_string(phrase.first) + '-' +
            std::to_string(phrase.second);
  }
  return dump;
}
