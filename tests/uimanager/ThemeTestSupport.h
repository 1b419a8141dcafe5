#pragma once
// Helpers shared by the theme manager's tests.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "resources/ThemeTable.h"
#include "tests/support/InstallPort.h"
#include "tests/support/TestSupport.h"

namespace themetest {

/// A test port whose resource bundle is this folder's data directory.
inline std::shared_ptr<kit::TestPort> installTestPort() {
    return testsupport::installPort(testsupport::dataDir().string());
}

/// One theme key and its value; a text literal is a text, never the flag.
struct Key {
    std::string key;
    kit::ThemeValue value;
    Key(std::string k, const char* text) : key(std::move(k)), value(std::string(text)) {}
    Key(std::string k, kit::ThemeValue v) : key(std::move(k)), value(std::move(v)) {}
};

inline kit::ThemeTable theme(const std::vector<Key>& keys) {
    kit::ThemeTable table;
    table.put("name", "Theme");
    for (const Key& k : keys) table.put(k.key, k.value);
    return table;
}

/// A bundle file as hexadecimal digits, the way themes write images inline.
inline std::string hexOfDataFile(const std::string& name) {
    std::string hex;
    for (std::uint8_t b : testsupport::readFileBytes(testsupport::dataDir() / name)) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    return hex;
}

}  // namespace themetest
