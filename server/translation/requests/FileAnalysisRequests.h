// What kind of document a client's file is: the request of the engine's file-analyzer
// interface, and the SGML document object it gives back. The engine object forwards the method
// here.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/pipeline/TokenIdAllocator.h"
#include "platform/Bstr.h"
#include "platform/ComObject.h"
#include "platform/ComPtr.h"
#include "server/My_IDispatchImpl.h"
#include "server/translation/EngineRequestContext.h"
#include "server/typelib/IQuenbrookFileAnalyzer.h"

class ProducerFromITranslationSource;

// An analysed SGML file. Reads the client's source at most once, on the first GetDocType, up to
// the document's DOCTYPE declaration. Meant for one client thread; it does not keep the server
// running.
class QuenbrookSGMLDocument final
    : public platform::ComObject<QuenbrookSGMLDocument, My_IDispatchImpl<IQuenbrookSGMLDocument>> {
 public:
  static std::span<const platform::InterfaceMapEntry<QuenbrookSGMLDocument>> InterfaceMap();

  // Nothing is read yet; a null source makes the first GetDocType fail with E_NOINTERFACE.
  explicit QuenbrookSGMLDocument(platform::IUnknown* translationSrc);

  // The public document type identifier (empty when the document names none) as a new string.
  // A failure of the first reading is returned once; the source is not read again.
  // E_INVALIDARG for a null result.
  platform::HRESULT GetDocType(platform::BSTR* publicDocTypeID) override;

 private:
  ~QuenbrookSGMLDocument() override;

  TokenIdAllocator allocator_;
  std::unique_ptr<ProducerFromITranslationSource> source_;
  std::u16string docType_;
  bool docTypeRead_ = false;
};

// The extension of the last name of a path, from its last dot ("" when it has none). Both "/"
// and "\\" end a directory name, and a drive ("C:") is no part of the name.
std::u16string_view FileNameExtension(std::u16string_view path);

namespace FileAnalysisRequests {

// IQuenbrookFileAnalyzer::AnalyzeFile: a new QuenbrookSGMLDocument over translationSrc when
// the file name ends in ".sgm" or ".sgml" (any case); no object (null) for any other name, a
// null one among them. S_OK; E_INVALIDARG for a null result.
platform::HRESULT AnalyzeFile(EngineRequestContext& engine, platform::BSTR fileName,
                              platform::IDispatch* translationSrc,
                              platform::IDispatch** docTypeObject);

}  // namespace FileAnalysisRequests
