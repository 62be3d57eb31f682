// Memory streams are buffer streams with no name and nothing to commit to.
#include "platform/storage/MemoryStream.h"

#include "platform/storage/BufferStream.h"

#include <new>

namespace platform {

HRESULT CreateMemoryStream(IStream** stream) {
  if (stream == nullptr) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  try {
    ComPtr<BufferStream> created = MakeComObject<BufferStream>(
        std::make_shared<StreamBytes>(), STGM_READWRITE, std::u16string(), BufferStream::Hooks{},
        /*dirty=*/false);
    *stream = created.Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace platform
