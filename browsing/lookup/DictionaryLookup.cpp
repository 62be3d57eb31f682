// The manager's asynchronous lookup: the supported argument lists, Lookup, and the search thread
// with its four passes.
#include "browsing/DictionaryBrowsingManager.h"

#include "browsing/EntryDisplayNames.h"
#include "browsing/FinePOSDisplay.h"
#include "browsing/IDictionaryBrowsingLookupResultCallback.h"
#include "browsing/StringArrayValue.h"
#include "browsing/entries/DictionaryBrowsingSingleEntry.h"
#include "browsing/entries/UDStandaloneEntry.h"
#include "browsing/lookup/LookupPreferences.h"
#include "browsing/lookup/LookupResultKey.h"
#include "browsing/lookup/RunningSearches.h"
#include "core/model/CapabilityNames.h"
#include "core/text/WideNarrow.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"
#include "platform/HResult.h"
#include "platform/UnicodeChar.h"
#include "platform/threads/Handle.h"
#include "platform/threads/Thread.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/ResultLadder.h"
#include "userdict/model/UserDictionaryCapabilityInterfaces.h"

#include <memory>
#include <new>
#include <optional>
#include <set>

using namespace platform;

namespace {

// Tells clients which lookup arguments are supported and runs each lookup on a thread of its own.
// Lookup copies its arguments into a request, creates the thread suspended and hands the request
// over. The thread connects to the client's callback, decodes the preferences and picks a pass by
// lookupOn and lookupMode. A pass gathers candidate entries from the dictionaries, tests them down
// to single paraphrases, sends new hits to the callback and closes with a null result. The
// request's delivered set is shared by the passes, so a hit found twice is sent once.
const std::u16string kLookupOns[] = {u"SourceText", u"TranslationText", u"AnyText"};
const std::u16string kLookupModes[] = {u"StartsWith", u"EndsWith", u"ExactMatch", u"RoughMatch",
                                       u"AllEntries"};
const std::u16string kLookupPOSes[] = {u"AnyPOS", u"Noun", u"Verb", u"Adjective", u"Adverb",
                                       u"Preposition", u"Conjunction", u"Prepositional Phrase"};

// One Lookup call, owned by its search thread from the moment the thread is resumed.
struct DictionaryLookupRequest {
  // Lives as long as the request, not the pass, so that the exact pass after a rough one does not
  // repeat its hits.
  std::set<LookupResultKey, LookupResultKeyOrder> delivered;
  // Empty until the search thread has decoded the preferences; it must be filled before a pass
  // starts, because TestParaphrase dereferences it unchecked.
  std::optional<LookupPreferences> preferences;
  ComPtr<IDispatch> preferencesObject;
  ComPtr<IDispatch> callback;
  HANDLE thread = nullptr;
  std::u16string text;
  std::u16string lookupOn;
  std::u16string lookupMode;
  std::u16string lookupPOS;
  // Keeps the server serving while the search runs.
  ServerLockHolder moduleLock;
};

bool EqualNoCase(char16_t a, char16_t b) { return ToLowerWide(a) == ToLowerWide(b); }

// Compares without regard to case. An empty text matches any candidate under StartsWith and
// EndsWith. A mode not handled here, AllEntries included, gives false, so callers must deal with
// AllEntries first.
bool MatchTextByMode(const std::u16string& candidate, const std::u16string& text,
                     const std::u16string& mode) {
  // Does no bounds check of its own: each caller must first make sure that from + text.size()
  // stays within the candidate.
  const auto equalRange = [&](size_t from) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (!EqualNoCase(candidate[from + i], text[i])) return false;
    }
    return true;
  };
  if (mode == u"StartsWith") return text.size() <= candidate.size() && equalRange(0);
  if (mode == u"EndsWith") {
    // The size test comes first because the subtraction is unsigned and would wrap for a longer
    // text. For "running" and "ing" the comparison starts at 7 - 3 = 4.
    return text.size() <= candidate.size() && equalRange(candidate.size() - text.size());
  }
  if (mode == u"ExactMatch" || mode == u"RoughMatch") {
    return text.size() == candidate.size() && equalRange(0);
  }
  return false;
}

// The grammar codes whose fine parts of speech browsing never shows.
bool IsNotSpecialGrammarCode(const FinePOS_EX& finePOS) {
  const std::string name = FinePOSGrammarCodeName(finePOS);
  for (const char* pattern : {"VT31", "VI16", "VI19"}) {
    // Compares the first four characters only, so a longer name that begins with one of the
    // patterns is caught too, while a shorter name never equals one.
    if (name.compare(0, 4, pattern) == 0) return false;
  }
  return true;
}

