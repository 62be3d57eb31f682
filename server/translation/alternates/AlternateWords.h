// The alternatives of one English source word: every translation of the word that the
// dictionaries of a job offer for the part of speech asked for, with duplicates merged, the
// translation the client already shows first and the rest in a fixed order.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/records/DecorePrefs.h"
#include "core/model/Dictionary_EX.h"
#include "core/model/HandlePair.h"
#include "server/translation/alternates/AlternateWordCandidate.h"

// The target part of speech of a request whose word must not get alternatives (its form code
// is 1).
inline constexpr uint16_t kNoAlternatesFormCode = 1;

struct AlternateWords {
  explicit AlternateWords(Dictionary_EX lookup) : lookupDictionary(std::move(lookup)) {}

  uint32_t requestedSourcePOS = 0;  // the client's public part-of-speech id
  std::vector<AlternateWordCandidate> candidates;  // in the order the client sees them
  uint16_t targetPOS = 0;
  // The normalized source word and the headwords of the inflected forms of the shown
  // translation's group, in byte order.
  std::set<std::string> sourceForms;
  // A rewriting composite over the job's dictionaries, tracking origins.
  Dictionary_EX lookupDictionary;
  std::optional<HandlePair> currentPair;  // the sense of the translation the client shows
  int32_t politeness = 5;
  int32_t imperativePlurality = 0;

  // Looks sourceWord up in every dictionary of prefs and builds the list. targetWord is the
  // Spanish word the client shows for it (code page 1252).
  static AlternateWords Generate(const std::string& sourceWord, uint32_t sourcePOS,
                                 const std::string& targetWord, uint16_t targetPOS,
                                 const DecorePrefs& prefs);

  // The sense as the member dictionary stores it, when the lookup rebuilt the entry; the pair
  // itself otherwise. Nothing when the stored entry holds no translation of the same key.
  std::optional<HandlePair> UnderlyingPair(const HandlePair& pair) const;

  // The user switched the sense off: its dictionary's available learning store holds -1.0 for
  // it.
  bool IsDisabled(const HandlePair& pair) const;
  bool IsEnabled(const AlternateWordCandidate& candidate) const {
    return !IsDisabled(candidate.Pair());
  }
};
