// The engine's type library as an ITypeLib: what a client reading it finds, how its functions
// are described, and its registry entries.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ComPtr.h"
#include "platform/Registry.h"
#include "platform/automation/TypeInfo.h"
#include "server/TypeLibrary.h"
#include "server/typelib/EngineTypeLibrary.h"
#include "server/typelib/IAlternateWordsInfo.h"
#include "server/typelib/ITranslationEngine.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDirectory.h"

using namespace platform;

namespace {

// Reads the engine's type library the way an automation client would, then registers and
// unregisters it in a registry kept in a temporary directory. Small helpers look up a type by
// GUID, a member id by name and a function by id and kind, and the tests compare what these return
// with fixed ids, slots and flags. Descriptions obtained from a type are handed back to that same
// type, so the helpers copy what they need first. The registration test depends on its order:
// redirect, register, read, unregister, read again.
std::u16string NameOf(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
  ScopedBstr name;
  EXPECT_EQ(info->GetDocumentation(id, name.Receive(), nullptr, nullptr, nullptr), S_OK);
  return BstrToString(name.Get());
}

ComPtr<ITypeInfo> TypeOf(const GUID& guid) {
  ComPtr<ITypeInfo> info;
  EXPECT_EQ(EngineTypeLibrary()->GetTypeInfoOfGuid(guid, info.Receive()), S_OK);
  return info;
}

// The name is taken by value because GetIDsOfNames wants pointers to mutable characters, which
// data() gives only on a non-const string.
MEMBERID IdOf(ITypeInfo* info, std::u16string name) {
  char16_t* names[] = {name.data()};
  MEMBERID id = 0;
  EXPECT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK);
  return id;
}

// The function with the id and kind, copied out of its description.
struct Function {
  // The position in the vtable, counted from its start, so inherited methods count too.
  int16_t slot = -1;
  std::vector<VARTYPE> types;  // VT_PTR shown as VT_BYREF of what it points at
  std::vector<uint16_t> flags;
};
std::optional<Function> FunctionOf(ITypeInfo* info, MEMBERID id, INVOKEKIND kind) {
  TYPEATTR* attributes = nullptr;
  if (info->GetTypeAttr(&attributes) != S_OK) return std::nullopt;
  // Copied out because the attributes may not be read once they are released.
  const uint16_t count = attributes->cFuncs;
  info->ReleaseTypeAttr(attributes);
  for (uint16_t i = 0; i < count; ++i) {
    FUNCDESC* description = nullptr;
    if (info->GetFuncDesc(i, &description) != S_OK) continue;
    std::optional<Function> found;
    // The id alone is not enough: a property's get and put share one id and differ only in kind.
    if (description->memid == id && description->invkind == kind) {
      found.emplace();
      // oVft is a byte offset, so dividing by the pointer size gives the slot: with 8-byte
      // pointers, an offset of 112 is slot 14. The cast of sizeof keeps the division signed.
      found->slot = static_cast<int16_t>(description->oVft / static_cast<int16_t>(sizeof(void*)));
      for (int16_t p = 0; p < description->cParams; ++p) {
        const ELEMDESC& parameter = description->lprgelemdescParam[p];
        // Flattens one level of pointer so that a parameter compares as a single number. A BSTR*
        // becomes VT_BYREF | VT_BSTR, while a plain BSTR stays VT_BSTR.
        found->types.push_back(parameter.tdesc.vt == VT_PTR
                                   ? static_cast<VARTYPE>(VT_BYREF | parameter.tdesc.lptdesc->vt)
                                   : parameter.tdesc.vt);
        found->flags.push_back(parameter.paramdesc.wParamFlags);
      }
    }
    // Released before the return below, so that a match and a mismatch both give the description
    // back; found holds only copies.
    info->ReleaseFuncDesc(description);
    if (found) return found;
  }
  return std::nullopt;
}

}  // namespace