// Shortens "take off now" to "take off", then to "take", then to an empty string, which ends the
// loop in SourcePass.
std::u16string TextBeforeLastSpace(const std::u16string& text) {
  const size_t space = text.rfind(u' ');
  return space == std::u16string::npos ? std::u16string() : text.substr(0, space);
}

// A delivery the client refused: the pass ends with NULL.
struct DeliveryRefused {};

// Runs the passes of one request and keeps the protocol with the callback. It holds the request by
// reference, so the request must outlive it.
class Search {
public:
  explicit Search(DictionaryLookupRequest& request) : request_(request) {}

  // Asks the callback for its interface; false when it has none.
  bool Connect() {
    return SUCCEEDED(QueryInterfaceInto(request_.callback.Get(),
                                        IID_IDictionaryBrowsingLookupResultCallback, callback_));
  }

  // Ends the results of a pass; the answer does not matter.
  void End() {
    // Set before the call, so that a callback that throws here is not sent a second end by the
    // thread's handler.
    lastWasEnd_ = true;
    callback_->LookupResult(nullptr);
  }
  // True from the start, even before any result, so a search that fails before its first pass
  // still sends an end. Without a connected callback nothing is owed.
  bool EndOwed() const { return callback_ && !lastWasEnd_; }
  void Disconnect() { callback_.Reset(); }

  // Queries the dictionaries with the full text and then with ever fewer words. The shorter texts
  // only widen the query: Test still compares with the full request text. For "take off", an entry
  // found under "take" counts only if its text with particles matches "take off".
  void SourcePass(bool exact, const std::vector<Dictionary_EX>& dictionaries) {
    std::u16string lookupText = request_.text;
    do {
      const std::string narrow = WideToNarrowString(lookupText.c_str());
      for (const Dictionary_EX& dictionary : dictionaries) {
        ForwardIterator<Entry_EX> found =
            exact ? dictionary.LookupString(narrow) : dictionary.LookupByPrefix(narrow);
        for (; !found.AtEnd(); found.Advance()) {
          // No End here: TestOrEnd has already sent it.
          if (!TestOrEnd(found.Current(), /*sourceMatched=*/false)) return;
        }
      }
      lookupText = TextBeforeLastSpace(lookupText);
    } while (!lookupText.empty());
    End();
  }

  // Looks the text up through a composite that rewrites it, then tests the entries that the
  // produced ones came from. Their source text may differ from the request's, so they are passed
  // as already matched.
  void RoughPass(const std::vector<Dictionary_EX>& dictionaries) {
    const Dictionary_EX composite = MakeRewritingCompositeDictionary(dictionaries);
    RewritingCompositeDictionaryRep_XX& rewriting = AsRewritingComposite(composite);
    // Must be on before the lookup, whose produced entries are traced back to their originals
    // below.
    rewriting.SetOriginTracking(true);
    const std::string narrow = WideToNarrowString(request_.text.c_str());
    for (ForwardIterator<Entry_EX> found = composite.LookupString(narrow); !found.AtEnd();
         found.Advance()) {
      const Entry_EX produced = found.Current();
      bool tested = false;
      try {
        // The original is tested because Test takes the dictionary from the entry, and the hit's
        // key and result objects need the real dictionary, not the composite. The tracing sits
        // inside the try so that its failure also ends the pass; as an argument of TestOrEnd it
        // would escape that function's handler.
        tested = Test(rewriting.FindOriginalEntry(produced), /*sourceMatched=*/true);
      } catch (...) {
        tested = false;
      }
      if (!tested) {
        End();
        return;
      }
    }
    End();
  }

  // Walks every entry of every dictionary and leaves the whole selection to Test. It therefore
  // also serves the requests that no source query covers, such as EndsWith or a match on
  // translations.
  void AllEntriesPass(const std::vector<Dictionary_EX>& dictionaries) {
    for (const Dictionary_EX& dictionary : dictionaries) {
      for (BidirectionalIterator<Entry_EX> at = dictionary.BeginEntries(); !at.AtEnd();
           at.Advance()) {
        if (!TestOrEnd(at.Current(), /*sourceMatched=*/false)) return;
      }
    }
    End();
  }

private:
  // Runs the test of one entry; on a refused delivery or an error sends NULL and answers false.
  bool TestOrEnd(const Entry_EX& entry, bool sourceMatched) {
    bool tested = false;
    try {
      tested = Test(entry, sourceMatched);
    } catch (...) {
      tested = false;
    }
    // Since the end is sent here, a caller that gets false must return without calling End again.
    if (!tested) End();
    return tested;
  }

