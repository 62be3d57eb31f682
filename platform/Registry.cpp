// The registry store: one file per root, read whole for every call and replaced whole on a
// change. The file layout is in RegistryStoreFormat.h.
#include "platform/Registry.h"

#include "platform/RegistryStoreFormat.h"
#include "platform/ReplaceFile.h"

#include "platform/CodePage.h"
#include "platform/UnicodeChar.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform {

// A handle holds no open file and no store contents, only the place to look. Every call loads the
// store again, so a key deleted through another handle is noticed at the next use as
// ERROR_KEY_DELETED. The root number indexes kRootFileNames.
struct RegistryKey {
  int root;
  bool predefined;
  std::string directory;  // the store a handle was opened in; predefined roots look it up
  std::string path;       // below the root, in its stored spelling
};

namespace {

// These are static objects, which RegCloseKey must not delete. Their directory stays empty because
// StoreDirectory works it out at each call.
RegistryKey classesRootKey{0, true, {}, {}};
RegistryKey currentUserKey{1, true, {}, {}};
RegistryKey localMachineKey{2, true, {}, {}};

// The order must match the root numbers of the three predefined keys above.
constexpr const char* kRootFileNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                          "HKEY_LOCAL_MACHINE"};
using Value = RegistryStoreValue;
using Key = RegistryStoreKey;
using Hive = RegistryStore;

// Used for comparison only: keys and values keep the spelling they were created with.
std::u16string Fold(const std::string& name) {
  std::u16string folded = Utf8ToUtf16(name);
  for (char16_t& unit : folded) unit = ToUpperWide(unit);
  return folded;
}

// The root's path is empty, so its children carry no leading backslash: "Software", then
// "Software\App".
std::string JoinPath(const std::string& path, const std::string& name) {
  return path.empty() ? name : path + "\\" + name;
}

// A null or empty subkey succeeds with no names and so stands for the key itself. Callers that
// must not act on the key itself test for the empty list.
LSTATUS ParseSubKey(const char* subKey, std::vector<std::string>& names) {
  names.clear();
  if (subKey == nullptr || *subKey == '\0') return ERROR_SUCCESS;
  names = SplitRegistryPath(subKey);
  for (const std::string& name : names) {
    if (!ValidRegistryName(name)) return ERROR_INVALID_PARAMETER;
  }
  return ERROR_SUCCESS;
}

// Returns the first match, as a pointer into the hive's own storage: adding or erasing keys makes
// it invalid.
Key* FindKey(Hive& hive, const std::string& path) {
  const std::u16string wanted = Fold(path);
  for (Key& key : hive) {
    if (Fold(key.path) == wanted) return &key;
  }
  return nullptr;
}

// The root exists even without an entry of its own, and so even when the store file is missing.
bool KeyExists(Hive& hive, const std::string& path) {
  return path.empty() || FindKey(hive, path) != nullptr;
}

// A null name and an empty name both mean the unnamed value. A null key is accepted so that the
// result of FindKey can be passed on directly.
Value* FindValue(Key* key, const char* name) {
  if (key == nullptr) return nullptr;
  const std::u16string wanted = Fold(name == nullptr ? std::string() : std::string(name));
  for (Value& value : key->values) {
    if (Fold(value.name) == wanted) return &value;
  }
  return nullptr;
}

// The stored name of path's component just below parent, when path lies below parent.
std::optional<std::string> ChildBelow(const std::string& parent, const std::string& path) {
  // Whole components are compared, not text prefixes. Below "Software", the path
  // "software\App\Window" gives "App", while "SoftwareX\App" gives nothing, and neither does
  // "Software" itself.
  const std::vector<std::string> parentNames = SplitRegistryPath(parent);
  const std::vector<std::string> names = SplitRegistryPath(path);
  if (names.size() <= parentNames.size()) return std::nullopt;
  for (std::size_t i = 0; i < parentNames.size(); ++i) {
    if (Fold(parentNames[i]) != Fold(names[i])) return std::nullopt;
  }
  return names[parentNames.size()];
}

