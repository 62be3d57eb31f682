// The three counted references to one user-dictionary file object that every part of a user
// dictionary copies.
#pragma once

#include "platform/ComPtr.h"
#include "userdict/com/IUDFile.h"

struct UDFileInterfaces {
  // The opener's interface as given, and that object asked for IUDFile and IUDFileTranslation
  // (each null when the object does not answer it).
  explicit UDFileInterfaces(platform::IUnknown* given);

  platform::ComPtr<platform::IUnknown> given;
  platform::ComPtr<IUDFile> file;
  platform::ComPtr<IUDFileTranslation> translation;

  // The file, or E_NOINTERFACE thrown as an int32_t.
  IUDFile& FileOrThrow() const;
  IUDFileTranslation& TranslationOrThrow() const;
};

// Throws a failed HRESULT as an int32_t; answers a successful one.
platform::HRESULT ThrowIfFailed(platform::HRESULT result);
