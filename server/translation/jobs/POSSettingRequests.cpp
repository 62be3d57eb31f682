// The engine's part-of-speech requests.
#include "server/translation/jobs/POSSettingRequests.h"

#include <string>
#include <vector>

#include "core/symbols/PublicSymbolTable.h"
#include "platform/HResult.h"
#include "server/CheckCodePage.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/jobs/POSSettingTable.h"
#include "server/translation/jobs/SafeArrayView.h"
#include "translator/matching/SymbolClasses.h"
#include "translator/sidechains/SetPOSAdjuster.h"

using namespace platform;

namespace {

// Answers three client requests about parts of speech: which names can be set, how a client's
// settings work out for a sentence, and which coarse name belongs to a fine id. Each request runs
// its body inside RunForResult, so the helpers can report failure by throwing an HRESULT. The
// adjustment does most of the work: it obtains the preferences, copies the client's arrays into
// triples, passes them through a SetPOSAdjuster and writes the outcome back over the same three
// VARIANTs. The other two requests make no use of the engine context.
constexpr uint32_t kCodePage1252 = 1252;
constexpr int32_t kHighestFineSymbol = 30001;

// Reads the client's three arrays; the arrays are unlocked again before this returns.
std::vector<POSSettingTriple> ReadTriples(const VARIANT* starts, const VARIANT* lengths,
                                          const VARIANT* names) {
  if (starts == nullptr || lengths == nullptr || names == nullptr) throw E_INVALIDARG;
  const SafeArrayView startView(*starts);
  const SafeArrayView lengthView(*lengths);
  const SafeArrayView nameView(*names);
  // Equal counts let one index serve all three lists in the loop below; the check comes before any
  // values are copied.
  if (startView.ValueCount() != lengthView.ValueCount()) throw E_INVALIDARG;
  if (startView.ValueCount() != nameView.ValueCount()) throw E_INVALIDARG;
  const std::vector<uint32_t> startValues = startView.ReadWords();
  const std::vector<uint32_t> lengthValues = lengthView.ReadWords();
  const std::vector<std::u16string> nameValues = nameView.ReadStrings();

  std::vector<POSSettingTriple> triples;
  for (std::size_t i = 0; i < startValues.size(); ++i) {
    triples.push_back({startValues[i], lengthValues[i], nameValues[i]});
  }
  return triples;
}

// The default case means that a code without a name of its own still gives a string, so the caller
// never has to handle null.
const char16_t* HighLevelName(uint16_t code) {
  switch (code) {
    case HighLevelPOS::Noun: return u"Noun";
    case HighLevelPOS::Verb: return u"Verb";
    case HighLevelPOS::Adjective: return u"Adjective";
    case HighLevelPOS::PrepositionalPhrase: return u"PrepositionalPhrase";
    case HighLevelPOS::Adverb: return u"Adverb";
    case HighLevelPOS::Preposition: return u"Preposition";
    case HighLevelPOS::Conjunction: return u"Conjunction";
    default: return u"MiscOther";
  }
}

}  // namespace

HRESULT GetSettablePOSNames(EngineRequestContext&, VARIANT* posNames) {
  return RunForResult([&] {
    if (posNames == nullptr) throw E_POINTER;
    std::vector<std::u16string> names;
    // The names keep the order of the table's rows.
    for (const POSSettingRow& row : POSSettingTable()) names.emplace_back(row.name);
    BuildSafeArrayOfBSTR(names, posNames);
  });
}

HRESULT AdjustPOSes(EngineRequestContext& engine, BSTR sentenceText, VARIANT* posSettingsArray_Start,
                    VARIANT* posSettingsArray_Length, VARIANT* posSettingsArray_POS) {
  return RunForResult([&]() -> HRESULT {
    const ComPtr<IDispatch> errorInterface = engine.ErrorInterface();
    // This body returns an HRESULT, so it can fail by return here as well as by throwing further
    // down. The check precedes any work on the preferences.
    if (!CheckCodePage(errorInterface.Get(), kCodePage1252)) return E_FAIL;
    // This has to run before Preferences is asked for the object; if there is still none, the
    // request ends with E_FAIL.
    engine.EnsurePreferences(errorInterface.Get());
    const ComPtr<IDispatch> preferencesObject = engine.Preferences();
    if (!preferencesObject) throw E_FAIL;
    LocalPreferences preferences(preferencesObject.Get(), errorInterface.Get(),
                                 /*allowNoSystemDictionary=*/false);
    const DecorePrefs prefs = preferences.CopyDecorePrefs();

    // A null sentence is empty; the text stops at its first NUL.
    const std::u16string sentence = sentenceText == nullptr ? std::u16string() : sentenceText;
    SetPOSAdjuster adjuster(sentence, prefs);

    // The triples are full copies and the views on the arrays are gone by now, so the same
    // VARIANTs can be overwritten at the end.
    const std::vector<POSSettingTriple> triples =
        ReadTriples(posSettingsArray_Start, posSettingsArray_Length, posSettingsArray_POS);
    for (const POSSetting& setting : POSSettingsFromTriples(triples)) {
      POSSetting conflicting;
      // The call matters for its effect on the adjuster, which gets the settings in no other way;
      // the status and the conflicting setting are dropped. GetAdjustedSettings must come after
      // the whole loop.
      adjuster.GetSettingStatus(setting, &conflicting);
    }
    const std::vector<POSSettingTriple> adjusted =
        TriplesFromPOSSettings(adjuster.GetAdjustedSettings());

    // Splits the triples into parallel lists: {0, 3, "Noun"} and {4, 5, "Verb"} give the starts 0,
    // 4 and the lengths 3, 5.
    std::vector<uint32_t> starts;
    std::vector<uint32_t> lengths;
    std::vector<std::u16string> names;
    for (const POSSettingTriple& triple : adjusted) {
      starts.push_back(triple.start);
      lengths.push_back(triple.length);
      names.push_back(triple.name);
    }
    // The client's VARIANTs are first touched here, so a failure in any step above leaves them as
    // they were.
    BuildSafeArrayOfUI4(starts, posSettingsArray_Start);
    BuildSafeArrayOfUI4(lengths, posSettingsArray_Length);
    BuildSafeArrayOfBSTR(names, posSettingsArray_POS);
    return S_OK;
  });
}

HRESULT GetHighLevelPOSName(EngineRequestContext&, uint32_t fineSrcPosID, BSTR* name) {
  return RunForResult([&] {
    if (name == nullptr) throw E_POINTER;
    const int32_t symbol = PublicIdToSymbol(fineSrcPosID);
    // The range is tested before the cast to 16 bits, which would otherwise turn 65537 into 1. The
    // bound is inclusive: 30001 passes and 30002 is refused.
    if (symbol < 0 || symbol > kHighestFineSymbol) throw E_INVALIDARG;
    // The name found for this code is copied into a BSTR, and Release passes its ownership to the
    // caller, who must free it.
    const uint16_t code = CategoryHighLevelPOS(static_cast<uint16_t>(symbol));
    *name = ScopedBstr(HighLevelName(code)).Release();
  });
}
