// Named streams in a map; each stream object tells the storage when it closes, so that an open
// stream is never replaced or opened a second time under its holder.
#include "platform/storage/MemoryStorage.h"

#include "platform/storage/BufferStream.h"

#include <array>
#include <map>
#include <new>

namespace platform {

namespace {

// Keeps named byte buffers in a map and lends each to at most one BufferStream at a time. Creating
// and opening share one path, which checks the arguments, finds or adds the element, builds the
// stream and marks the element open. When the stream is destroyed its closed hook clears that
// mark, and the bytes stay in the map for the next opening. The map, the open marks and the class
// id are guarded by one lock in a state object that the storage shares with the hooks of its
// streams.
constexpr std::size_t kMaximumNameLength = 31;

// While open is true a stream object works on content, and the element may not be replaced,
// renamed or erased. The bytes have their own lock inside StreamBytes; the storage's lock guards
// just this record.
struct Element {
  std::shared_ptr<StreamBytes> content;
  bool open = false;
};

// Shared with the open streams, which may outlive the storage object.
struct StorageState {
  std::mutex lock;
  std::map<std::u16string, Element> elements;
  CLSID classId;
};

// Copies the name up to its terminating zero and leaves the copy in checked for use as the map
// key. The length counts UTF-16 units, so a character outside the basic plane takes two of the 31.
HRESULT CheckName(const char16_t* name, std::u16string& checked) {
  if (name == nullptr) return STG_E_INVALIDPOINTER;
  checked = name;
  if (checked.empty() || checked.size() > kMaximumNameLength) return STG_E_INVALIDNAME;
  return S_OK;
}

// Exclusive sharing must be asked for explicitly: 0x12 (read and write, exclusive) passes, while a
// plain 0x2 is refused. STGM_CREATE is accepted only when creating, so 0x1012 passes for
// CreateStream and fails for OpenStream.
HRESULT CheckStreamMode(uint32_t mode, bool creating) {
  const uint32_t allowed = STGM_ACCESS_MASK | STGM_SHARE_MASK | (creating ? STGM_CREATE : 0);
  if ((mode & ~allowed) != 0) return STG_E_INVALIDFLAG;
  if ((mode & STGM_ACCESS_MASK) == STGM_ACCESS_MASK) return STG_E_INVALIDFLAG;
  if ((mode & STGM_SHARE_MASK) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
  return S_OK;
}

class MemoryStorage final : public ComObject<MemoryStorage, IStorage> {
public:
  MemoryStorage() : state_(std::make_shared<StorageState>()) {}

  static std::span<const InterfaceMapEntry<MemoryStorage>> InterfaceMap() {
    static const std::array<InterfaceMapEntry<MemoryStorage>, 1> map = {
        MapInterface<MemoryStorage, IStorage>(IID_IStorage)};
    return map;
  }

  HRESULT CreateStream(const char16_t* name, uint32_t mode, uint32_t reserved1,
                       uint32_t reserved2, IStream** stream) override {
    return OpenElement(name, mode, reserved1 != 0 || reserved2 != 0, /*creating=*/true, stream);
  }

  HRESULT OpenStream(const char16_t* name, void* reserved1, uint32_t mode, uint32_t reserved2,
                     IStream** stream) override {
    return OpenElement(name, mode, reserved1 != nullptr || reserved2 != 0, /*creating=*/false,
                       stream);
  }

  HRESULT CreateStorage(const char16_t*, uint32_t, uint32_t, uint32_t,
                        IStorage** storage) override {
    // The result is cleared even though the call is refused, so the caller is not left with a
    // stale pointer.
    if (storage != nullptr) *storage = nullptr;
    return E_NOTIMPL;
  }
  HRESULT OpenStorage(const char16_t*, IStorage*, uint32_t, SNB, uint32_t,
                      IStorage** storage) override {
    if (storage != nullptr) *storage = nullptr;
    return E_NOTIMPL;
  }
  HRESULT CopyTo(uint32_t, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
  HRESULT MoveElementTo(const char16_t*, IStorage*, const char16_t*, uint32_t) override {
    return E_NOTIMPL;
  }
  // Direct mode: every write is already in place.
  HRESULT Commit(uint32_t) override { return S_OK; }
  // Writes go straight into the shared bytes, so there is no earlier state to return to.
  HRESULT Revert() override { return S_OK; }
  HRESULT EnumElements(uint32_t, void*, uint32_t, IEnumSTATSTG** elements) override {
    if (elements != nullptr) *elements = nullptr;
    return E_NOTIMPL;
  }

  HRESULT DestroyElement(const char16_t* name) override {
    std::u16string key;
    if (const HRESULT checked = CheckName(name, key); FAILED(checked)) return checked;
    std::lock_guard<std::mutex> hold(state_->lock);
    const auto found = state_->elements.find(key);
    if (found == state_->elements.end()) return STG_E_FILENOTFOUND;
    // The closed hook looks its element up by name, so an open element has to stay in the map.
    if (found->second.open) return STG_E_ACCESSDENIED;
    state_->elements.erase(found);
    return S_OK;
  }

  HRESULT RenameElement(const char16_t* oldName, const char16_t* newName) override {
    std::u16string from;
    std::u16string to;
    if (const HRESULT checked = CheckName(oldName, from); FAILED(checked)) return checked;
    if (const HRESULT checked = CheckName(newName, to); FAILED(checked)) return checked;
    std::lock_guard<std::mutex> hold(state_->lock);
    const auto found = state_->elements.find(from);
    if (found == state_->elements.end()) return STG_E_FILENOTFOUND;
    // Tested before the open mark, and also true when both names are equal: renaming an existing
    // stream to its own name gives STG_E_FILEALREADYEXISTS.
    if (state_->elements.contains(to)) return STG_E_FILEALREADYEXISTS;
    if (found->second.open) return STG_E_ACCESSDENIED;
    try {
      auto node = state_->elements.extract(found);
      node.key() = to;
      state_->elements.insert(std::move(node));
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  HRESULT SetElementTimes(const char16_t*, const FILETIME*, const FILETIME*,
                          const FILETIME*) override {
    return E_NOTIMPL;
  }

  // The class id is merely stored, for Stat to report.
  HRESULT SetClass(const CLSID& classId) override {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->classId = classId;
    return S_OK;
  }

  HRESULT SetStateBits(uint32_t, uint32_t) override { return E_NOTIMPL; }

  // The name stays null whatever the flag says, because this storage has none. Size and times stay
  // zero.
  HRESULT Stat(STATSTG* statistics, uint32_t /*statFlag*/) override {
    if (statistics == nullptr) return STG_E_INVALIDPOINTER;
    *statistics = STATSTG{};
    statistics->type = STGTY_STORAGE;
    statistics->grfMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    std::lock_guard<std::mutex> hold(state_->lock);
    statistics->clsid = state_->classId;
    return S_OK;
  }

private:
  // Clears the result first, then checks name, reserved arguments and mode before taking the lock,
  // so a refused argument never changes the map.
  HRESULT OpenElement(const char16_t* name, uint32_t mode, bool reservedUsed, bool creating,
                      IStream** stream) {
    if (stream == nullptr) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    std::u16string key;
    if (const HRESULT checked = CheckName(name, key); FAILED(checked)) return checked;
    if (reservedUsed) return STG_E_INVALIDPARAMETER;
    if (const HRESULT checked = CheckStreamMode(mode, creating); FAILED(checked)) return checked;
    try {
      // Held from the lookup until the element is marked open; otherwise two threads could both
      // find it closed and open it twice.
      std::lock_guard<std::mutex> hold(state_->lock);
      auto found = state_->elements.find(key);
      if (creating) {
        if (found != state_->elements.end()) {
          // An existing name without STGM_CREATE gives STG_E_FILEALREADYEXISTS whether or not the
          // stream is open; the open mark matters only for a replacement.
          if ((mode & STGM_CREATE) == 0) return STG_E_FILEALREADYEXISTS;
          if (found->second.open) return STG_E_ACCESSDENIED;
          // A fresh content, so nothing of the replaced stream survives.
          found->second.content = std::make_shared<StreamBytes>();
        } else {
          found = state_->elements.emplace(key, Element{std::make_shared<StreamBytes>()}).first;
        }
      } else {
        if (found == state_->elements.end()) return STG_E_FILENOTFOUND;
        if (found->second.open) return STG_E_ACCESSDENIED;
      }
      BufferStream::Hooks hooks;
      // The hook owns a reference to the state, so a stream may close after the storage object is
      // gone. It takes the state's lock itself, and std::mutex is not recursive, so the last
      // reference to a stream must not be dropped while that lock is held.
      hooks.closed = [state = state_, key, content = found->second.content] {
        std::lock_guard<std::mutex> closing(state->lock);
        const auto element = state->elements.find(key);
        // An open element cannot be renamed, destroyed or replaced, so it is still under its
        // name; the content check only makes sure of that.
        if (element != state->elements.end() && element->second.content == content) {
          element->second.open = false;
        }
      };
      ComPtr<BufferStream> opened = MakeComObject<BufferStream>(
          found->second.content, mode, key, std::move(hooks), /*dirty=*/false);
      // Set only once the stream exists. If building it throws, no stream would be there to run
      // the hook, and an element marked earlier would stay open for good.
      found->second.open = true;
      *stream = opened.Detach();
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

  // Each closed hook holds a copy of this pointer, so the state lives until the storage and its
  // last open stream are gone.
  const std::shared_ptr<StorageState> state_;
};

}  // namespace

HRESULT CreateMemoryStorage(IStorage** storage) {
  if (storage == nullptr) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  // Covers both the storage object and the state its constructor allocates.
  try {
    *storage = MakeComObject<MemoryStorage>().Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace platform
