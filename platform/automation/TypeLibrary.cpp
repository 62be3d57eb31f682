// The library object and the type information of its classes and of interfaces listed by name.
#include "platform/automation/TypeLibrary.h"

#include "platform/ComObject.h"

#include <new>

namespace platform {

namespace {

// Widens byte by byte without decoding, which suits ASCII text: a 5-byte name gives a BSTR of 5
// units. The result is a fresh allocation that the documentation methods hand to their caller.
BSTR Text(const std::string& text) {
  const std::u16string wide(text.begin(), text.end());
  return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

// Compares unit by unit, folding only A to Z. The zero check on asked stops the walk before it
// runs past a shorter name, and the last line rejects a longer one: "Item" matches "ITEM" but
// neither "Ite" nor "Items".
bool SameNameIgnoringAsciiCase(const std::string& declared, const char16_t* asked) {
  std::size_t i = 0;
  for (; i < declared.size(); ++i) {
    char16_t a = static_cast<unsigned char>(declared[i]);
    char16_t b = asked[i];
    if (b == 0) return false;
    if (a >= u'A' && a <= u'Z') a += u'a' - u'A';
    if (b >= u'A' && b <= u'Z') b += u'a' - u'A';
    if (a != b) return false;
  }
  return asked[i] == 0;
}

// What the type information of classes and name-only interfaces shares: no functions of its own,
// no variables, no binding.
template <class Derived>
class DescribedType : public ComObject<Derived, ITypeInfo> {
public:
  static std::span<const InterfaceMapEntry<Derived>> InterfaceMap() {
    static constexpr InterfaceMapEntry<Derived> map[] = {
        MapInterface<Derived, ITypeInfo>(IID_ITypeInfo),
    };
    return map;
  }

  HRESULT GetTypeComp(ITypeComp** binder) override {
    if (binder != nullptr) *binder = nullptr;
    return E_NOTIMPL;
  }
  // Agrees with cFuncs, which the derived types leave at 0 in GetTypeAttr: a client that goes by
  // the count has no index to ask for.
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
  HRESULT GetIDsOfNames(char16_t**, uint32_t, MEMBERID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(void*, MEMBERID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, uint32_t*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  // The outputs are cleared before the id is checked, so a refused call leaves no stale pointer
  // for the caller to free. Only MEMBERID_NIL, the type itself, is answered; documentation stays
  // null when there is no help text.
  HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* documentation, uint32_t* helpContext,
                           BSTR* helpFile) override {
    if (name != nullptr) *name = nullptr;
    if (documentation != nullptr) *documentation = nullptr;
    if (helpContext != nullptr) *helpContext = 0;
    if (helpFile != nullptr) *helpFile = nullptr;
    if (id != MEMBERID_NIL) return TYPE_E_ELEMENTNOTFOUND;
    if (name != nullptr) *name = Text(name_);
    if (documentation != nullptr && !help_.empty()) *documentation = Text(help_);
    return S_OK;
  }
  HRESULT GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, uint16_t*) override {
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT AddressOfMember(MEMBERID, INVOKEKIND, void**) override { return E_NOTIMPL; }
  HRESULT CreateInstance(IUnknown*, const IID&, void** object) override {
    if (object != nullptr) *object = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetMops(MEMBERID, BSTR* marshallingOpcodes) override {
    if (marshallingOpcodes != nullptr) *marshallingOpcodes = nullptr;
    return S_OK;
  }
  // Gives the caller a counted reference although library_ itself is not counted. Once the
  // library's destructor has called Place with null, the output is null and the answer is
  // TYPE_E_ELEMENTNOTFOUND.
  HRESULT GetContainingTypeLib(ITypeLib** library, uint32_t* index) override {
    if (library == nullptr) return E_INVALIDARG;
    *library = library_;
    if (library_ == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    library_->AddRef();
    if (index != nullptr) *index = index_;
    return S_OK;
  }
  // Frees what the derived types' GetTypeAttr made with new, so the two have to change together.
  void ReleaseTypeAttr(TYPEATTR* attributes) override { delete attributes; }
  void ReleaseFuncDesc(FUNCDESC*) override {}
  void ReleaseVarDesc(VARDESC*) override {}

  // The library holds its types; a type names its library without holding it.
  void Place(ITypeLib* library, uint32_t index) {
    library_ = library;
    index_ = index;
  }

protected:
  DescribedType(std::string name, std::string help)
      : name_(std::move(name)), help_(std::move(help)) {}

  std::string name_;
  std::string help_;
  // Null until CreateTypeLibrary calls Place, and again once the library is destroyed. Counting it
  // would make a cycle that keeps both objects alive.
  ITypeLib* library_ = nullptr;
  uint32_t index_ = 0;
};

// An interface the library lists by name alone (the storage interfaces, the interfaces that
// derive from IUnknown and that no table describes).
class NamedInterfaceType final : public DescribedType<NamedInterfaceType> {
public:
  // Copies what it needs from both arguments, so the definition need not outlive the object.
  NamedInterfaceType(const TypeLibraryInterface& entry, const TypeLibraryDefinition& library)
      : DescribedType(entry.name, entry.help),
        iid_(entry.iid),
        hidden_(entry.hidden),
        major_(library.majorVersion),
        minor_(library.minorVersion),
        locale_(library.locale) {}

  // Builds a new record on each call, which the caller gives back through ReleaseTypeAttr. The
  // nothrow form turns a lack of memory into E_OUTOFMEMORY instead of an exception leaving the COM
  // method.
  HRESULT GetTypeAttr(TYPEATTR** attributes) override {
    if (attributes == nullptr) return E_INVALIDARG;
    auto* made = new (std::nothrow) TYPEATTR();
    if (made == nullptr) return E_OUTOFMEMORY;
    made->guid = iid_;
    made->lcid = locale_;
    made->typekind = TKIND_INTERFACE;
    made->cImplTypes = 1;
    // Three pointers are the slots of IUnknown: QueryInterface, AddRef and Release. The
    // interface's own methods are not described, so they are not counted. With 8-byte pointers
    // this is 24.
    made->cbSizeVft = static_cast<uint16_t>(3 * sizeof(void*));
    made->cbAlignment = alignof(void*);
    made->cbSizeInstance = sizeof(void*);
    made->wTypeFlags = hidden_ ? TYPEFLAG_FHIDDEN : 0;
    made->wMajorVerNum = major_;
    made->wMinorVerNum = minor_;
    *attributes = made;
    return S_OK;
  }
  // Handle 0 stands for the single base, and GetRefTypeInfo turns it into the description of
  // IUnknown. The two methods must agree on the number.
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
  HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** typeInfo) override {
    if (typeInfo == nullptr) return E_INVALIDARG;
    *typeInfo = nullptr;
    if (reference != 0) return TYPE_E_ELEMENTNOTFOUND;
    return FindTypeInfo(IID_IUnknown, typeInfo);
  }

private:
  const IID iid_;
  const bool hidden_;
  const uint16_t major_;
  const uint16_t minor_;
  const LCID locale_;
};

// Describes a class by the interfaces it lists. A position in interfaces_ serves as the index
// clients ask with and as the reference handle, and position 0 marks the default interface, so the
// order of the list matters.
class ClassType final : public DescribedType<ClassType> {
public:
  ClassType(const TypeLibraryClass& entry, const TypeLibraryDefinition& library,
            std::vector<ComPtr<ITypeInfo>> interfaces)
      : DescribedType(entry.name, entry.help),
        clsid_(entry.clsid),
        creatable_(entry.creatable),
        hidden_(entry.hidden),
        major_(library.majorVersion),
        minor_(library.minorVersion),
        locale_(library.locale),
        interfaces_(std::move(interfaces)) {}

  HRESULT GetTypeAttr(TYPEATTR** attributes) override {
    if (attributes == nullptr) return E_INVALIDARG;
    auto* made = new (std::nothrow) TYPEATTR();
    if (made == nullptr) return E_OUTOFMEMORY;
    made->guid = clsid_;
    made->lcid = locale_;
    made->typekind = TKIND_COCLASS;
    made->cImplTypes = static_cast<uint16_t>(interfaces_.size());
    made->cbAlignment = alignof(void*);
    // The flags combine as int, hence the cast back to 16 bits. A class that is both creatable and
    // hidden gets 0x2 | 0x10 = 0x12.
    made->wTypeFlags = static_cast<uint16_t>((creatable_ ? TYPEFLAG_FCANCREATE : 0) |
                                             (hidden_ ? TYPEFLAG_FHIDDEN : 0));
    made->wMajorVerNum = major_;
    made->wMinorVerNum = minor_;
    *attributes = made;
    return S_OK;
  }
  HRESULT GetRefTypeOfImplType(uint32_t index, HREFTYPE* reference) override {
    if (reference == nullptr) return E_INVALIDARG;
    if (index >= interfaces_.size()) return TYPE_E_ELEMENTNOTFOUND;
    *reference = index;
    return S_OK;
  }
  HRESULT GetImplTypeFlags(uint32_t index, int32_t* flags) override {
    if (flags == nullptr) return E_INVALIDARG;
    if (index >= interfaces_.size()) return TYPE_E_ELEMENTNOTFOUND;
    *flags = index == 0 ? IMPLTYPEFLAG_FDEFAULT : 0;
    return S_OK;
  }
  // Takes the handles that GetRefTypeOfImplType gives out, which are indexes and so need the same
  // bounds check. The temporary ComPtr adds a reference and Detach passes it to the caller, while
  // interfaces_ keeps its own.
  HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** typeInfo) override {
    if (typeInfo == nullptr) return E_INVALIDARG;
    *typeInfo = nullptr;
    if (reference >= interfaces_.size()) return TYPE_E_ELEMENTNOTFOUND;
    *typeInfo = ComPtr<ITypeInfo>(interfaces_[reference]).Detach();
    return S_OK;
  }

private:
  const CLSID clsid_;
  const bool creatable_;
  const bool hidden_;
  const uint16_t major_;
  const uint16_t minor_;
  const LCID locale_;
  std::vector<ComPtr<ITypeInfo>> interfaces_;
};

// Serves the types in the order the definition lists them. types_ answers the lookups, while
// named_ and classes_ hold objects under their concrete types, because the destructor has to call
// Place, which ITypeInfo does not have.
class LibraryObject final : public ComObject<LibraryObject, ITypeLib> {
public:
  // One row per listed type, with its kind, identity and texts copied so that lookups need not ask
  // the type information. table stays null for classes and for interfaces listed by name alone.
  struct Type {
    ComPtr<ITypeInfo> info;
    TYPEKIND kind = TKIND_INTERFACE;
    GUID guid;
    std::string name;
    std::string help;
    // Not owned: the table must outlive the library, whose name lookups and destructor read it.
    const DispatchTable* table = nullptr;
  };

  LibraryObject(const TypeLibraryDefinition& definition, std::vector<Type> types,
                std::vector<ComPtr<NamedInterfaceType>> named,
                std::vector<ComPtr<ClassType>> classes)
      : named_(std::move(named)),
        classes_(std::move(classes)),
        name_(definition.name),
        help_(definition.help),
        libid_(definition.libid),
        major_(definition.majorVersion),
        minor_(definition.minorVersion),
        locale_(definition.locale),
        types_(std::move(types)) {}

  static std::span<const InterfaceMapEntry<LibraryObject>> InterfaceMap() {
    static constexpr InterfaceMapEntry<LibraryObject> map[] = {
        MapInterface<LibraryObject, ITypeLib>(IID_ITypeLib),
    };
    return map;
  }

  uint32_t GetTypeInfoCount() override { return static_cast<uint32_t>(types_.size()); }

  HRESULT GetTypeInfo(uint32_t index, ITypeInfo** typeInfo) override {
    if (typeInfo == nullptr) return E_INVALIDARG;
    *typeInfo = nullptr;
    if (index >= types_.size()) return TYPE_E_ELEMENTNOTFOUND;
    *typeInfo = ComPtr<ITypeInfo>(types_[index].info).Detach();
    return S_OK;
  }

  HRESULT GetTypeInfoType(uint32_t index, TYPEKIND* kind) override {
    if (kind == nullptr) return E_INVALIDARG;
    if (index >= types_.size()) return TYPE_E_ELEMENTNOTFOUND;
    *kind = types_[index].kind;
    return S_OK;
  }

  // Searches from the front, so the first row wins if an identity is repeated. Interfaces are
  // found by IID and classes by CLSID in the same pass.
  HRESULT GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** typeInfo) override {
    if (typeInfo == nullptr) return E_INVALIDARG;
    *typeInfo = nullptr;
    for (const Type& type : types_) {
      if (type.guid == guid) {
        *typeInfo = ComPtr<ITypeInfo>(type.info).Detach();
        return S_OK;
      }
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }

  HRESULT GetLibAttr(TLIBATTR** attributes) override {
    if (attributes == nullptr) return E_INVALIDARG;
    auto* made = new (std::nothrow) TLIBATTR();
    if (made == nullptr) return E_OUTOFMEMORY;
    made->guid = libid_;
    made->lcid = locale_;
    made->syskind = SYS_WIN32;
    made->wMajorVerNum = major_;
    made->wMinorVerNum = minor_;
    made->wLibFlags = LIBFLAG_FHASDISKIMAGE;
    *attributes = made;
    return S_OK;
  }

  HRESULT GetTypeComp(ITypeComp** binder) override {
    if (binder != nullptr) *binder = nullptr;
    return E_NOTIMPL;
  }

  // Starts out with the library's own texts, which -1 keeps, and swaps in a row's texts for an
  // index in range. As the outputs are cleared first, a refused index such as -2 leaves them null
  // or 0.
  HRESULT GetDocumentation(int32_t index, BSTR* name, BSTR* documentation, uint32_t* helpContext,
                           BSTR* helpFile) override {
    if (name != nullptr) *name = nullptr;
    if (documentation != nullptr) *documentation = nullptr;
    if (helpContext != nullptr) *helpContext = 0;
    if (helpFile != nullptr) *helpFile = nullptr;
    const std::string* typeName = &name_;
    const std::string* typeHelp = &help_;
    if (index != -1) {
      if (index < 0 || static_cast<std::size_t>(index) >= types_.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
      }
      typeName = &types_[static_cast<std::size_t>(index)].name;
      typeHelp = &types_[static_cast<std::size_t>(index)].help;
    }
    if (name != nullptr) *name = Text(*typeName);
    if (documentation != nullptr && !typeHelp->empty()) *documentation = Text(*typeHelp);
    return S_OK;
  }

  // Looks at type names and, where a type has a table, at its member names too. A name that is not
  // found is no error: the answer is S_OK with found at 0.
  HRESULT IsName(char16_t* name, uint32_t, int32_t* found) override {
    if (name == nullptr || found == nullptr) return E_INVALIDARG;
    *found = 0;
    for (const Type& type : types_) {
      if (SameNameIgnoringAsciiCase(type.name, name)) *found = 1;
      if (type.table == nullptr) continue;
      for (const DispatchMember& member : type.table->members) {
        if (SameNameIgnoringAsciiCase(std::string(member.name), name)) *found = 1;
      }
    }
    return S_OK;
  }

  // On entry found says how many slots typeInfos and ids have; on return it says how many were
  // filled. A type fills at most one slot. With room for 2 and three matching types, the first two
  // in library order are returned, each with a reference the caller must release.
  HRESULT FindName(char16_t* name, uint32_t, ITypeInfo** typeInfos, MEMBERID* ids,
                   uint16_t* found) override {
    if (name == nullptr || typeInfos == nullptr || ids == nullptr || found == nullptr) {
      return E_INVALIDARG;
    }
    const uint16_t room = *found;
    uint16_t count = 0;
    for (const Type& type : types_) {
      if (count >= room) break;
      // A match on the type's own name is reported with MEMBERID_NIL, and its members are then not
      // searched.
      if (SameNameIgnoringAsciiCase(type.name, name)) {
        typeInfos[count] = ComPtr<ITypeInfo>(type.info).Detach();
        ids[count++] = MEMBERID_NIL;
        continue;
      }
      if (type.table == nullptr) continue;
      for (const DispatchMember& member : type.table->members) {
        if (count < room && SameNameIgnoringAsciiCase(std::string(member.name), name)) {
          typeInfos[count] = ComPtr<ITypeInfo>(type.info).Detach();
          ids[count++] = member.id;
          break;
        }
      }
    }
    *found = count;
    return S_OK;
  }

  void ReleaseTLibAttr(TLIBATTR* attributes) override { delete attributes; }

private:
  // A table's type information is shared by the whole process, so it gets default details, whose
  // library is null. The other types are reached through named_ and classes_, which are still
  // intact here because members are destroyed after this body.
  ~LibraryObject() override {
    // Type information that outlives the library stops naming it.
    for (const Type& type : types_) {
      if (type.table != nullptr) DescribeTableType(*type.table, TableTypeDetails());
    }
    for (const ComPtr<NamedInterfaceType>& type : named_) type->Place(nullptr, 0);
    for (const ComPtr<ClassType>& type : classes_) type->Place(nullptr, 0);
  }

  const std::vector<ComPtr<NamedInterfaceType>> named_;
  const std::vector<ComPtr<ClassType>> classes_;

  const std::string name_;
  const std::string help_;
  const GUID libid_;
  const uint16_t major_;
  const uint16_t minor_;
  const LCID locale_;
  const std::vector<Type> types_;
};

}  // namespace

// Builds the interface descriptions, then the classes that refer to them, then the rows in listing
// order, and last the back pointers, which need the address of the finished library. The output
// stays null until everything has succeeded.
HRESULT CreateTypeLibrary(const TypeLibraryDefinition& definition, ITypeLib** library) {
  if (library == nullptr) return E_INVALIDARG;
  *library = nullptr;
  try {
    // The interfaces' type information first: the classes refer to them.
    std::vector<ComPtr<ITypeInfo>> interfaceTypes;
    // One slot per interface of the definition, left empty where a table describes it, so that
    // position i means the same in named, interfaceTypes and definition.interfaces.
    std::vector<ComPtr<NamedInterfaceType>> named(definition.interfaces.size());
    for (std::size_t i = 0; i < definition.interfaces.size(); ++i) {
      const TypeLibraryInterface& entry = definition.interfaces[i];
      ComPtr<ITypeInfo> info;
      if (entry.table != nullptr) {
        if (FAILED(TypeInfoOfTable(*entry.table, info.Receive()))) return E_OUTOFMEMORY;
      } else {
        named[i] = MakeComObject<NamedInterfaceType>(entry, definition);
        info = ComPtr<ITypeInfo>(named[i].Get());
      }
      interfaceTypes.push_back(info);
    }
    std::vector<ComPtr<ClassType>> classTypes;
    for (const TypeLibraryClass& entry : definition.classes) {
      std::vector<ComPtr<ITypeInfo>> listed;
      for (const IID& iid : entry.interfaces) {
        // Takes the first entry with this IID from the definition's own list. An IID that is not
        // there adds nothing, and the class's later interfaces move up a place.
        for (std::size_t i = 0; i < definition.interfaces.size(); ++i) {
          if (definition.interfaces[i].iid == iid) {
            listed.push_back(interfaceTypes[i]);
            break;
          }
        }
      }
      classTypes.push_back(MakeComObject<ClassType>(entry, definition, std::move(listed)));
    }

    std::vector<LibraryObject::Type> types;
    // The numbers in order run over the interfaces first and the classes after them: with 3
    // interfaces and 2 classes, 0 to 2 are interfaces, 3 and 4 are classes, and 5 is refused with
    // E_INVALIDARG.
    for (const std::size_t at : definition.order) {
      LibraryObject::Type type;
      if (at < definition.interfaces.size()) {
        const TypeLibraryInterface& entry = definition.interfaces[at];
        type.info = interfaceTypes[at];
        type.kind = TKIND_INTERFACE;
        type.guid = entry.iid;
        type.name = entry.name;
        type.help = entry.help;
        type.table = entry.table;
      } else if (at - definition.interfaces.size() < definition.classes.size()) {
        const std::size_t index = at - definition.interfaces.size();
        const TypeLibraryClass& entry = definition.classes[index];
        type.info = ComPtr<ITypeInfo>(classTypes[index].Get());
        type.kind = TKIND_COCLASS;
        type.guid = entry.clsid;
        type.name = entry.name;
        type.help = entry.help;
      } else {
        return E_INVALIDARG;
      }
      types.push_back(std::move(type));
    }

    std::vector<ComPtr<NamedInterfaceType>> placedNames;
    // The empty slots are dropped because the library's destructor calls Place on each entry it is
    // given.
    for (const ComPtr<NamedInterfaceType>& type : named) {
      if (type) placedNames.push_back(type);
    }
    ComPtr<LibraryObject> made =
        MakeComObject<LibraryObject>(definition, std::move(types), placedNames, classTypes);
    ITypeLib* const self = made.Get();
    // index is the place in the library, which GetContainingTypeLib reports, and at is the place
    // in the definition. Each at was checked while the rows were built, so the subtraction for
    // classes stays in range.
    for (uint32_t index = 0; index < definition.order.size(); ++index) {
      const std::size_t at = definition.order[index];
      if (at < definition.interfaces.size()) {
        const TypeLibraryInterface& entry = definition.interfaces[at];
        if (entry.table != nullptr) {
          TableTypeDetails details;
          details.hidden = entry.hidden;
          details.help = std::u16string(entry.help.begin(), entry.help.end());
          details.library = self;
          details.index = index;
          details.majorVersion = definition.majorVersion;
          details.minorVersion = definition.minorVersion;
          details.locale = definition.locale;
          DescribeTableType(*entry.table, details);
        } else {
          named[at]->Place(self, index);
        }
      } else {
        classTypes[at - definition.interfaces.size()]->Place(self, index);
      }
    }
    *library = made.Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    // The containers and strings above report a lack of memory by throwing, which must not reach a
    // COM caller. If the library object already exists, unwinding releases it, and its destructor
    // clears the back pointers set so far.
    return E_OUTOFMEMORY;
  }
}

}  // namespace platform
