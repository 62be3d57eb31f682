// The manager's export of entries to the exchange text and import of such text into a user
// dictionary, with the prepositions, the preferred mark and the client's progress.
#include "browsing/DictionaryBrowsingManager.h"

#include "browsing/DictionaryBrowsingSchema.h"
#include "browsing/WideStringACP.h"
#include "browsing/editing/ReadEntryArray.h"
#include "browsing/editing/RecordFromUDEntry.h"
#include "platform/Bstr.h"
#include "platform/HResult.h"
#include "server/IDictionaryLookupResultEntry.h"
#include "server/ISimpleTranslationProgress.h"
#include "server/engine/ResultLadder.h"
#include "userdict/COM_UDEntryGroup_EJ.h"
#include "userdict/UDValidationErrorReporting.h"
#include "userdict/exchange/DictionaryEntriesExporter.h"
#include "userdict/exchange/DictionaryEntriesImporter.h"

#include <climits>
#include <new>

using namespace platform;

namespace {

// Record codes of storing entries: engine errors 152, 154 and 153.
constexpr uint32_t kEntryExists = 25;
constexpr uint32_t kPOSNotAllowed = 26;
// The fallback in StoreEntry, used when neither of the more specific codes applies.
constexpr uint32_t kCouldNotSave = 27;

void ThrowIfFailed(HRESULT result) {
  if (FAILED(result)) throw static_cast<int32_t>(result);
}

// Gives a null pointer both for a null argument and for a client that does not answer the
// interface, which makes progress optional; NoteProgress and NoteDone test for it.
ComPtr<ISimpleTranslationProgress> ProgressOf(IDispatch* progress) {
  ComPtr<ISimpleTranslationProgress> answered;
  if (progress != nullptr) QueryInterfaceInto(progress, IID_ISimpleTranslationProgress, answered);
  return answered;
}

// Progress calls never stop the work: the client cannot cancel through them.
void NoteProgress(ISimpleTranslationProgress* progress, std::size_t figure) {
  if (progress != nullptr) {
    // The interface takes a signed 32-bit figure, so a larger count is held at INT32_MAX instead
    // of wrapping to a negative one.
    progress->NoteBytesProcessed(static_cast<int32_t>(figure > INT32_MAX ? INT32_MAX : figure));
  }
}

// Called as the last step of a successful export or import; a failure leaves before reaching it,
// so the client gets no Done.
void NoteDone(IDispatch* progress) {
  const ComPtr<ISimpleTranslationProgress> answered = ProgressOf(progress);
  if (answered) answered->Done(1);
}

// The index counts from zero and the names from one: 0 gives "Preposition1", 1 gives
// "Preposition2". Just one character is appended, so i must not exceed 8.
std::u16string PrepositionElementName(uint32_t i) {
  return u"Preposition" + std::u16string(1, static_cast<char16_t>(u'1' + i));
}

}  // namespace

// Extends the base exporter through its virtual functions: prepositions are appended to each
// entry's body, and the count of entries goes to the client. The progress interface is queried
// once, at construction.
class DictionaryBrowsingManager::MyExporter final : public DictionaryEntriesExporter {
public:
  MyExporter(IUnknown* schema, IDispatch* progress)
      : DictionaryEntriesExporter(schema), progress_(progress), progressInterface_(ProgressOf(progress)) {}

  std::u16string WriteEntryBody(IUnknown* entry, uint32_t indent) override {
    return DictionaryEntriesExporter::WriteEntryBody(entry, indent) + WritePrepositions(entry, indent);
  }

  void NoteEntriesWritten(std::size_t handled) override {
    NoteProgress(progressInterface_.Get(), handled);
  }