// An opened handle stays with the store it was opened in, even if the environment changes later;
// predefined roots follow the change. An empty variable counts as unset.
std::optional<std::string> StoreDirectory(const RegistryKey& key) {
  if (!key.predefined) return key.directory;
  const char* directory = std::getenv(kRegistryDirectoryVariable);
  if (directory != nullptr && *directory != '\0') return std::string(directory);
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::string(home) + "/.config/translation-engine/registry";
  }
  return std::nullopt;
}

// Root 1 in "/d" is stored in "/d/HKEY_CURRENT_USER.hive".
std::string StoreFile(const std::string& directory, int root) {
  return directory + "/" + kRootFileNames[root] + ".hive";
}

LSTATUS StatusFromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    default:
      return ERROR_WRITE_FAULT;
  }
}

LSTATUS LoadHive(const std::string& directory, int root, Hive& hive) {
  hive.clear();
  const int descriptor = ::open(StoreFile(directory, root).c_str(), O_RDONLY | O_CLOEXEC);
  // A store that was never written reads as empty, which is a success.
  if (descriptor < 0) return errno == ENOENT ? ERROR_SUCCESS : StatusFromErrno(errno);
  std::string bytes;
  char buffer[8192];
  while (true) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      // close can change errno, so the read's error is saved first.
      const int error = errno;
      ::close(descriptor);
      return StatusFromErrno(error);
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(descriptor);
  // Content that does not parse is reported as an error and not as an empty store; this keeps
  // ChangeStore from saving over it.
  return ParseRegistryStore(bytes, hive) ? ERROR_SUCCESS : ERROR_BADDB;
}

// The store is replaced whole, so a crash never leaves it half written.
LSTATUS SaveHive(const std::string& directory, int root, const Hive& hive) {
  const std::string bytes = SerializeRegistryStore(hive);
  const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (ReplaceFileContents(StoreFile(directory, root), view) != 0) return StatusFromErrno(errno);
  return ERROR_SUCCESS;
}

LSTATUS MakeDirectories(const std::string& directory) {
  // Each prefix that ends before a slash or at the end of the text is created in turn: "/a/b"
  // makes "/a", then "/a/b". Starting at 1 skips the empty prefix of an absolute path.
  for (std::size_t end = 1; end <= directory.size(); ++end) {
    if (end < directory.size() && directory[end] != '/') continue;
    const std::string prefix = directory.substr(0, end);
    // Directories that are already there are expected and keep their permissions; new ones are
    // open to the owner only.
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return StatusFromErrno(errno);
  }
  return ERROR_SUCCESS;
}

// Reads the store of key's root.
template <typename Reading>
LSTATUS ReadStore(HKEY key, Reading reading) {
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  const std::optional<std::string> directory = StoreDirectory(*key);
  if (!directory) return ERROR_PATH_NOT_FOUND;
  Hive hive;
  // Reading takes no lock. It relies on SaveHive replacing the file whole, and it creates neither
  // directories nor files.
  const LSTATUS status = LoadHive(*directory, key->root, hive);
  if (status != ERROR_SUCCESS) return status;
  // After this test the callback may assume that the key has an entry or is the root.
  if (!KeyExists(hive, key->path)) return ERROR_KEY_DELETED;
  return reading(hive, *directory);
}

// Changes the store of key's root under its exclusive lock; the change function sets changed
// when the store must be written.
template <typename Change>
LSTATUS ChangeStore(HKEY key, Change change) {
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  const std::optional<std::string> directory = StoreDirectory(*key);
  if (!directory) return ERROR_PATH_NOT_FOUND;
  // The lock file lives in this directory, so the directory has to exist first.
  LSTATUS status = MakeDirectories(*directory);
  if (status != ERROR_SUCCESS) return status;
  // The lock is a file of its own because saving replaces the hive file, and a lock on the
  // replaced file would not guard its successor. With one lock per root, changes to different
  // roots do not wait for each other.
  const std::string lockName = *directory + "/" + kRootFileNames[key->root] + ".lock";
  const int lock = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) return StatusFromErrno(errno);
  int locked;
  do {
    // Waits without a time limit. The lock belongs to this call's own open descriptor, so threads
    // of one process exclude each other as well as other processes do.
    locked = ::flock(lock, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    ::close(lock);
    return StatusFromErrno(error);
  }
  Hive hive;
  // The store is loaded only once the lock is held, so the change builds on what the previous
  // writer saved and loses none of it.
  status = LoadHive(*directory, key->root, hive);
  if (status == ERROR_SUCCESS && !KeyExists(hive, key->path)) status = ERROR_KEY_DELETED;
  bool changed = false;
  if (status == ERROR_SUCCESS) status = change(hive, *directory, changed);
  // A failed change is not saved: whatever it altered in memory is dropped with the hive. An
  // unchanged store causes no write.
  if (status == ERROR_SUCCESS && changed) status = SaveHive(*directory, key->root, hive);
  ::close(lock);  // releases the lock
  return status;
}

