// The counted references to a user-dictionary file object.
#include "userdict/model/UDFileInterfaces.h"

using namespace platform;

// Asks the opener once for its two file interfaces, and turns a missing one into a thrown
// E_NOINTERFACE only when somebody needs it.
UDFileInterfaces::UDFileInterfaces(IUnknown* opener) : given(opener) {
  if (opener != nullptr) {
    QueryInterfaceInto(opener, IID_IUDFile, file);
    QueryInterfaceInto(opener, IID_IUDFileTranslation, translation);
  }
}

IUDFile& UDFileInterfaces::FileOrThrow() const {
  if (!file) throw E_NOINTERFACE;
  return *file.Get();
}

IUDFileTranslation& UDFileInterfaces::TranslationOrThrow() const {
  if (!translation) throw E_NOINTERFACE;
  return *translation.Get();
}

HRESULT ThrowIfFailed(HRESULT result) {
  if (FAILED(result)) throw result;
  // Success codes such as S_FALSE pass through to the caller.
  return result;
}