  virtual std::u16string WritePrepositions(IUnknown* entry, uint32_t indent) {
    ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> spanish;
    QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_UDEntry_ES, spanish);
    // An entry that does not answer this interface has no prepositions to write and adds no text.
    if (!spanish) return std::u16string();
    std::u16string text;
    for (uint32_t i = 0; i < 2; ++i) {
      ScopedBstr preposition;
      // A failed read throws and so abandons the export, whereas an empty value just omits its
      // element. The number follows the index, so a lone second preposition is still written as
      // "Preposition2".
      ThrowIfFailed(spanish->get_Preposition(i, preposition.Receive()));
      const std::u16string value = BstrToString(preposition.Get());
      if (!value.empty()) text += Line(indent, WriteTextElement(PrepositionElementName(i), value));
    }
    return text;
  }

private:
  ComPtr<IDispatch> progress_;
  ComPtr<ISimpleTranslationProgress> progressInterface_;
};

// The counterpart of MyExporter: its overrides receive the children of an entry, the reading
// position and the entries to store. It counts the entries actually added, so that Import knows
// whether watchers must be told.
class DictionaryBrowsingManager::MyImporter final : public DictionaryEntriesImporter {
public:
  MyImporter(IDispatch* browsing, ComPtr<IUDFile> target, IDispatch* errorInterface,
             IDispatch* progress)
      : DictionaryEntriesImporter(browsing),
        target_(std::move(target)),
        errorInterface_(errorInterface),
        progress_(progress),
        progressInterface_(ProgressOf(progress)) {}

  std::size_t Stored() const { return stored_; }

  void ReadEntryChild(IDispatch* entry, const XMLElement& child) override {
    const std::u16string name = child.Name();
    // The prefix claims every such element, but the loop stores just the two exact names.
    // "Preposition3" is therefore dropped and does not reach the base reader.
    if (name.starts_with(u"Preposition")) {
      const std::u16string text = child.Text();
      ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> spanish;
      QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_UDEntry_ES, spanish);
      if (!spanish) return;
      for (uint32_t i = 0; i < 2; ++i) {
        if (name != PrepositionElementName(i)) continue;
        const ScopedBstr value(text);
        ThrowIfFailed(spanish->put_Preposition(i, value.Get()));
      }
    } else if (name.starts_with(u"PreferredPOS")) {
      ComPtr<IDictionaryLookupResultEntry_UDEntry> editable;
      QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_UDEntry, editable);
      // The presence of the element sets the mark; its text is not read.
      if (editable) ThrowIfFailed(editable->put_PreferredPOS(1));
    } else {
      DictionaryEntriesImporter::ReadEntryChild(entry, child);
    }
  }

  void NoteCharactersRead(std::size_t characters) override {
    NoteProgress(progressInterface_.Get(), characters);
  }

  // One bad entry is reported and skipped; only a report that cannot be delivered ends the
  // import.
  void StoreEntry(IDispatch* entry) override {
    HRESULT failure = S_OK;
    try {
      const UDEntryInOSS_EX record = RecordFromUDEntry(entry, errorInterface_.Get());
      const ComPtr<IUDEntryGroup> group(MakeComObject<COM_UDEntryGroup_EJ>(record).Get());
      // Validate is given the error interface and the entry, so a result other than S_OK skips the
      // entry without a further report from here.
      if (group->Validate(errorInterface_.Get(), entry) != S_OK) return;
      ThrowIfFailed(target_->AddEntry(group.Get(), nullptr));
      ++stored_;
      return;
    } catch (int32_t thrown) {
      // Catches only int32_t, the type in which this code throws failing HRESULTs; any other
      // exception leaves StoreEntry.
      failure = thrown;
    }
    // Without an error interface the failed entry is skipped silently and is missing only from the
    // stored count.
    if (!errorInterface_) return;
    uint32_t code = kCouldNotSave;
    // A duplicate is decided first, so a "Special" entry that already exists is reported as
    // existing, not as a part of speech that is not allowed.
    if (failure == E_NONUNIQUEENTRY) {
      code = kEntryExists;
    } else {
      ComPtr<IDictionaryLookupResultEntry_UDEntry> editable;
      QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_UDEntry, editable);
      if (editable) {
        ScopedBstr pos;
        // Outside the try block above, so a failure to read the part of speech is thrown out of
        // StoreEntry.
        ThrowIfFailed(editable->get_SourcePartOfSpeech(pos.Receive()));
        if (BstrToString(pos.Get()) == u"Special") code = kPOSNotAllowed;
      }
    }
    ErrorCallback(errorInterface_.Get(), entry).Report(0, code, 0, nullptr);
  }