  // MatchEntryAgainstCriteria: false when the client refused a delivery.
  bool Test(const Entry_EX& entry, bool sourceMatched) {
    const Dictionary_EX dictionary = entry.GetDictionary();
    const std::u16string& mode = request_.lookupMode;
    const std::u16string& on = request_.lookupOn;
    const bool allEntries = mode == u"AllEntries";
    for (ForwardIterator<FinePOS_EX> fine = entry.GetRep()->GetFinePOSes(); !fine.AtEnd();
         fine.Advance()) {
      const FinePOS_EX finePOS = fine.Current();
      const std::u16string sourceText = FormTextWithParticles(finePOS);
      // Only a SourceText request can be decided before the paraphrases are read. TranslationText
      // and AnyText need the translations and are decided in TestParaphrase.
      if (!allEntries && on == u"SourceText" && !sourceMatched &&
          !MatchTextByMode(sourceText, request_.text, mode)) {
        continue;
      }
      if (!IsNotSpecialGrammarCode(finePOS)) continue;
      if (finePOS.GetRep()->IsHidden(finePOS.GetIndex())) continue;
      // The part of speech and the paraphrases are taken from the base form, while the matched
      // text and the delivered fine part of speech stay those of the form that was found.
      const FinePOS_EX base = finePOS.GetRep()->GetCFBase(finePOS.GetIndex());
      const std::u16string posName = POSNameForGrammarCode(FinePOSGrammarCodeName(base));
      // "Special" passes any filter: a request for "Noun" skips "Verb" but keeps "Special".
      if (request_.lookupPOS != u"AnyPOS" && request_.lookupPOS != posName && posName != u"Special") {
        continue;
      }
      for (ForwardIterator<Paraphrase_EX> para = base.GetRep()->GetParaphrases(base.GetIndex());
           !para.AtEnd(); para.Advance()) {
        const Paraphrase_EX paraphrase = para.Current();
        if (!TestParaphrase(finePOS, paraphrase, dictionary, sourceText, sourceMatched)) return false;
      }
    }
    return true;
  }

  // Delivers the paraphrase if one of its stored translation forms passes. For SourceText no text
  // is compared here, because Test has already done it, so the first non-empty form is enough.
  bool TestParaphrase(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                      const Dictionary_EX& dictionary, const std::u16string& sourceText,
                      bool sourceMatched) {
    const std::u16string& mode = request_.lookupMode;
    const std::u16string& on = request_.lookupOn;
    EntryRep_EX* rep = paraphrase.GetRep();
    for (const uint32_t code : rep->GetTranslationInflectionKeys(paraphrase.GetIndex())) {
      const std::string narrow = rep->GetStoredTranslationInflection(paraphrase.GetIndex(), code);
      if (narrow.empty()) continue;
      const std::u16string translation = NarrowToWideString(narrow.c_str());
      bool passes = true;
      if (mode == u"AllEntries") {
        passes = true;
      } else if (on == u"TranslationText") {
        passes = MatchTextByMode(translation, request_.text, mode);
      } else if (on == u"AnyText") {
        passes = sourceMatched || MatchTextByMode(sourceText, request_.text, mode) ||
                 MatchTextByMode(translation, request_.text, mode);
      }
      if (!passes) continue;
      // Comes after the text test, since a form that fails must not mark the paraphrase as
      // delivered and block a later form that matches. The key does not depend on the form, so a
      // paraphrase with two matching forms is sent once.
      if (!request_.delivered.insert(MakeLookupResultKey(paraphrase, dictionary)).second) continue;
      for (const ComPtr<IDispatch>& object :
           MakeLookupResultEntries(*request_.preferences, finePOS, paraphrase, dictionary)) {
        // Set before the call, so that an end is owed even if the delivery throws.
        lastWasEnd_ = false;
        if (FAILED(callback_->LookupResult(object.Get()))) return false;
      }
    }
    return true;
  }

  // Identifies a hit by its dictionary number plus a stored key or, for a user dictionary, a copy
  // of the record's field values. User records of one dictionary that compare equal in those
  // values thus count as one hit.
  static LookupResultKey MakeLookupResultKey(const Paraphrase_EX& paraphrase,
                                             const Dictionary_EX& dictionary) {
    LookupResultKey key;
    key.dictionaryNumber = dictionary.GetRep()->GetDictionaryNumber();
    if (IsUserDictionaryNumber(key.dictionaryNumber)) {
      auto* user = dynamic_cast<UDBrowsingAndEditingInterface_*>(
          dictionary.GetRep()->GetInterface(kUDBrowsingAndEditingInterfaceName));
      if (user == nullptr) throw static_cast<int32_t>(E_FAIL);
      const ComPtr<IDispatch> record = user->EntryGroupOf(paraphrase);
      key.userEntry = CreateUDStandaloneEntry(record.Get());
    } else {
      key.entryIdentifier = paraphrase.GetRep()->GetTranslationKey(paraphrase.GetIndex());
    }
    return key;
  }

