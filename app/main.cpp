// The process entry point: installs the platform port and hands the process to the start-up class.
#include <cstdlib>
#include <iostream>
#include <string>
#include <type_traits>
#include <vector>

#include "app/free/BandoraStub.h"
#include "kit/port/DesktopPort.h"
#include "kit/port/HeadlessPort.h"

namespace {

// The platform this process runs on; choosing another port is this one line.
using PlatformPort = kit::DesktopPort;

template <typename Port>
int run(const std::vector<std::string>& arguments) {
    Port port;
    bandorafree::BandoraStub::main(arguments);
    if constexpr (std::is_same_v<Port, kit::HeadlessPort>) {
        // A port without a screen returns from the application loop at once.
        port.waitForIdle();
        std::cerr << "bandora-free: no display port available; the application started without a screen and "
                     "stops.\n";
        port.terminate();
        return EXIT_FAILURE;
    }
    // A windowed port ends the process itself when its window closes.
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    return run<PlatformPort>(std::vector<std::string>(argv + 1, argv + argc));
}
