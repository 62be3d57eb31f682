// The stage that stands where a chain translates sentences, with the settings the chain hands
// it when it wires its stages.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/pipeline/Filter.h"
#include "translator/POSWordMap.h"
#include "translator/TranslationParams.h"

class AlternatesStore;
class ChainErrorReport;
class SentenceState;

// The chain owns the alternates store, the marked-token set and the error report; the driver
// only points at them. Side chains that never pull the driver still give it its settings.
class CoreTranslator : public Filter {
 public:
  CoreTranslator() = default;
  ~CoreTranslator() override;

  // Replaces the driver's list by a copy of dictionaries. Entries of compiled dictionaries borrow
  // their dictionary: the readings that the sentence state, the chart, the parse nodes and the
  // alternate translator keep come from these dictionaries (or from a lookup dictionary made over
  // them and held with the readings), so the driver holds them for the whole run; replace them
  // only between sentences.
  void SetDictionaries(const std::vector<Dictionary_EX>& dictionaries) {
    dictionaries_ = dictionaries;
  }
  void SetAlternatesStore(AlternatesStore* alternates) { alternates_ = alternates; }
  // Replaces the driver's record by a copy (the score table by value).
  void SetTranslationParams(const TranslationParams& params) { params_ = params; }
  void SetMarkedTokens(std::set<uint32_t>* markedTokens) { markedTokens_ = markedTokens; }
  void SetHonorPriority(uint8_t first, uint8_t second) {
    honorPriority1_ = first;
    honorPriority2_ = second;
  }
  void SetTechnicalDomain(uint8_t technical) { technicalDomain_ = technical; }
  void SetErrorReport(ChainErrorReport* report) { errorReport_ = report; }
  // 1: each sentence is prepared and analysed, never parsed or translated (the side chains).
  void SetAnalysisOnly(uint8_t analysisOnly) { analysisOnly_ = analysisOnly; }
  // Receives the serials of the tokens that no dictionary knows (not owned; null for none).
  void SetUndefinedWordSet(std::set<uint32_t>* serials) { undefinedWordSet_ = serials; }
  // Receives the words that part-of-speech settings cover (not owned; null: nothing recorded).
  void SetPOSWordMap(POSWordMap* words) { posWordMap_ = words; }

  const std::vector<Dictionary_EX>& GetDictionaries() const { return dictionaries_; }
  AlternatesStore* GetAlternatesStore() const { return alternates_; }
  const TranslationParams& GetTranslationParams() const { return params_; }
  std::set<uint32_t>* GetMarkedTokens() const { return markedTokens_; }
  uint8_t GetHonorPriority1() const { return honorPriority1_; }
  uint8_t GetHonorPriority2() const { return honorPriority2_; }
  uint8_t GetTechnicalDomain() const { return technicalDomain_; }
  ChainErrorReport* GetErrorReport() const { return errorReport_; }
  uint8_t GetAnalysisOnly() const { return analysisOnly_; }
  std::set<uint32_t>* GetUndefinedWordSet() const { return undefinedWordSet_; }
  POSWordMap* GetPOSWordMap() const { return posWordMap_; }

  // Collects the next sentence from upstream and prepares and analyses it into state with
  // dictionary; the collected tokens are not passed on. false when the sentence cannot be
  // translated or preparing it failed. A driver that prepares nothing answers false.
  virtual bool PrepareNextSentence(SentenceState& state, Dictionary_EX dictionary);

 protected:
  TranslationParams& MutableTranslationParams() { return params_; }

 private:
  uint8_t honorPriority1_ = 0;
  uint8_t honorPriority2_ = 0;
  uint8_t technicalDomain_ = 0;
  uint8_t analysisOnly_ = 0;
  std::set<uint32_t>* markedTokens_ = nullptr;
  std::set<uint32_t>* undefinedWordSet_ = nullptr;
  POSWordMap* posWordMap_ = nullptr;
  AlternatesStore* alternates_ = nullptr;
  ChainErrorReport* errorReport_ = nullptr;
  std::vector<Dictionary_EX> dictionaries_;
  TranslationParams params_;
};

// The driver a chain makes and owns when it is given none: the translating sentence driver.
CoreTranslator* MakeDefaultCoreTranslator();
