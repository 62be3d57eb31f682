/*
 * Copies a context's strings out through its string-array interface, asking for the count first
 * and then for each index in turn; a failure part way throws, so the caller gets no partial list.
 */
#include "server/translation/StringArrayContext.h"

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "server/typelib/ITranslationContext.h"

using namespace platform;

std::vector<std::u16string> ReadStringArrayContext(IDispatch* context) {
  std::vector<std::u16string> strings;
  ComPtr<IStringArrayTranslationContext> array;
  if (context == nullptr || FAILED(QueryInterfaceInto(context, IID_IStringArrayTranslationContext, array))) {
    return strings;
  }
  uint32_t count = 0;
  if (const HRESULT result = array->GetStringCount(&count); FAILED(result)) throw result;
  for (uint32_t index = 0; index < count; ++index) {
    // A new holder for each turn hands GetString an empty slot and frees the string even when the
    // throw below leaves the loop.
    ScopedBstr text;
    if (const HRESULT result = array->GetString(index, text.Receive()); FAILED(result)) throw result;
    strings.push_back(BstrToString(text.Get()));
  }
  return strings;
}