  DictionaryLookupRequest& request_;
  ComPtr<IDictionaryBrowsingLookupResultCallback> callback_;
  bool lastWasEnd_ = false;
};

// Runs on the search thread and lets no failure of the search out: errors go to the handler, which
// sends the end if one is still owed. The callback is released before returning, while the thread
// is still in its apartment.
void DictionarySearchThreadMain(DictionaryLookupRequest& request, bool joined) {
  Search search(request);
  const bool connected = request.callback && search.Connect();
  try {
    // Thrown inside the try on purpose: if only joining the apartment failed, the handler can
    // still send the client its end.
    if (!joined || !connected) throw static_cast<int32_t>(E_INVALIDARG);
    LocalPreferences local(request.preferencesObject.Get(), nullptr,
                           /*allowNoSystemDictionary=*/true);
    request.preferences.emplace(
        MakeLookupPreferences(request.preferencesObject.Get(), local.GetDictionary().record));
    const std::vector<Dictionary_EX> dictionaries = local.CopyDecorePrefs().dictionaries;
    const bool source = request.lookupOn == u"SourceText";
    if (source && request.lookupMode == u"StartsWith") {
      search.SourcePass(/*exact=*/false, dictionaries);
    } else if (source && request.lookupMode == u"ExactMatch") {
      search.SourcePass(/*exact=*/true, dictionaries);
    } else if (source && request.lookupMode == u"RoughMatch") {
      // Each of the two passes sends its own end, so a rough lookup yields two null results and
      // the first does not mean that the search is over.
      search.RoughPass(dictionaries);
      search.SourcePass(/*exact=*/true, dictionaries);
    } else {
      search.AllEntriesPass(dictionaries);
    }
  } catch (...) {
    // A client whose callback can hear it must never wait for an end that does not come.
    try {
      if (search.EndOwed()) search.End();
    } catch (...) {
    }
  }
  search.Disconnect();
  request.callback.Reset();
}

uint32_t DictionarySearchThreadProc(void* parameter) {
  // The thread stays in the apartment until the request is gone: its module lock may be the
  // server's last, and the last unlock withdraws the class objects, which needs an apartment.
  const bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  {
    std::unique_ptr<DictionaryLookupRequest> request(static_cast<DictionaryLookupRequest*>(parameter));
    DictionarySearchThreadMain(*request, joined);
    // Closes only the handle; the thread itself runs on to its return.
    CloseHandle(request->thread);
  }
  if (joined) CoUninitialize();
  // Comes last, so the search counts as running until the request is destroyed and the apartment
  // left.
  RunningSearches::Instance().Leave();
  return 0;
}

HRESULT GiveList(std::span<const std::u16string> values, VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  return RunForResult([&] { MakeBSTRArrayVariant(values, out); });
}

}  // namespace

HRESULT DictionaryBrowsingManager::get_SupportedLookupOns(VARIANT* lookupOns) {
  return GiveList(kLookupOns, lookupOns);
}

HRESULT DictionaryBrowsingManager::get_SupportedLookupModes(VARIANT* lookupModes) {
  return GiveList(kLookupModes, lookupModes);
}

HRESULT DictionaryBrowsingManager::get_SupportedLookupPOSes(VARIANT* lookupPOSes) {
  return GiveList(kLookupPOSes, lookupPOSes);
}

// S_OK means only that the search has started; results and later errors show up through the
// callback alone. The argument texts are copied, so the caller may free them on return.
HRESULT DictionaryBrowsingManager::Lookup(BSTR text, BSTR lookupOn, BSTR lookupMode, BSTR lookupPOS,
                                          IDispatch* lookupResultCallback) {
  std::unique_ptr<DictionaryLookupRequest> request;
  try {
    request = std::make_unique<DictionaryLookupRequest>();
    request->text = BstrToString(text);
    request->lookupOn = BstrToString(lookupOn);
    request->lookupMode = BstrToString(lookupMode);
    request->lookupPOS = BstrToString(lookupPOS);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  request->preferencesObject = preferences_;
  request->callback = ComPtr<IDispatch>(lookupResultCallback);
  RunningSearches& running = RunningSearches::Instance();
  // Suspended, so that the thread cannot read or delete the request before its handle is stored
  // and ownership has passed.
  const HANDLE thread = CreateThread(nullptr, 0, &DictionarySearchThreadProc, request.get(),
                                     CREATE_SUSPENDED, nullptr);
  // The request is still owned here and is freed on return.
  if (thread == nullptr) return E_INVALIDARG;
  request->thread = thread;
  // Entered before the thread can run, otherwise a quick search could call Leave first.
  running.Enter();
  // From here the thread owns the request and may delete it at any time after resuming, hence the
  // local handle in the next call.
  request.release();
  ResumeThread(thread);
  return S_OK;
}
