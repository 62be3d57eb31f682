/*
 * Decides from a file name's extension whether a client's file is SGML and, if so, wraps the
 * client's source in a document object. Creating that object reads no text: the first GetDocType
 * call does, and the identifier is kept for later calls. Failures inside both steps come back as
 * HRESULTs through RunForResult.
 */
#include "server/translation/requests/FileAnalysisRequests.h"

#include <utility>

#include "markup/sgml/SGMLDocTypeReader.h"
#include "platform/HResult.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/jobs/ProducerFromITranslationSource.h"

using namespace platform;

// Both identifiers lead to the same interface, since IQuenbrookSGMLDocument also serves as the
// object's IDispatch.
std::span<const InterfaceMapEntry<QuenbrookSGMLDocument>> QuenbrookSGMLDocument::InterfaceMap() {
  using Self = QuenbrookSGMLDocument;
  static constexpr InterfaceMapEntry<Self> map[] = {
      MapInterface<Self, IQuenbrookSGMLDocument>(IID_IQuenbrookSGMLDocument),
      MapInterface<Self, IQuenbrookSGMLDocument>(IID_IDispatch),
  };
  return map;
}

// The source receives the address of allocator_, so allocator_ must stay declared before source_:
// it is then constructed first and destroyed last.
QuenbrookSGMLDocument::QuenbrookSGMLDocument(IUnknown* translationSrc)
    : source_(std::make_unique<ProducerFromITranslationSource>(translationSrc, &allocator_,
                                                               /*sentenceMode=*/false)) {}

// Defined here because unique_ptr needs the complete producer type to delete it, and the header
// only declares that type.
QuenbrookSGMLDocument::~QuenbrookSGMLDocument() = default;

HRESULT QuenbrookSGMLDocument::GetDocType(BSTR* publicDocTypeID) {
  if (publicDocTypeID == nullptr) return E_INVALIDARG;
  *publicDocTypeID = nullptr;
  if (!docTypeRead_) {
    // Whatever happens, the source is read only this once.
    docTypeRead_ = true;
    // When the reading fails, docType_ stays empty, so the next call skips this block and returns
    // an empty string with S_OK.
    const HRESULT read = RunForResult([&] {
      docType_ = ReadSGMLDocTypeID(source_.get(), &allocator_);
    });
    if (FAILED(read)) return read;
  }
  *publicDocTypeID = SysAllocString(docType_.c_str());
  // An empty identifier still allocates a non-null string, so null here can only mean that memory
  // ran out.
  return *publicDocTypeID == nullptr ? E_OUTOFMEMORY : S_OK;
}

// Directories are cut off first so that their dots do not count: "C:\a.b\doc.sgm" gives ".sgm",
// while "a.b\doc" gives an empty view. The result points into path and is valid only as long as
// that text is.
std::u16string_view FileNameExtension(std::u16string_view path) {
  const size_t nameStart = path.find_last_of(u"/\\:");
  const std::u16string_view name =
      nameStart == std::u16string_view::npos ? path : path.substr(nameStart + 1);
  const size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot);
}

namespace FileAnalysisRequests {
namespace {

// Only the extension is folded to lower case, so the wanted strings must be written in lower case.
bool IsSGMLExtension(std::u16string_view extension) {
  auto equalIgnoringCase = [&](std::u16string_view wanted) {
    if (extension.size() != wanted.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i) {
      char16_t c = extension[i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      if (c != wanted[i]) return false;
    }
    return true;
  };
  return equalIgnoringCase(u".sgm") || equalIgnoringCase(u".sgml");
}

}  // namespace

HRESULT AnalyzeFile(EngineRequestContext&, BSTR fileName, IDispatch* translationSrc,
                    IDispatch** docTypeObject) {
  if (docTypeObject == nullptr) return E_INVALIDARG;
  *docTypeObject = nullptr;
  // The name ends at its first NUL, as the path splitting reads it.
  const std::u16string_view name =
      fileName == nullptr ? std::u16string_view() : std::u16string_view(fileName);
  if (!IsSGMLExtension(FileNameExtension(name))) return S_OK;
  ComPtr<IDispatch> document;
  const HRESULT result = RunForResult([&] {
    const ComPtr<QuenbrookSGMLDocument> made = MakeComObject<QuenbrookSGMLDocument>(translationSrc);
    document = ComPtr<IDispatch>(static_cast<IQuenbrookSGMLDocument*>(made.Get()));
  });
  // Hands the reference to the caller, who must release it; on failure the result stays null.
  if (SUCCEEDED(result)) *docTypeObject = document.Detach();
  return result;
}

}  // namespace FileAnalysisRequests