TEST(EngineTypeLibrary, TheLibraryAndItsEngineClass) {
  ITypeLib* library = EngineTypeLibrary();
  ASSERT_NE(library, nullptr);
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, LIBID_QBESTranslationEngineLib);
  EXPECT_EQ(attributes->wMajorVerNum, 4);
  EXPECT_EQ(attributes->wMinorVerNum, 2);
  // 1033 is 0x409, the language that appears as the 409 key in the registration test.
  EXPECT_EQ(attributes->lcid, 1033u);
  library->ReleaseTLibAttr(attributes);
  ScopedBstr name;
  ScopedBstr help;
  // Index -1 asks for the documentation of the library itself rather than of one of its types.
  ASSERT_EQ(library->GetDocumentation(-1, name.Receive(), help.Receive(), nullptr, nullptr), S_OK);
  EXPECT_EQ(BstrToString(name.Get()), u"QBESTranslationEngineLib");
  EXPECT_EQ(BstrToString(help.Get()), u"Quenbrook E to S Translation Engine Type Library");

  // The classes come before the interfaces they list first.
  TYPEKIND kind = TKIND_INTERFACE;
  ASSERT_EQ(library->GetTypeInfoType(0, &kind), S_OK);
  EXPECT_EQ(kind, TKIND_COCLASS);
  ComPtr<ITypeInfo> first;
  ASSERT_EQ(library->GetTypeInfo(0, first.Receive()), S_OK);
  EXPECT_EQ(NameOf(first.Get()), u"TranslationPreferences");
  ComPtr<ITypeInfo> second;
  ASSERT_EQ(library->GetTypeInfo(1, second.Receive()), S_OK);
  EXPECT_EQ(NameOf(second.Get()), u"ITranslationPreferences2");

  const ComPtr<ITypeInfo> engine = TypeOf(CLSID_TranslationEngine);
  TYPEATTR* engineAttributes = nullptr;
  ASSERT_EQ(engine->GetTypeAttr(&engineAttributes), S_OK);
  EXPECT_EQ(engineAttributes->typekind, TKIND_COCLASS);
  EXPECT_EQ(engineAttributes->cImplTypes, 18);
  // This flag marks the class as one that clients can create.
  EXPECT_NE(engineAttributes->wTypeFlags & TYPEFLAG_FCANCREATE, 0);
  engine->ReleaseTypeAttr(engineAttributes);
  int32_t flags = 0;
  ASSERT_EQ(engine->GetImplTypeFlags(0, &flags), S_OK);
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
  HREFTYPE reference = 0;
  // A class does not hand out its interfaces directly: the index gives a reference, and the
  // reference is then resolved to a type description.
  ASSERT_EQ(engine->GetRefTypeOfImplType(0, &reference), S_OK);
  ComPtr<ITypeInfo> defaultInterface;
  ASSERT_EQ(engine->GetRefTypeInfo(reference, defaultInterface.Receive()), S_OK);
  EXPECT_EQ(NameOf(defaultInterface.Get()), u"ITranslationEngine3");
  ComPtr<ITypeLib> container;
  uint32_t index = 0;
  ASSERT_EQ(defaultInterface->GetContainingTypeLib(container.Receive(), &index), S_OK);
  // The way back from an interface must lead to the same library object, not to an equal copy.
  EXPECT_EQ(container.Get(), library);
}

TEST(EngineTypeLibrary, FunctionsWithTheirIdsParametersAndSlots) {
  const ComPtr<ITypeInfo> engine3 = TypeOf(IID_ITranslationEngine3);
  // Ids belong to an interface, not to a name: Translate is 141 here but 4 in ITranslationEngine2,
  // so a client must look the id up on the interface it calls.
  EXPECT_EQ(IdOf(engine3.Get(), u"Translate"), 141);
  EXPECT_EQ(IdOf(engine3.Get(), u"TranslateOneSentence"), 142);
  EXPECT_EQ(IdOf(TypeOf(IID_ITranslationEngine2).Get(), u"Translate"), 4);

  const std::optional<Function> translate = FunctionOf(engine3.Get(), 141, INVOKE_FUNC);
  ASSERT_TRUE(translate);
  EXPECT_EQ(translate->slot, 14);
  EXPECT_EQ(translate->types, (std::vector<VARTYPE>{VT_BSTR, VT_BYREF | VT_BSTR}));
  // The second parameter is marked as the return value, which lets automation clients receive the
  // translation as the result of the call.
  EXPECT_EQ(translate->flags,
            (std::vector<uint16_t>{PARAMFLAG_FIN, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL}));
  // The property put and get share their id.
  const std::optional<Function> get = FunctionOf(engine3.Get(), 120, INVOKE_PROPERTYGET);
  const std::optional<Function> put = FunctionOf(engine3.Get(), 120, INVOKE_PROPERTYPUT);
  ASSERT_TRUE(get && put);
  EXPECT_EQ(get->slot, 9);
  EXPECT_EQ(put->slot, 10);
  // The put takes the object pointer by value as its single parameter.
  EXPECT_EQ(put->types, std::vector<VARTYPE>{VT_DISPATCH});

  // Arrays that are read and written are in-out parameters; plain pointers are out.
  const std::optional<Function> fancy =
      FunctionOf(TypeOf(IID_IAlternateWordsInfo2).Get(), 122, INVOKE_FUNC);
  ASSERT_TRUE(fancy);
  // A fatal check, because the lines below index up to element 10.
  ASSERT_EQ(fancy->flags.size(), 15u);
  EXPECT_EQ(fancy->flags[3], PARAMFLAG_FIN | PARAMFLAG_FOUT);
  EXPECT_EQ(fancy->flags[9], PARAMFLAG_FIN);
  EXPECT_EQ(fancy->flags[10], PARAMFLAG_FIN | PARAMFLAG_FOUT);
  const std::optional<Function> simple =
      FunctionOf(TypeOf(IID_IAlternateWordsInfo2).Get(), 121, INVOKE_FUNC);
  ASSERT_TRUE(simple);
  EXPECT_EQ(simple->flags[6], PARAMFLAG_FOUT);
}

