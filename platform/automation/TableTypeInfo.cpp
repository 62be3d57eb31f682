// Type information read off dispatch tables. Each row gives a function: its dispatch id, kind,
// parameter types and directions from the member's signature, and its slot.
#include "platform/ComObject.h"
#include "platform/automation/TypeInfo.h"
#include "platform/remoting/RemoteInterfaces.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <new>
#include <vector>

namespace platform {

namespace {

// Answers type information requests from dispatch tables instead of a stored type library.
// TypeInfoOfTable and FindTypeInfo go through one process-wide cache, which makes a TableTypeInfo
// for a table on first request and shares two BasicInterfaceTypeInfo objects for IDispatch and
// IUnknown, where the chain of base types ends. DescribeTableType updates the cached object in
// place, so holders of earlier pointers see the new details as well. Attribute and function
// descriptions are separate heap objects, which the caller must give back through the Release
// method of the type information that made them.
BSTR AllocateText(std::string_view text) {
  // Each char becomes one UTF-16 unit without decoding, which is right for ASCII names. A two-byte
  // UTF-8 character would come out as two units.
  std::u16string wide(text.begin(), text.end());
  return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

// The length is passed explicitly, so a null character inside the text does not cut it short. The
// caller owns the returned string, which is null when the allocation fails.
BSTR AllocateText(const std::u16string& text) {
  return SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}

INVOKEKIND InvokeKindOf(DispatchKind kind) {
  switch (kind) {
    case DispatchKind::PropertyGet: return INVOKE_PROPERTYGET;
    case DispatchKind::PropertyPut: return INVOKE_PROPERTYPUT;
    case DispatchKind::Method: return INVOKE_FUNC;
  }
  return INVOKE_FUNC;
}

// A FUNCDESC with its parameter descriptions and the types they point at, in one allocation.
struct FunctionBlock {
  // Must stay the first member: GetFuncDesc hands out its address and ReleaseFuncDesc casts that
  // address back to the whole block.
  FUNCDESC description;
  // The description points into this vector, and its elements point into pointedAt. Neither may be
  // resized once GetFuncDesc has stored those pointers.
  std::vector<ELEMDESC> parameters;
  std::vector<TYPEDESC> pointedAt;
};

// The basic descriptions of IUnknown and IDispatch: no functions of their own listed, the base
// named as in any library.
class BasicInterfaceTypeInfo;

// Describes one dispatch table. The table is referenced, not copied, and the cache keeps this
// object for the life of the process, so the table must live that long too. Table data is read
// without a lock, while details_ can be replaced at any time and is read under ObjectLock.
class TableTypeInfo final : public ComObject<TableTypeInfo, ITypeInfo> {
public:
  TableTypeInfo(const DispatchTable& table, TableTypeDetails details)
      : table_(table), details_(std::move(details)) {}

  static std::span<const InterfaceMapEntry<TableTypeInfo>> InterfaceMap() {
    static constexpr InterfaceMapEntry<TableTypeInfo> map[] = {
        MapInterface<TableTypeInfo, ITypeInfo>(IID_ITypeInfo),
    };
    return map;
  }

  // Replaces the details as a whole, so a field left at its default in the new details overwrites
  // an earlier value.
  void SetDetails(const TableTypeDetails& details) {
    CriticalSectionHolder hold(ObjectLock());
    details_ = details;
  }

  HRESULT GetTypeAttr(TYPEATTR** attributes) override {
    if (attributes == nullptr) return E_INVALIDARG;
    auto* made = new (std::nothrow) TYPEATTR();
    if (made == nullptr) return E_OUTOFMEMORY;
    CriticalSectionHolder hold(ObjectLock());
    made->guid = *table_.iid;
    made->lcid = details_.locale;
    made->typekind = TKIND_INTERFACE;
    // Counts this table's own rows only, the same range that GetFuncDesc accepts as an index.
    // Inherited functions are listed by the base's type information.
    made->cFuncs = static_cast<uint16_t>(table_.members.size());
    // The single base is reached by passing index 0 to GetRefTypeOfImplType and the handle it
    // returns to GetRefTypeInfo.
    made->cImplTypes = 1;
    // Size in bytes, inherited slots included: 10 slots with 8-byte pointers give 80.
    made->cbSizeVft = static_cast<uint16_t>(VirtualTableSlots() * sizeof(void*));
    made->cbAlignment = alignof(void*);
    made->cbSizeInstance = sizeof(void*);
    made->wTypeFlags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
    if (details_.hidden) made->wTypeFlags |= TYPEFLAG_FHIDDEN;
    made->wMajorVerNum = details_.majorVersion;
    made->wMinorVerNum = details_.minorVersion;
    *attributes = made;
    return S_OK;
  }

  HRESULT GetTypeComp(ITypeComp** binder) override {
    if (binder != nullptr) *binder = nullptr;
    return E_NOTIMPL;
  }

  HRESULT GetFuncDesc(uint32_t index, FUNCDESC** description) override {
    if (description == nullptr) return E_INVALIDARG;
    *description = nullptr;
    if (index >= table_.members.size()) return TYPE_E_ELEMENTNOTFOUND;
    const DispatchMember& member = table_.members[index];
    // The empty parentheses value-initialise the block, so description fields that are not
    // assigned below do not hold indeterminate values.
    auto block = std::unique_ptr<FunctionBlock>(new (std::nothrow) FunctionBlock());
    if (!block) return E_OUTOFMEMORY;
    const std::size_t count = member.parameters.size();
    try {
      // Both vectors get their full size before the loop takes addresses of their elements. If
      // either allocation throws, the unique_ptr frees the block and the caller's pointer is still
      // null.
      block->parameters.resize(count);
      block->pointedAt.resize(count);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const VARTYPE type = member.parameters[i];
      ELEMDESC& parameter = block->parameters[i];
      // A by-reference type is split into a pointer and the type it points at. VT_BYREF | VT_BSTR
      // (0x4008) becomes VT_PTR with lptdesc leading to VT_BSTR (8), while a plain VT_I4 is stored
      // as it is.
      if ((type & VT_BYREF) != 0) {
        block->pointedAt[i].vt = type & VT_TYPEMASK;
        parameter.tdesc.vt = VT_PTR;
        parameter.tdesc.lptdesc = &block->pointedAt[i];
      } else {
        parameter.tdesc.vt = type;
      }
      parameter.paramdesc.wParamFlags = member.ParameterFlags(i);
    }
    FUNCDESC& function = block->description;
    function.memid = member.id;
    function.funckind = FUNC_PUREVIRTUAL;
    function.invkind = InvokeKindOf(member.kind);
    function.callconv = CC_STDCALL;
    function.cParams = static_cast<int16_t>(count);
    function.lprgelemdescParam = count == 0 ? nullptr : block->parameters.data();
    // Byte offset of the function in the virtual table: slot 7 with 8-byte pointers gives 56. A
    // row without a slot function reports 0.
    function.oVft =
        static_cast<int16_t>((member.slot != nullptr ? member.slot() : 0) * sizeof(void*));
    function.elemdescFunc.tdesc.vt = VT_HRESULT;
    // The block is found again from its first member when it is released.
    *description = &block.release()->description;
    return S_OK;
  }

  HRESULT GetVarDesc(uint32_t, VARDESC** description) override {
    if (description != nullptr) *description = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
  }

  // Searches this table and then its bases, so inherited ids resolve too and the most derived row
  // wins when an id occurs twice. A maximum of 0 succeeds without checking whether the id exists.
  HRESULT GetNames(MEMBERID id, BSTR* names, uint32_t maximum, uint32_t* count) override {
    if (names == nullptr || count == nullptr) return E_INVALIDARG;
    *count = 0;
    if (maximum == 0) return S_OK;
    for (const DispatchTable* at = &table_; at != nullptr; at = at->base) {
      for (const DispatchMember& member : at->members) {
        if (member.id != id) continue;
        // The parameters' names are not recorded: only the member's own.
        names[0] = AllocateText(member.name);
        if (names[0] == nullptr) return E_OUTOFMEMORY;
        *count = 1;
        return S_OK;
      }
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }

  // Handle 0 is the only one given out. It stands for the base, and GetRefTypeInfo accepts no
  // other.
  HRESULT GetRefTypeOfImplType(uint32_t index, HREFTYPE* reference) override {
    if (reference == nullptr) return E_INVALIDARG;
    if (index != 0) return TYPE_E_ELEMENTNOTFOUND;
    *reference = 0;
    return S_OK;
  }

  HRESULT GetImplTypeFlags(uint32_t index, int32_t* flags) override {
    if (flags == nullptr) return E_INVALIDARG;
    if (index != 0) return TYPE_E_ELEMENTNOTFOUND;
    *flags = 0;
    return S_OK;
  }

  HRESULT GetIDsOfNames(char16_t** names, uint32_t count, MEMBERID* ids) override {
    return DispatchGetIDsOfNames(table_, IID_NULL, names, count, ids);
  }

  // The caller must pass the pointer of the very interface the table describes. Only null can be
  // detected here, and a pointer to another interface would be called through the wrong virtual
  // table.
  HRESULT Invoke(void* instance, MEMBERID id, uint16_t flags, DISPPARAMS* parameters,
                 VARIANT* result, EXCEPINFO* exception, uint32_t* argumentError) override {
    if (instance == nullptr) return E_INVALIDARG;
    // instance is the object's pointer for this interface, which derives from IDispatch.
    auto* self = static_cast<IDispatch*>(static_cast<IUnknown*>(instance));
    return DispatchInvoke(table_, self, id, IID_NULL, flags, parameters, result, exception,
                          argumentError);
  }

  // Clears every result given before looking anything up, so a failure leaves no strings to free.
  // MEMBERID_NIL asks about the interface itself; other ids are searched from this table through
  // its bases and yield a name but no help text.
  HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* documentation, uint32_t* helpContext,
                           BSTR* helpFile) override {
    if (helpContext != nullptr) *helpContext = 0;
    if (helpFile != nullptr) *helpFile = nullptr;
    if (documentation != nullptr) *documentation = nullptr;
    if (name != nullptr) *name = nullptr;
    if (id == MEMBERID_NIL) {
      // Held while the help text is copied, because SetDetails may replace that string from
      // another thread.
      CriticalSectionHolder hold(ObjectLock());
      if (name != nullptr) *name = AllocateText(table_.interfaceName);
      if (documentation != nullptr && !details_.help.empty()) {
        *documentation = AllocateText(details_.help);
      }
      return S_OK;
    }
    for (const DispatchTable* at = &table_; at != nullptr; at = at->base) {
      for (const DispatchMember& member : at->members) {
        if (member.id != id) continue;
        if (name != nullptr) *name = AllocateText(member.name);
        return S_OK;
      }
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }

  HRESULT GetDllEntry(MEMBERID, INVOKEKIND, BSTR* library, BSTR* name, uint16_t* ordinal) override {
    if (library != nullptr) *library = nullptr;
    if (name != nullptr) *name = nullptr;
    if (ordinal != nullptr) *ordinal = 0;
    return TYPE_E_ELEMENTNOTFOUND;
  }

  // Follows the base chain one step: to the base table's type information if there is one,
  // otherwise to the basic IDispatch description. That one leads to IUnknown, which refuses handle
  // 0, so a caller walking upwards comes to an end.
  HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** typeInfo) override {
    if (typeInfo == nullptr) return E_INVALIDARG;
    *typeInfo = nullptr;
    if (reference != 0) return TYPE_E_ELEMENTNOTFOUND;
    if (table_.base != nullptr) return TypeInfoOfTable(*table_.base, typeInfo);
    return FindTypeInfo(IID_IDispatch, typeInfo);
  }

  HRESULT AddressOfMember(MEMBERID, INVOKEKIND, void** address) override {
    if (address != nullptr) *address = nullptr;
    return E_NOTIMPL;
  }
  HRESULT CreateInstance(IUnknown*, const IID&, void** object) override {
    if (object != nullptr) *object = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetMops(MEMBERID, BSTR* marshallingOpcodes) override {
    if (marshallingOpcodes != nullptr) *marshallingOpcodes = nullptr;
    return S_OK;
  }

  HRESULT GetContainingTypeLib(ITypeLib** library, uint32_t* index) override {
    if (library == nullptr) return E_INVALIDARG;
    // Reading the library pointer and adding the reference happen under one lock, so SetDetails
    // cannot swap the library between the two steps.
    CriticalSectionHolder hold(ObjectLock());
    *library = details_.library;
    if (details_.library == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    details_.library->AddRef();
    if (index != nullptr) *index = details_.index;
    return S_OK;
  }

  // Matches the plain new in GetTypeAttr. A null pointer does nothing.
  void ReleaseTypeAttr(TYPEATTR* attributes) override { delete attributes; }
  void ReleaseFuncDesc(FUNCDESC* description) override {
    // The description is the first member of its block.
    delete reinterpret_cast<FunctionBlock*>(description);
  }
  void ReleaseVarDesc(VARDESC*) override {}

private:
  // Finds the highest slot used in the table and its bases and adds one, so slot 9 gives 10 slots.
  // Taking the maximum instead of counting rows means that rows without a slot function and gaps
  // between slots do not distort the result.
  std::size_t VirtualTableSlots() const {
    // The smallest possible table: three IUnknown slots followed by four of IDispatch.
    std::size_t slots = 7;
    for (const DispatchTable* at = &table_; at != nullptr; at = at->base) {
      for (const DispatchMember& member : at->members) {
        if (member.slot != nullptr && member.slot() + 1 > slots) slots = member.slot() + 1;
      }
    }
    return slots;
  }

  const DispatchTable& table_;
  TableTypeDetails details_;
};

// IUnknown and IDispatch as every library knows them: no functions of their own listed.
class BasicInterfaceTypeInfo final : public ComObject<BasicInterfaceTypeInfo, ITypeInfo> {
public:
  // True describes IDispatch, false IUnknown. The choice never changes afterwards, so the methods
  // need no lock.
  explicit BasicInterfaceTypeInfo(bool dispatch) : dispatch_(dispatch) {}

  static std::span<const InterfaceMapEntry<BasicInterfaceTypeInfo>> InterfaceMap() {
    static constexpr InterfaceMapEntry<BasicInterfaceTypeInfo> map[] = {
        MapInterface<BasicInterfaceTypeInfo, ITypeInfo>(IID_ITypeInfo),
    };
    return map;
  }

  HRESULT GetTypeAttr(TYPEATTR** attributes) override {
    if (attributes == nullptr) return E_INVALIDARG;
    auto* made = new (std::nothrow) TYPEATTR();
    if (made == nullptr) return E_OUTOFMEMORY;
    made->guid = dispatch_ ? IID_IDispatch : IID_IUnknown;
    made->typekind = TKIND_INTERFACE;
    made->cImplTypes = dispatch_ ? 1 : 0;
    // With 8-byte pointers this is 56 bytes for IDispatch and 24 for IUnknown.
    made->cbSizeVft = static_cast<uint16_t>((dispatch_ ? 7 : 3) * sizeof(void*));
    made->cbAlignment = alignof(void*);
    made->cbSizeInstance = sizeof(void*);
    *attributes = made;
    return S_OK;
  }
  HRESULT GetTypeComp(ITypeComp** binder) override {
    if (binder != nullptr) *binder = nullptr;
    return E_NOTIMPL;
  }
  // Refuses every index, in line with GetTypeAttr, which leaves the function count unset.
  HRESULT GetFuncDesc(uint32_t, FUNCDESC** description) override {
    if (description != nullptr) *description = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT GetVarDesc(uint32_t, VARDESC** description) override {
    if (description != nullptr) *description = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT GetNames(MEMBERID, BSTR*, uint32_t, uint32_t* count) override {
    if (count != nullptr) *count = 0;
    return TYPE_E_ELEMENTNOTFOUND;
  }
  // Only IDispatch has a base to refer to. IUnknown is the root, so even index 0 is not found for
  // it.
  HRESULT GetRefTypeOfImplType(uint32_t index, HREFTYPE* reference) override {
    if (reference == nullptr) return E_INVALIDARG;
    if (!dispatch_ || index != 0) return TYPE_E_ELEMENTNOTFOUND;
    *reference = 0;
    return S_OK;
  }
  HRESULT GetImplTypeFlags(uint32_t index, int32_t* flags) override {
    if (flags == nullptr) return E_INVALIDARG;
    if (!dispatch_ || index != 0) return TYPE_E_ELEMENTNOTFOUND;
    *flags = 0;
    return S_OK;
  }
  HRESULT GetIDsOfNames(char16_t**, uint32_t, MEMBERID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(void*, MEMBERID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, uint32_t*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* documentation, uint32_t* helpContext,
                           BSTR* helpFile) override {
    if (documentation != nullptr) *documentation = nullptr;
    if (helpContext != nullptr) *helpContext = 0;
    if (helpFile != nullptr) *helpFile = nullptr;
    if (name != nullptr) *name = nullptr;
    if (id != MEMBERID_NIL) return TYPE_E_ELEMENTNOTFOUND;
    if (name != nullptr) *name = AllocateText(dispatch_ ? "IDispatch" : "IUnknown");
    return S_OK;
  }
  HRESULT GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, uint16_t*) override {
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** typeInfo) override {
    if (typeInfo == nullptr) return E_INVALIDARG;
    *typeInfo = nullptr;
    if (!dispatch_ || reference != 0) return TYPE_E_ELEMENTNOTFOUND;
    return FindTypeInfo(IID_IUnknown, typeInfo);
  }
  HRESULT AddressOfMember(MEMBERID, INVOKEKIND, void**) override { return E_NOTIMPL; }
  HRESULT CreateInstance(IUnknown*, const IID&, void**) override { return E_NOTIMPL; }
  HRESULT GetMops(MEMBERID, BSTR* marshallingOpcodes) override {
    if (marshallingOpcodes != nullptr) *marshallingOpcodes = nullptr;
    return S_OK;
  }
  HRESULT GetContainingTypeLib(ITypeLib** library, uint32_t*) override {
    if (library != nullptr) *library = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
  }
  void ReleaseTypeAttr(TYPEATTR* attributes) override { delete attributes; }
  // Nothing to free, as GetFuncDesc and GetVarDesc here never hand out a description.
  void ReleaseFuncDesc(FUNCDESC*) override {}
  void ReleaseVarDesc(VARDESC*) override {}

private:
  const bool dispatch_;
};

// Gives std::map the strict ordering it needs for GUID keys: the three numeric fields first, then
// the eight bytes of Data4. Two ids that differ only in the last byte, 01 and 02, sort in that
// order and count as different keys.
struct GuidOrder {
  bool operator()(const GUID& a, const GUID& b) const {
    return std::tie(a.Data1, a.Data2, a.Data3) < std::tie(b.Data1, b.Data2, b.Data3) ||
           (std::tie(a.Data1, a.Data2, a.Data3) == std::tie(b.Data1, b.Data2, b.Data3) &&
            std::lexicographical_compare(a.Data4, a.Data4 + 8, b.Data4, b.Data4 + 8));
  }
};

// The type information objects of the process, one per table, kept for the process's life.
class TypeInfoCache {
public:
  // Finding and inserting share one lock, so two threads asking for a new table get the same
  // object. The caller receives its own counted reference while the map keeps another. Allocation
  // failures leave as std::bad_alloc.
  ComPtr<TableTypeInfo> ForTable(const DispatchTable& table) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = byTable_.find(&table);
    if (found != byTable_.end()) return found->second;
    ComPtr<TableTypeInfo> made = MakeComObject<TableTypeInfo>(table, TableTypeDetails());
    byTable_.emplace(&table, made);
    // The first table cached for an IID keeps the entry, since emplace does not overwrite. A
    // second table with the same IID still gets its own object in byTable_, but TableOf does not
    // return it.
    byId_.emplace(*table.iid, &table);
    return made;
  }

  // Knows only tables that have been through ForTable. Null therefore means not cached yet, and
  // FindTypeInfo goes on to ask the remoting registry.
  const DispatchTable* TableOf(const IID& iid) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = byId_.find(iid);
    return found == byId_.end() ? nullptr : found->second;
  }

  // Creates each of the two objects on first use, under the lock, and shares it from then on.
  ComPtr<BasicInterfaceTypeInfo> Basic(bool dispatch) {
    std::lock_guard<std::mutex> hold(lock_);
    ComPtr<BasicInterfaceTypeInfo>& slot = dispatch ? dispatch_ : unknown_;
    if (!slot) slot = MakeComObject<BasicInterfaceTypeInfo>(dispatch);
    return slot;
  }

private:
  // Guards both maps and both basic objects.
  std::mutex lock_;
  // Keyed by the table's address, so a copy of a table counts as a different table.
  std::map<const DispatchTable*, ComPtr<TableTypeInfo>> byTable_;
  std::map<IID, const DispatchTable*, GuidOrder> byId_;
  ComPtr<BasicInterfaceTypeInfo> unknown_;
  ComPtr<BasicInterfaceTypeInfo> dispatch_;
};

// The cache is created on first use and never deleted, so type information stays usable while
// other static objects are being destroyed at process exit.
TypeInfoCache& Cache() {
  static TypeInfoCache* cache = new TypeInfoCache;
  return *cache;
}

}  // namespace

// Detach hands the reference held by the returned ComPtr to the caller, who must release it; the
// cache's own reference is unaffected. Running out of memory becomes an error code here instead of
// an exception crossing the COM interface.
HRESULT TypeInfoOfTable(const DispatchTable& table, ITypeInfo** typeInfo) {
  if (typeInfo == nullptr) return E_INVALIDARG;
  *typeInfo = nullptr;
  try {
    *typeInfo = Cache().ForTable(table).Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// Creates the type information if the table has none yet, which also makes its IID known to
// FindTypeInfo.
void DescribeTableType(const DispatchTable& table, const TableTypeDetails& details) {
  Cache().ForTable(table)->SetDetails(details);
}

// Looks in three places in turn: the two basic interfaces, the tables already cached, and the
// remoting registry.
HRESULT FindTypeInfo(const IID& iid, ITypeInfo** typeInfo) {
  if (typeInfo == nullptr) return E_INVALIDARG;
  *typeInfo = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch) {
    *typeInfo = Cache().Basic(iid == IID_IDispatch).Detach();
    return S_OK;
  }
  // The cache lock is released between this lookup and TypeInfoOfTable. That does no harm, because
  // entries are never removed from the cache.
  const DispatchTable* table = Cache().TableOf(iid);
  if (table == nullptr) {
    // A registered remote interface may have no dispatch table, in which case table stays null and
    // the answer is still not found. When there is one, TypeInfoOfTable caches it, so the next
    // request for the IID finds it without the registry.
    if (const remoting::RemoteInterface* known = remoting::FindRemoteInterface(iid)) {
      table = known->table;
    }
  }
  if (table == nullptr) return TYPE_E_ELEMENTNOTFOUND;
  return TypeInfoOfTable(*table, typeInfo);
}

}  // namespace platform
