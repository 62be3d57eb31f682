// Telling what kind of file is to be translated, and the SGML document object it may give back.
#pragma once

#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"

inline constexpr platform::IID IID_IQuenbrookFileAnalyzer =
    platform::MakeGuid("D415E74A-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IQuenbrookSGMLDocument =
    platform::MakeGuid("D415E74B-7AFF-474B-B1AE-6E385B40B1F3");

struct IQuenbrookFileAnalyzer : platform::IDispatch {
  // The object given back may know something about the file (or be null).
  virtual platform::HRESULT AnalyzeFile(platform::BSTR fileName,
                                        platform::IDispatch* translationSrc,
                                        platform::IDispatch** docTypeObject) = 0;

 protected:
  ~IQuenbrookFileAnalyzer() = default;
};

// Answered by what AnalyzeFile gives back for an SGML file.
struct IQuenbrookSGMLDocument : platform::IDispatch {
  virtual platform::HRESULT GetDocType(platform::BSTR* publicDocTypeID) = 0;

 protected:
  ~IQuenbrookSGMLDocument() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IQuenbrookFileAnalyzer>) {
  return IID_IQuenbrookFileAnalyzer;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IQuenbrookSGMLDocument>) {
  return IID_IQuenbrookSGMLDocument;
}

const platform::DispatchTable& DispatchTableOf(std::type_identity<IQuenbrookFileAnalyzer>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IQuenbrookSGMLDocument>);
