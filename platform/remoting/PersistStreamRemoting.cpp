// IPersistStream across processes, written by hand: the stream stays in the caller's process and
// its bytes travel by value. Save makes the object write into a memory stream in its own process
// and brings the bytes back, which the proxy writes into the caller's stream; Load sends the
// rest of the caller's stream and moves the caller's position past what the object read.
//
//   slot 3 GetClassID  -> the class id
//   slot 4 IsDirty
//   slot 5 Load        u32 count, the bytes -> u64 bytes read by the object
//   slot 6 Save        i32 clear dirty -> u32 count, the bytes written by the object
//   slot 7 GetSizeMax  -> u64 size
#include "platform/ComPtr.h"
#include "platform/remoting/ProxyEntries.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/PersistStream.h"

#include <new>
#include <type_traits>
#include <vector>

namespace platform::remoting {

namespace {

// What one message may carry of a stream, leaving room for the frame's own fields.
constexpr uint64_t kMostStreamBytes = kMaximumFrameBytes - 4096;

HRESULT ReadRest(IStream* stream, std::vector<uint8_t>* bytes, uint64_t* position) {
  HRESULT result = stream->Seek(0, STREAM_SEEK_CUR, position);
  if (FAILED(result)) return result;
  STATSTG statistics;
  result = stream->Stat(&statistics, STATFLAG_NONAME);
  if (FAILED(result)) return result;
  const uint64_t rest = statistics.cbSize > *position ? statistics.cbSize - *position : 0;
  if (rest > kMostStreamBytes) return STG_E_MEDIUMFULL;
  bytes->resize(static_cast<std::size_t>(rest));
  uint32_t read = 0;
  result = rest == 0 ? S_OK : stream->Read(bytes->data(), static_cast<uint32_t>(rest), &read);
  if (FAILED(result)) return result;
  bytes->resize(read);
  return S_OK;
}

HRESULT WriteAllTo(IStream* stream, std::span<const uint8_t> bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    uint32_t written = 0;
    const HRESULT result = stream->Write(bytes.data() + at, static_cast<uint32_t>(bytes.size() - at),
                                         &written);
    if (FAILED(result)) return result;
    if (written == 0) return STG_E_WRITEFAULT;
    at += written;
  }
  return S_OK;
}

class PersistStreamProxy final : public IPersistStream {
public:
  explicit PersistStreamProxy(ProxyManager& manager) : manager_(manager) {}
  ~PersistStreamProxy() = default;

  HRESULT QueryInterface(const IID& iid, void** object) override {
    return manager_.QueryInterface(iid, object);
  }
  uint32_t AddRef() override { return manager_.AddRef(); }
  uint32_t Release() override { return manager_.Release(); }

  HRESULT GetClassID(CLSID* classId) override {
    if (classId == nullptr) return E_POINTER;
    WireWriter request(Header(3));
    return Call(request, [&](WireReader& outs) { return outs.Guid(classId); });
  }

  HRESULT IsDirty() override {
    WireWriter request(Header(4));
    return Call(request, nullptr);
  }

  HRESULT Load(IStream* stream) override {
    if (stream == nullptr) return STG_E_INVALIDPOINTER;
    std::vector<uint8_t> bytes;
    uint64_t position = 0;
    const HRESULT read = ReadRest(stream, &bytes, &position);
    if (FAILED(read)) return read;
    WireWriter request(Header(5));
    request.U32(static_cast<uint32_t>(bytes.size()));
    request.Bytes(bytes.data(), bytes.size());
    uint64_t consumed = 0;
    const HRESULT loaded = Call(request, [&](WireReader& outs) { return outs.U64(&consumed); });
    // The caller's stream goes on where the object stopped reading, as it would have in place.
    const uint64_t end = position + (consumed < bytes.size() ? consumed : bytes.size());
    stream->Seek(static_cast<int64_t>(end), STREAM_SEEK_SET, nullptr);
    return loaded;
  }

  HRESULT Save(IStream* stream, int32_t clearDirty) override {
    if (stream == nullptr) return STG_E_INVALIDPOINTER;
    WireWriter request(Header(6));
    request.I32(clearDirty);
    std::vector<uint8_t> bytes;
    const HRESULT saved = Call(request, [&](WireReader& outs) {
      uint32_t count = 0;
      std::span<const uint8_t> view;
      if (!outs.U32(&count) || !outs.Bytes(count, &view)) return false;
      bytes.assign(view.begin(), view.end());
      return true;
    });
    if (FAILED(saved)) return saved;
    return WriteAllTo(stream, bytes);
  }