// The root may pass KeyExists without an entry; this adds one when it first receives a value. The
// reference lasts only until another key is added to or erased from the hive.
Key& KeyEntry(Hive& hive, const std::string& path) {
  if (Key* key = FindKey(hive, path)) return *key;
  hive.push_back(Key{path, {}});
  return hive.back();
}

}  // namespace

HKEY const HKEY_CLASSES_ROOT = &classesRootKey;
HKEY const HKEY_CURRENT_USER = &currentUserKey;
HKEY const HKEY_LOCAL_MACHINE = &localMachineKey;

// Both unnamed parameters are ignored. Once result is known to be non-null it is cleared, so a
// failure leaves no stale handle.
LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, uint32_t, REGSAM, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::vector<std::string> names;
  if (const LSTATUS status = ParseSubKey(subKey, names); status != ERROR_SUCCESS) return status;
  return ReadStore(key, [&](Hive& hive, const std::string& directory) {
    std::string path = key->path;
    // Walks down one level at a time, so every key on the way needs its own entry. Taking
    // found->path gives the handle the stored spelling, whatever the caller typed.
    for (const std::string& name : names) {
      const Key* found = FindKey(hive, JoinPath(path, name));
      if (found == nullptr) return ERROR_FILE_NOT_FOUND;
      path = found->path;
    }
    *result = new RegistryKey{key->root, false, directory, path};
    return ERROR_SUCCESS;
  });
}

// Opens the levels that exist and adds the missing ones in the caller's spelling, all in one
// locked change.
LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, uint32_t, REGSAM, HKEY* result,
                        uint32_t* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::vector<std::string> names;
  if (const LSTATUS status = ParseSubKey(subKey, names); status != ERROR_SUCCESS) return status;
  std::string path;
  std::string storeDirectory;
  bool created = false;
  const LSTATUS status =
      ChangeStore(key, [&](Hive& hive, const std::string& directory, bool& changed) {
        path = key->path;
        storeDirectory = directory;
        for (const std::string& name : names) {
          const std::string child = JoinPath(path, name);
          // The pointer is used only before the push_back below, which could move the entries.
          if (const Key* found = FindKey(hive, child)) {
            path = found->path;
            continue;
          }
          hive.push_back(Key{child, {}});
          path = child;
          created = changed = true;
        }
        return ERROR_SUCCESS;
      });
  // The handle is made only after the store was saved, so a failed save hands out no key. That is
  // why the path and directory are carried out of the callback.
  if (status != ERROR_SUCCESS) return status;
  *result = new RegistryKey{key->root, false, storeDirectory, path};
  if (disposition != nullptr) {
    *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  }
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  // The predefined roots are not heap objects; closing one succeeds and does nothing.
  if (!key->predefined) delete key;
  return ERROR_SUCCESS;
}

