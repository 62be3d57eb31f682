// Helpers for the tests of the user-dictionary file object: entry groups from records, files
// opened through the table of open files, and the texts of an iterator's entries.
#pragma once

#include <string>
#include <vector>

#include "userdict/RecordFixtures.h"
#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "userdict/COM_UDEntryGroup_EJ.h"
#include "userdict/com/IUDFile.h"
#include "userdict/com/UDFileEJROT.h"

namespace udfile_fixtures {

inline platform::ComPtr<IUDEntryGroup> Group(const UDEntryInOSS_EX& record) {
  return platform::ComPtr<IUDEntryGroup>(platform::MakeComObject<COM_UDEntryGroup_EJ>(record).Get());
}

inline platform::ComPtr<IUDFile> Open(const std::string& path, int32_t mode) {
  return OpenUserDictionaryFile(platform::Utf8ToUtf16(path), mode);
}

// The HRESULT an opening throws, S_OK when it succeeds.
inline platform::HRESULT OpenResult(const std::string& path, int32_t mode) {
  try {
    Open(path, mode);
    return platform::S_OK;
  } catch (int32_t result) {
    return result;
  }
}

inline platform::ComPtr<IUDFileTranslation> Translation(IUDFile* file) {
  platform::ComPtr<IUDFileTranslation> translation;
  platform::QueryInterfaceInto(file, IID_IUDFileTranslation, translation);
  return translation;
}

inline std::u16string Text(IUDEntryGroup* group, int32_t form) {
  platform::ScopedBstr text;
  group->get_SourceInflection(form, text.Receive());
  return platform::BstrToString(text.Get());
}

// "form0/translation" of every entry from the iterator's position to its end.
inline std::vector<std::u16string> Walk(IUDEntryIterator* it) {
  std::vector<std::u16string> seen;
  int32_t atEnd = 0;
  while (platform::SUCCEEDED(it->AtEnd(&atEnd)) && atEnd == 0) {
    platform::ComPtr<IUDEntryGroup> group;
    if (platform::FAILED(it->Current(group.Receive()))) break;
    platform::ScopedBstr translation;
    group->get_TextA(translation.Receive());
    seen.push_back(Text(group.Get(), 0) + u"/" + platform::BstrToString(translation.Get()));
    if (platform::FAILED(it->Next())) break;
  }
  return seen;
}

inline void Add(IUDFile* file, const UDEntryInOSS_EX& record) {
  const platform::HRESULT result = file->AddEntry(Group(record).Get(), nullptr);
  if (platform::FAILED(result)) throw result;
}

}  // namespace udfile_fixtures