  HRESULT GetSizeMax(uint64_t* size) override {
    if (size == nullptr) return E_POINTER;
    WireWriter request(Header(7));
    return Call(request, [&](WireReader& outs) { return outs.U64(size); });
  }

private:
  FrameHeader Header(uint32_t slot) const {
    FrameHeader header;
    header.kind = FrameKind::Call;
    header.objectId = manager_.ObjectId();
    header.interfaceId = IID_IPersistStream;
    header.member = slot;
    return header;
  }

  // Sends the call; readOuts reads what follows the result when the object answered with it.
  template <typename ReadOuts>
  HRESULT Call(WireWriter& request, ReadOuts readOuts) {
    Connection& connection = manager_.GetConnection();
    std::vector<uint8_t> reply;
    ProxyReply answer;
    const HRESULT sent = SendProxyCall(connection, request, &reply, &answer);
    if (FAILED(sent)) return sent;
    if constexpr (!std::is_same_v<ReadOuts, std::nullptr_t>) {
      if (answer.outsFollow && !readOuts(answer.outs)) answer.outs.Fail();
    }
    if (!FinishProxyReply(connection, answer)) return RPC_E_INVALID_DATA;
    return answer.result;
  }

  ProxyManager& manager_;
};

IUnknown* MakeProxy(ProxyManager& manager) {
  return static_cast<IPersistStream*>(new (std::nothrow) PersistStreamProxy(manager));
}

void DestroyProxy(IUnknown* proxy) {
  delete static_cast<PersistStreamProxy*>(static_cast<IPersistStream*>(proxy));
}

HRESULT Stub(Connection&, IUnknown* target, uint32_t member, WireReader& in, WireWriter& out,
             InterfaceWire&, bool* damaged) {
  auto* persist = static_cast<IPersistStream*>(target);
  switch (member) {
    case 3: {
      CLSID classId;
      const HRESULT result = persist->GetClassID(&classId);
      if (SUCCEEDED(result)) out.Guid(classId);
      return result;
    }
    case 4:
      return persist->IsDirty();
    case 5: {
      uint32_t count = 0;
      std::span<const uint8_t> bytes;
      if (!in.U32(&count) || !in.Bytes(count, &bytes)) {
        *damaged = true;
        return E_INVALIDARG;
      }
      ComPtr<IStream> stream;
      HRESULT result = CreateMemoryStream(stream.Receive());
      if (SUCCEEDED(result) && count > 0) {
        uint32_t written = 0;
        result = stream->Write(bytes.data(), count, &written);
        if (SUCCEEDED(result)) result = stream->Seek(0, STREAM_SEEK_SET, nullptr);
      }
      if (FAILED(result)) return result;
      result = persist->Load(stream.Get());
      uint64_t consumed = 0;
      stream->Seek(0, STREAM_SEEK_CUR, &consumed);
      out.U64(consumed);
      return result;
    }
    case 6: {
      int32_t clearDirty = 0;
      if (!in.I32(&clearDirty)) {
        *damaged = true;
        return E_INVALIDARG;
      }
      ComPtr<IStream> stream;
      HRESULT result = CreateMemoryStream(stream.Receive());
      if (FAILED(result)) return result;
      result = persist->Save(stream.Get(), clearDirty);
      if (FAILED(result)) return result;
      STATSTG statistics;
      uint64_t end = 0;
      if (FAILED(stream->Stat(&statistics, STATFLAG_NONAME))) return E_FAIL;
      end = statistics.cbSize;
      if (end > kMostStreamBytes) return STG_E_MEDIUMFULL;
      std::vector<uint8_t> bytes(static_cast<std::size_t>(end));
      uint32_t read = 0;
      stream->Seek(0, STREAM_SEEK_SET, nullptr);
      if (end > 0 && FAILED(stream->Read(bytes.data(), static_cast<uint32_t>(end), &read))) {
        return E_FAIL;
      }
      out.U32(read);
      out.Bytes(bytes.data(), read);
      return result;
    }
    case 7: {
      uint64_t size = 0;
      const HRESULT result = persist->GetSizeMax(&size);
      if (SUCCEEDED(result)) out.U64(size);
      return result;
    }
    default:
      *damaged = true;
      return E_INVALIDARG;
  }
}

}  // namespace

RemoteInterface PersistStreamRemoteInterface() {
  RemoteInterface description;
  description.iid = IID_IPersistStream;
  description.name = "IPersistStream";
  description.makeProxy = &MakeProxy;
  description.destroyProxy = &DestroyProxy;
  description.stub = &Stub;
  return description;
}

}  // namespace platform::remoting
