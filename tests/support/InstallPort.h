#pragma once
// The test port installed as the display's port; header-only, so that support code linking no kit
// library does not need one.
#include <memory>
#include <string>

#include "kit/platform/Display.h"
#include "kit/platform/TestPort.h"

namespace testsupport {

/// Installs a fresh test port whose resource bundle is the given folder, replacing any port before it.
inline std::shared_ptr<kit::TestPort> installPort(const std::string& bundle = ".") {
    auto port = std::make_shared<kit::TestPort>();
    port->resourceDirectory = bundle;
    kit::Display::getInstance().setPort(port);
    return port;
}

}  // namespace testsupport
