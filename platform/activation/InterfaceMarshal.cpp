// A hand-over stream is a stream object that holds one interface reference; it carries no bytes.
#include "platform/activation/InterfaceMarshal.h"

#include "platform/ComObject.h"

#include <array>
#include <mutex>
#include <new>

namespace platform {

namespace {

// Answered only by hand-over streams, so that no other stream is mistaken for one.
constexpr IID IID_IInterfaceHandOver = MakeGuid("6E1F3A52-9C0B-4D7E-8A21-5B4C3D2E1F07");

// Private interface by which the taking side reaches the held reference.
// CoGetInterfaceAndReleaseStream may be given some other IStream implementation, so it queries for
// this interface instead of casting, and reports a failed query as E_INVALIDARG.
struct IInterfaceHandOver : IUnknown {
  virtual HRESULT TakeInterface(const IID& iid, void** object) = 0;

protected:
  ~IInterfaceHandOver() = default;
};

class HandOverStream final : public ComObject<HandOverStream, IStream, IInterfaceHandOver> {
public:
  explicit HandOverStream(ComPtr<IUnknown> held) : held_(std::move(held)) {}

  static std::span<const InterfaceMapEntry<HandOverStream>> InterfaceMap() {
    static const std::array<InterfaceMapEntry<HandOverStream>, 3> map = {
        MapInterface<HandOverStream, IStream>(IID_IStream),
        MapInterface<HandOverStream, IStream>(IID_ISequentialStream),
        MapInterface<HandOverStream, IInterfaceHandOver>(IID_IInterfaceHandOver),
    };
    return map;
  }

  // Empties held_ under the lock, so when two threads take from the same stream, one gets the
  // reference and the other finds null. The object's QueryInterface runs after the lock is
  // released, which keeps foreign code out of the locked section. A failed query still uses up the
  // reference: asking for an unsupported iid and then for a supported one gives
  // CO_E_OBJNOTCONNECTED the second time.
  HRESULT TakeInterface(const IID& iid, void** object) override {
    ComPtr<IUnknown> taken;
    {
      std::lock_guard<std::mutex> hold(lock_);
      taken = std::move(held_);
    }
    if (!taken) return CO_E_OBJNOTCONNECTED;
    return taken->QueryInterface(iid, object);
  }

  // The hand-over's data is the reference itself; there are no bytes to read, write or seek.
  HRESULT Read(void*, uint32_t, uint32_t* read) override {
    if (read != nullptr) *read = 0;
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT Write(const void*, uint32_t, uint32_t* written) override {
    if (written != nullptr) *written = 0;
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT Seek(int64_t, uint32_t, uint64_t*) override { return STG_E_INVALIDFUNCTION; }
  HRESULT SetSize(uint64_t) override { return STG_E_INVALIDFUNCTION; }
  HRESULT CopyTo(IStream*, uint64_t, uint64_t*, uint64_t*) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT Commit(uint32_t) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(uint64_t, uint64_t, uint32_t) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(uint64_t, uint64_t, uint32_t) override { return STG_E_INVALIDFUNCTION; }
  // Only the type is filled in. The rest stays zeroed, so the size reads 0 and there is no name
  // for the caller to free, whichever flag was passed.
  HRESULT Stat(STATSTG* statistics, uint32_t) override {
    if (statistics == nullptr) return STG_E_INVALIDPOINTER;
    *statistics = STATSTG{};
    statistics->type = STGTY_STREAM;
    return S_OK;
  }
  HRESULT Clone(IStream** copy) override {
    if (copy != nullptr) *copy = nullptr;
    return E_NOTIMPL;
  }

private:
  std::mutex lock_;
  ComPtr<IUnknown> held_;
};

}  // namespace

HRESULT CoMarshalInterThreadInterfaceInStream(const IID& iid, IUnknown* object, IStream** stream) {
  if (stream == nullptr) return E_INVALIDARG;
  *stream = nullptr;
  if (object == nullptr) return E_INVALIDARG;
  if (CurrentComApartment() == ComApartment::None) return CO_E_NOTINITIALIZED;
  void* raw = nullptr;
  // Querying here makes a missing interface fail on the sending thread. The reference obtained is
  // adopted without another AddRef and then moved into the stream, so if the allocation below
  // throws, its smart pointer gives it back.
  if (const HRESULT asked = object->QueryInterface(iid, &raw); FAILED(asked)) return asked;
  // The interface asked for is what the other thread receives, so the reference kept is of it.
  ComPtr<IUnknown> held = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(raw));
  try {
    *stream = MakeComObject<HandOverStream>(std::move(held)).Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CoGetInterfaceAndReleaseStream(IStream* stream, const IID& iid, void** object) {
  if (object != nullptr) *object = nullptr;
  if (stream == nullptr) return E_INVALIDARG;
  // Adopted before the remaining checks so that every later return gives up the caller's
  // reference, including those for a null result or a thread outside an apartment.
  const ComPtr<IStream> released = ComPtr<IStream>::Adopt(stream);
  if (object == nullptr) return E_INVALIDARG;
  if (CurrentComApartment() == ComApartment::None) return CO_E_NOTINITIALIZED;
  ComPtr<IInterfaceHandOver> handOver;
  if (FAILED(QueryInterfaceInto(stream, IID_IInterfaceHandOver, handOver))) return E_INVALIDARG;
  // A failure of the object's own QueryInterface comes back unchanged, and by then both the
  // reference and the stream are used up, so the caller cannot retry with another iid.
  return handOver->TakeInterface(iid, object);
}

}  // namespace platform
