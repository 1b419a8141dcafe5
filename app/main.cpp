// The process entry point: installs the platform port and hands the process to the start-up class.
#include <cstdlib>
#include <iostream>
#include <string>
#include <type_traits>
#include <vector>

#include "app/free/BandoraStub.h"
#include "kit/port/HeadlessPort.h"

namespace {

// The platform this process runs on; choosing another port is this one line.
using PlatformPort = kit::HeadlessPort;

}  // namespace

int main(int argc, char** argv) {
    PlatformPort port;
    bandorafree::BandoraStub::main(std::vector<std::string>(argv + 1, argv + argc));
    if constexpr (std::is_same_v<PlatformPort, kit::HeadlessPort>) {
        // A port without a screen returns from the application loop at once.
        port.waitForIdle();
        std::cerr << "bandora-free: no display port available; the application started without a screen and stops.\n";
        port.terminate();
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