TEST(EngineTypeLibrary, RegistrationWritesAndRemovesItsKeys) {
  TempDirectory registry;
  // Redirects the registry to the temporary directory. Being declared after the directory, it is
  // destroyed before it.
  const ScopedEnvironment variable(kRegistryDirectoryVariable, registry.Path());
  ASSERT_EQ(RegisterEngineTypeLibrary("/opt/engine/bin/translation_server"), S_OK);
  // Reads one string value, with a null name meaning the key's default value. A missing key, a
  // missing value and an empty result all become nullopt, so the same lambda can check for absence
  // after unregistering.
  auto value = [](const std::string& key, const char* name) -> std::optional<std::string> {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    std::vector<uint8_t> data(512);
    uint32_t size = static_cast<uint32_t>(data.size());
    uint32_t type = 0;
    const LSTATUS status = RegQueryValueExA(opened, name, &type, data.data(), &size);
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS || size == 0) return std::nullopt;
    // The stored size counts the terminating null, which is dropped here; the check above keeps
    // size - 1 from wrapping at zero.
    return std::string(reinterpret_cast<const char*>(data.data()), size - 1);
  };
  const std::string library = "TypeLib\\{31EE9578-9424-48B5-8BDC-2205C72088E2}\\4.2";
  EXPECT_EQ(value(library, nullptr), "Quenbrook E to S Translation Engine Type Library");
  EXPECT_EQ(value(library + "\\409\\win32", nullptr), "/opt/engine/bin/translation_server");
  // The help directory is the folder of the registered path, with the file name removed.
  EXPECT_EQ(value(library + "\\HELPDIR", nullptr), "/opt/engine/bin");
  const std::string engine = "Interface\\{D415E76C-7AFF-474B-B1AE-6E385B40B1F3}";
  EXPECT_EQ(value(engine, nullptr), "ITranslationEngine3");
  EXPECT_EQ(value(engine + "\\TypeLib", nullptr), "{31EE9578-9424-48B5-8BDC-2205C72088E2}");
  EXPECT_EQ(value(engine + "\\TypeLib", "Version"), "4.2");
  // This class id is the system's standard automation marshaler, which marshals an interface from
  // its type library description.
  EXPECT_EQ(value(engine + "\\ProxyStubClsid32", nullptr), "{00020424-0000-0000-C000-000000000046}");

  // Another library's interface stays when this one goes.
  HKEY other = nullptr;
  // Stands for an interface that some other library registered under the same parent key.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Interface\\{00000000-0000-0000-0000-000000000099}",
                            0, KEY_WRITE, &other, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(other);
  ASSERT_EQ(UnregisterEngineTypeLibrary(), S_OK);
  EXPECT_EQ(value(library, nullptr), std::nullopt);
  EXPECT_EQ(value(engine, nullptr), std::nullopt);
  HKEY kept = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Interface\\{00000000-0000-0000-0000-000000000099}", 0,
                          KEY_READ, &kept),
            ERROR_SUCCESS);
  RegCloseKey(kept);
  // The whole key of the library's GUID must be gone, not just its 4.2 subkey.
  EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, "TypeLib\\{31EE9578-9424-48B5-8BDC-2205C72088E2}", 0,
                          KEY_READ, &kept),
            ERROR_SUCCESS);
}
