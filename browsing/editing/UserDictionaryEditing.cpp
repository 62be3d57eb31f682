// The manager's user-dictionary editing: new files, new entries, validation and stored changes.
#include "browsing/DictionaryBrowsingManager.h"

#include "browsing/editing/RecordFromUDEntry.h"
#include "browsing/entries/UDStandaloneEntry.h"
#include "core/model/CapabilityNames.h"
#include "dictionary/model/DictionaryRep_.h"
#include "platform/Bstr.h"
#include "platform/HResult.h"
#include "server/engine/ResultLadder.h"
#include "userdict/COM_UDEntryGroup_EJ.h"
#include "userdict/UDValidationErrorReporting.h"
#include "userdict/com/UDFileEJROT.h"
#include "userdict/model/UserDictionaryCapabilityInterfaces.h"

using namespace platform;

namespace {

constexpr uint32_t kRecordCodeEntryExists = 25;  // engine error 152

// The extension as a path split gives it: from the last dot after the last separator.
std::u16string ExtensionOf(const std::u16string& path) {
  const std::size_t separator = path.find_last_of(u"/\\");
  const std::size_t nameStart = separator == std::u16string::npos ? 0 : separator + 1;
  const std::size_t dot = path.rfind(u'.');
  // A dot in a folder name is no extension: in "a.b/c" the last dot is at 1 but the name starts at
  // 4, so the result is empty. A name that is nothing but ".qbues" does count as one.
  if (dot == std::u16string::npos || dot < nameStart) return std::u16string();
  return path.substr(dot);
}

bool EqualsIgnoringAsciiCase(const std::u16string& a, std::u16string_view b) {
  // Equal lengths are what keep b[i] in range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char16_t y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

// Validation and the file calls take an IUDEntryGroup, so the plain record is wrapped in a COM
// object for them.
ComPtr<IUDEntryGroup> GroupOf(const UDEntryInOSS_EX& record) {
  return ComPtr<IUDEntryGroup>(MakeComObject<COM_UDEntryGroup_EJ>(record).Get());
}

}  // namespace

// Reports failures by throwing, so it must run inside RunForResult. A dictionary without the
// editing interface gives E_INVALIDARG; one that has it but yields no IUDFile gives E_FAIL.
ComPtr<IUDFile> DictionaryBrowsingManager::GetUserDictionaryFile(const std::u16string& name) {
  const Dictionary_EX dictionary = FindDictionaryByName(name, nullptr);
  auto* user = dynamic_cast<UDBrowsingAndEditingInterface_*>(
      dictionary.GetRep()->GetInterface(kUDBrowsingAndEditingInterfaceName));
  if (user == nullptr) throw static_cast<int32_t>(E_INVALIDARG);
  const ComPtr<IDispatch> file = user->GetFile();
  ComPtr<IUDFile> editing;
  if (file) QueryInterfaceInto(file.Get(), IID_IUDFile, editing);
  if (!editing) throw static_cast<int32_t>(E_FAIL);
  return editing;
}

HRESULT DictionaryBrowsingManager::CreateNewUserDictionary(BSTR fileName) {
  return RunForResult([&]() -> HRESULT {
    const std::u16string path = BstrToString(fileName);
    // Tested before the open, so a wrong extension creates no file. Case is ignored: "A.QBUES"
    // passes.
    if (!EqualsIgnoringAsciiCase(ExtensionOf(path), u".qbues")) return E_INVALIDARG;
    // Mode 0 never overwrites: an existing file that nobody here holds is refused.
    ComPtr<IUDFile> created = OpenUserDictionaryFile(path, 0);
    // The call hands no file object back, so its own reference is dropped at once.
    created.Reset();
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::NewEntry(IDispatch** udEntry) {
  if (udEntry == nullptr) return E_POINTER;
  *udEntry = nullptr;
  // Detach passes the reference on to the caller. If the creation throws, *udEntry keeps the null
  // set above.
  return RunForResult([&] { *udEntry = CreateUDStandaloneEntry(nullptr).Detach(); });
}

HRESULT DictionaryBrowsingManager::ValidateEntry(IDispatch* udEntry,
                                                 IDispatch* udEntryErrorInterface) {
  return RunForResult([&]() -> HRESULT {
    // The conversion makes its own checks first, and a refusal there throws, so the group's
    // Validate is not reached. An object that is not an editable entry is validated as the empty
    // record.
    const UDEntryInOSS_EX record = RecordFromUDEntry(udEntry, udEntryErrorInterface);
    return GroupOf(record)->Validate(udEntryErrorInterface, udEntry);
  });
}

// The null arguments choose the operation: both entries given means replace, just the original
// means delete, just the new one means add. With neither, nothing is stored and the broadcast
// still goes out.
HRESULT DictionaryBrowsingManager::UpdateEntry(BSTR udName, IDispatch* origUDEntry,
                                               IDispatch* newUDEntry,
                                               IDispatch* udEntryErrorInterface) {
  return RunForResult([&] {
    const std::u16string name = BstrToString(udName);
    // Resolved first, so an unusable dictionary name fails before either entry is read.
    const ComPtr<IUDFile> file = GetUserDictionaryFile(name);
    ComPtr<IUDEntryGroup> original;
    // The original gets no error sink: a refusal of it comes back as the HRESULT alone, and the
    // caller's sink hears about the new entry. Both conversions finish before the file is touched,
    // so a refusal leaves the stored entries as they were.
    if (origUDEntry != nullptr) original = GroupOf(RecordFromUDEntry(origUDEntry, nullptr));
    ComPtr<IUDEntryGroup> replacement;
    if (newUDEntry != nullptr) {
      replacement = GroupOf(RecordFromUDEntry(newUDEntry, udEntryErrorInterface));
    }
    HRESULT stored = S_OK;
    if (original && replacement) {
      // One call: the new entry goes in before the old one leaves, so a refused new entry
      // leaves the original stored.
      stored = file->ReplaceEntry(original.Get(), replacement.Get(), nullptr);
    } else if (original) {
      stored = file->DeleteEntry(original.Get(), nullptr);
    } else if (replacement) {
      stored = file->AddEntry(replacement.Get(), nullptr);
    }
    if (FAILED(stored)) {
      // A clash can be blamed on the new entry, so it is reported against that one. Other failures
      // reach the caller just as the thrown code.
      if (stored == E_NONUNIQUEENTRY && replacement) {
        ReportUDEntryError(udEntryErrorInterface, newUDEntry, 0, kRecordCodeEntryExists, 0,
                           nullptr);
      }
      throw static_cast<int32_t>(stored);
    }
    // Comes after the failure check, so listeners are not told of a change that the file refused.
    BroadcastDictionaryChanged(name, origUDEntry, newUDEntry);
  });
}
