// Installs a symbol class table for a transfer test. Kept in its own file: the class header
// and the parse-tree header both name the first anonymous symbol.
#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

// Installs classes (class number, symbol names) until the returned guard is destroyed.
std::shared_ptr<void> InstallSymbolClasses(
    std::initializer_list<std::pair<int, std::initializer_list<std::string_view>>> classes);
