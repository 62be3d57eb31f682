// Fuzz target: any bytes read as a frame between processes (its length field, header and body).
// The body is read as the values calls carry, each preceded by a byte that names its kind
// (0 string, 1 VARIANT, 2 array, 3 error record, 4 interface reference); a value that reads is
// written back to exactly the bytes it was read from. Reading stops at the first value that does
// not read, which must leave nothing allocated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/ComObject.h"
#include "platform/remoting/ValueWire.h"

using namespace platform;
using namespace platform::remoting;

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "ipc_frame_fuzzer: %s\n", what);
  std::abort();
}

// What a reference named: kept so that it is written back the same way.
constexpr IID IID_IReference = MakeGuid("2F4B8C10-7E3D-4A95-B6C1-0D9E8F7A6B52");
struct IReference : IUnknown {
  uint8_t kind = 0;
  uint64_t objectId = 0;
  IID iid;

protected:
  ~IReference() = default;
};

class Reference final : public ComObject<Reference, IReference> {
public:
  static std::span<const InterfaceMapEntry<Reference>> InterfaceMap() {
    static constexpr InterfaceMapEntry<Reference> map[] = {
        MapInterface<Reference, IReference>(IID_IReference),
    };
    return map;
  }
};

// Reads references as a connection does (kind, object id, interface id) without any objects
// behind them.
class FakeInterfaces final : public InterfaceWire {
public:
  HRESULT WriteInterface(WireWriter& out, IUnknown* object, const IID&) override {
    if (object == nullptr) {
      out.U8(0);
      return S_OK;
    }
    ComPtr<IReference> reference;
    if (FAILED(QueryInterfaceInto(object, IID_IReference, reference))) return E_NOINTERFACE;
    out.U8(reference->kind);
    out.U64(reference->objectId);
    out.Guid(reference->iid);
    return S_OK;
  }
  bool ReadInterface(WireReader& in, const IID&, IUnknown** object) override {
    *object = nullptr;
    uint8_t kind = 0;
    if (!in.U8(&kind)) return false;
    if (kind == 0) return true;
    ComPtr<Reference> made = MakeComObject<Reference>();
    if (kind > 2 || !in.U64(&made->objectId) || !in.Guid(&made->iid)) return in.Fail();
    made->kind = kind;
    *object = static_cast<IReference*>(made.Detach());
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t length = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                          (static_cast<uint32_t>(data[2]) << 16) |
                          (static_cast<uint32_t>(data[3]) << 24);
  if (!AcceptableFrameLength(length) || length > size - 4) return 0;
  const std::span<const uint8_t> frame(data + 4, length);
  FrameHeader header;
  std::span<const uint8_t> body;
  if (!ReadFrameHeader(frame, &header, &body)) return 0;
  Check(body.size() == length - kFrameHeaderBytes, "the body is not the rest of the frame");

  FakeInterfaces interfaces;
  WireReader in(body);
  while (in.Remaining() > 0) {
    const std::size_t start = body.size() - in.Remaining();
    uint8_t kind = 0;
    in.U8(&kind);
    WireWriter again;
    bool read = false;
    switch (kind % 5) {
      case 0: {
        BSTR text = nullptr;
        read = ReadBstr(in, &text);
        if (read) WriteBstr(again, text);
        SysFreeString(text);
        break;
      }
      case 1: {
        VARIANT value;
        read = ReadVariant(in, &value, interfaces);
        if (read) Check(SUCCEEDED(WriteVariant(again, value, interfaces)), "a VARIANT does not write");
        VariantClear(&value);
        break;
      }
      case 2: {
        SAFEARRAY* array = nullptr;
        read = ReadSafeArray(in, &array, interfaces);
        if (read) Check(SUCCEEDED(WriteSafeArray(again, array, interfaces)), "an array does not write");
        SafeArrayDestroy(array);
        break;
      }
      case 3: {
        ErrorRecord record;
        bool present = false;
        read = ReadErrorRecord(in, &record, &present);
        if (read) WriteErrorRecord(again, present ? &record : nullptr);
        break;
      }
      default: {
        IUnknown* object = nullptr;
        read = interfaces.ReadInterface(in, IID_IUnknown, &object);
        if (read) Check(SUCCEEDED(interfaces.WriteInterface(again, object, IID_IUnknown)), "a reference does not write");
        if (object != nullptr) object->Release();
        break;
      }
    }
    if (!read) break;
    const std::size_t end = body.size() - in.Remaining();
    const std::span<const uint8_t> consumed = body.subspan(start + 1, end - start - 1);
    Check(again.Data().size() == consumed.size() &&
              std::equal(consumed.begin(), consumed.end(), again.Data().begin()),
          "a value is written back differently");
  }
  return 0;
}