// A null data pointer asks for the type and length only. For a value of 6 bytes and a buffer of 4,
// the call stores the type, sets the size to 6, leaves the buffer untouched and returns
// ERROR_MORE_DATA.
LSTATUS RegQueryValueExA(HKEY key, const char* valueName, uint32_t* type, uint8_t* data,
                         uint32_t* size) {
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  return ReadStore(key, [&](Hive& hive, const std::string&) {
    const Value* value = FindValue(FindKey(hive, key->path), valueName);
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    if (type != nullptr) *type = value->type;
    const auto length = static_cast<uint32_t>(value->data.size());
    if (size == nullptr) return ERROR_SUCCESS;
    // The caller's capacity must be read before the same variable receives the value's length.
    const uint32_t room = *size;
    *size = length;
    if (data == nullptr) return ERROR_SUCCESS;
    if (room < length) return ERROR_MORE_DATA;
    std::memcpy(data, value->data.data(), length);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegSetValueExA(HKEY key, const char* valueName, uint32_t type, const uint8_t* data,
                       uint32_t size) {
  if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_DWORD) return ERROR_INVALID_PARAMETER;
  // A REG_DWORD is exactly 4 bytes, and null data is accepted only for a length of 0. Text is
  // stored byte for byte as given, with no terminator added or checked.
  if ((type == REG_DWORD && size != 4) || (data == nullptr && size != 0)) {
    return ERROR_INVALID_PARAMETER;
  }
  const std::string name = valueName == nullptr ? std::string() : std::string(valueName);
  const std::string bytes =
      size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
  return ChangeStore(key, [&](Hive& hive, const std::string&, bool& changed) {
    Key& entry = KeyEntry(hive, key->path);
    if (Value* value = FindValue(&entry, name.c_str())) {
      // The comparison must come before the assignments. Setting a value to what it already holds
      // then leaves the store file unwritten.
      changed = value->type != type || value->data != bytes;
      value->type = type;
      value->data = bytes;
    } else {
      // This also covers an entry that KeyEntry has just added, since a new entry has no values.
      entry.values.push_back(Value{name, type, bytes});
      changed = true;
    }
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValueA(HKEY key, const char* valueName) {
  return ChangeStore(key, [&](Hive& hive, const std::string&, bool& changed) {
    Key* entry = FindKey(hive, key->path);
    const Value* value = FindValue(entry, valueName);
    // Covers a root without an entry too, because FindValue passes the null key through. Past this
    // line entry is not null.
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    entry->values.erase(entry->values.begin() + (value - entry->values.data()));
    changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteKeyA(HKEY key, const char* subKey) {
  std::vector<std::string> names;
  if (const LSTATUS status = ParseSubKey(subKey, names); status != ERROR_SUCCESS) return status;
  // An empty subkey would mean the key itself, which this call does not delete.
  if (names.empty()) return ERROR_INVALID_PARAMETER;
  return ChangeStore(key, [&](Hive& hive, const std::string&, bool& changed) {
    std::string path = key->path;
    for (const std::string& name : names) path = JoinPath(path, name);
    const Key* target = FindKey(hive, path);
    if (target == nullptr) return ERROR_FILE_NOT_FOUND;
    // ChildBelow gives nothing for the target itself, so only keys truly below it block the
    // deletion. RegDeleteTreesA is the call that removes a key together with its subkeys.
    for (const Key& other : hive) {
      if (ChildBelow(target->path, other.path)) return ERROR_ACCESS_DENIED;
    }
    hive.erase(hive.begin() + (target - hive.data()));
    changed = true;
    return ERROR_SUCCESS;
  });
}

// The list is built anew at every call, so an index is steady only while the keys are. With A, B
// and C, deleting A after reading index 0 makes index 1 give C and skips B.
LSTATUS RegEnumKeyExA(HKEY key, uint32_t index, std::string& name) {
  return ReadStore(key, [&](Hive& hive, const std::string&) {
    std::vector<std::string> children;
    for (const Key& entry : hive) {
      const std::optional<std::string> child = ChildBelow(key->path, entry.path);
      if (!child) continue;
      const std::u16string folded = Fold(*child);
      // Deeper keys repeat their ancestor: "App" and "App\Window" both yield "App", which must be
      // listed once.
      const bool known = std::any_of(children.begin(), children.end(),
                                     [&](const std::string& c) { return Fold(c) == folded; });
      if (!known) children.push_back(*child);
    }
    // The order comes from the folded names, so it does not depend on where the entries lie in the
    // store.
    std::sort(children.begin(), children.end(),
              [](const std::string& a, const std::string& b) { return Fold(a) < Fold(b); });
    if (index >= children.size()) return ERROR_NO_MORE_ITEMS;
    name = children[index];
    return ERROR_SUCCESS;
  });
}

// Applies many text values with one lock, one load and at most one save, so either all of them
// reach the file or none does. Missing keys are created. Every subkey is checked before the lock
// is taken.
LSTATUS RegSetStringValuesA(HKEY key, const std::vector<RegistryStringSetting>& settings) {
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  for (const RegistryStringSetting& setting : settings) {
    std::vector<std::string> names;
    if (const LSTATUS status = ParseSubKey(setting.subKey.c_str(), names); status != ERROR_SUCCESS) {
      return status;
    }
  }
  return ChangeStore(key, [&](Hive& hive, const std::string&, bool& changed) {
    // Keys found once by their folded path, so that many settings do not search the store each.
    std::unordered_map<std::u16string, std::size_t> byPath;
    // emplace keeps the first of two equal paths, the same one that FindKey would return.
    for (std::size_t i = 0; i < hive.size(); ++i) byPath.emplace(Fold(hive[i].path), i);
    // Returns an index and not a reference, because push_back can move the entries. The map must
    // gain each new key too, or a later setting would add it twice.
    auto keyAt = [&](const std::string& path) -> std::size_t {
      const std::u16string folded = Fold(path);
      const auto found = byPath.find(folded);
      if (found != byPath.end()) return found->second;
      hive.push_back(Key{path, {}});
      byPath.emplace(folded, hive.size() - 1);
      changed = true;
      return hive.size() - 1;
    };
    for (const RegistryStringSetting& setting : settings) {
      std::string path = key->path;
      for (const std::string& name : SplitRegistryPath(setting.subKey)) {
        // Continues from the stored spelling, so a new subkey goes under its parent as that is
        // written in the store.
        path = hive[keyAt(JoinPath(path, name))].path;
      }
      // With an empty subkey this is the handle's own key, and for a root it may create the entry.
      // No key is added while the reference is in use.
      Key& entry = hive[keyAt(path)];
      // The terminating null is part of the stored data: "abc" takes 4 bytes.
      const std::string bytes = setting.text + '\0';
      if (Value* value = FindValue(&entry, setting.valueName.c_str())) {
        if (value->type != REG_SZ || value->data != bytes) changed = true;
        value->type = REG_SZ;
        value->data = bytes;
      } else {
        entry.values.push_back(Value{setting.valueName, REG_SZ, bytes});
        changed = true;
      }
    }
    return ERROR_SUCCESS;
  });
}

// Removes several keys with everything below them in a single pass and a single save. A subkey
// that is not there is no error.
LSTATUS RegDeleteTreesA(HKEY key, const std::vector<std::string>& subKeys) {
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  std::vector<std::u16string> paths;
  for (const std::string& subKey : subKeys) {
    std::vector<std::string> names;
    if (const LSTATUS status = ParseSubKey(subKey.c_str(), names); status != ERROR_SUCCESS) {
      return status;
    }
    // Returns before anything is changed, even when earlier subkeys in the list were valid.
    if (names.empty()) return ERROR_INVALID_PARAMETER;
    std::string path = key->path;
    for (const std::string& name : names) path = JoinPath(path, name);
    paths.push_back(Fold(path));
  }
  return ChangeStore(key, [&](Hive& hive, const std::string&, bool& changed) {
    const std::size_t before = hive.size();
    std::erase_if(hive, [&](const Key& entry) {
      const std::u16string folded = Fold(entry.path);
      // The character after the prefix must be a backslash: for "APP", the key "APP\X" goes but
      // "APPLE" stays.
      for (const std::u16string& path : paths) {
        // The key itself, or a key below it.
        if (folded == path ||
            (folded.size() > path.size() && folded.compare(0, path.size(), path) == 0 &&
             folded[path.size()] == u'\\')) {
          return true;
        }
      }
      return false;
    });
    // Comparing the counts is enough because this change only removes; with nothing removed the
    // file is not rewritten.
    changed = hive.size() != before;
    return ERROR_SUCCESS;
  });
}

}  // namespace platform