private:
  ComPtr<IUDFile> target_;
  ComPtr<IDispatch> errorInterface_;
  ComPtr<IDispatch> progress_;
  ComPtr<ISimpleTranslationProgress> progressInterface_;
  std::size_t stored_ = 0;
};

HRESULT DictionaryBrowsingManager::Export(VARIANT arrayOfEntries, IDispatch* progressInterface,
                                          BSTR* exportText) {
  if (exportText == nullptr) return E_POINTER;
  *exportText = nullptr;
  return RunForResult([&]() -> HRESULT {
    const ComPtr<IDispatch> schema(
        static_cast<IDictionaryBrowsingSchema*>(MakeComObject<DictionaryBrowsingSchema>().Get()));
    const std::vector<ComPtr<IUnknown>> entries = ReadEntryArray(arrayOfEntries);
    // These pointers are borrowed from the entries vector, which must outlive the call to
    // WriteDocument.
    std::vector<IUnknown*> pointers;
    pointers.reserve(entries.size());
    for (const ComPtr<IUnknown>& entry : entries) pointers.push_back(entry.Get());
    std::u16string document;
    {
      // The inner scope makes the exporter drop its progress references before Done is sent.
      MyExporter exporter(schema.Get(), progressInterface);
      document = exporter.WriteDocument(pointers);
    }
    *exportText = SysAllocStringLen(document.data(), static_cast<uint32_t>(document.size()));
    // Returns ahead of NoteDone, so the client is not told of completion when there is no text to
    // hand over.
    if (*exportText == nullptr) return E_OUTOFMEMORY;
    NoteDone(progressInterface);
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::Import(BSTR dictionaryName, BSTR importText,
                                          IDispatch* progressInterface,
                                          IDispatch* errorInterface) {
  const std::u16string name = BstrToString(dictionaryName);
  std::size_t stored = 0;
  const HRESULT result = RunForResult([&] {
    // The dictionary file is fetched before the importer exists; if that throws, the stored count
    // is still 0 and no change is broadcast.
    MyImporter importer(AsDispatch(), GetUserDictionaryFile(name), errorInterface,
                        progressInterface);
    try {
      // A null BSTR is a valid empty string, and the explicit length keeps any embedded null
      // characters in the text.
      importer.Import(importText == nullptr ? std::u16string_view()
                                            : std::u16string_view(importText, SysStringLen(importText)));
    } catch (...) {
      // The importer is destroyed as the exception leaves the lambda, so its count has to be
      // copied out first. The rethrow leaves the conversion to an HRESULT to RunForResult.
      stored = importer.Stored();
      throw;
    }
    stored = importer.Stored();
    NoteDone(progressInterface);
  });
  // Watchers hear once that the dictionary changed, also when a later entry ended the import.
  if (stored > 0) {
    const HRESULT told = RunForResult([&] { BroadcastDictionaryChanged(name, nullptr, nullptr); });
    // The import's own failure takes precedence over the broadcast's result. If three entries are
    // stored and the import then fails, watchers are still told, and the caller gets the import's
    // error.
    if (SUCCEEDED(result)) return told;
  }
  return result;
}

HRESULT DictionaryBrowsingManager::get_FileSuffix(BSTR* fileSuffix) {
  if (fileSuffix == nullptr) return E_POINTER;
  const std::u16string suffix = MakeWideStringACP(".xml");
  *fileSuffix = SysAllocStringLen(suffix.data(), static_cast<uint32_t>(suffix.size()));
  return *fileSuffix == nullptr ? E_OUTOFMEMORY : S_OK;
}
