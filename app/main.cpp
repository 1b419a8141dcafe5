// The process entry point: reads the command line, checks that text can be drawn, installs the platform
// port and hands the process to the start-up class.
#include <getopt.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/free/BandoraStub.h"
#include "kit/graphics/Font.h"
#include "kit/port/DesktopPort.h"
#include "kit/port/HeadlessPort.h"
#include "kit/port/TerminationSignals.h"

#ifndef BANDORA_VERSION
#define BANDORA_VERSION "unknown"
#endif

namespace {

// The platform this process runs on; choosing another port is this one line.
using PlatformPort = kit::DesktopPort;

// Exit code of a command-line mistake, as getopt-based tools use it.
constexpr int kUsageError = 2;

constexpr const char* kUsage = R"(Usage: bandora-free [OPTION]...
A pocket reference for two-way radio users: channels, frequencies and CTCSS
tones of eleven radio services, and the nearest channel of every service for
a frequency.

  -h, --help     show this help and exit
      --version  show the version and exit

The program takes no operands. Exit status: 0 when the window is closed, 1 when
it cannot start, loses its display or cannot write an answer, 2 for an unknown
option or an operand, 128 + N after signal N (SIGTERM, SIGINT, SIGHUP).

Settings are environment variables; none is needed, and nothing is sent
anywhere unless an address is set:
  BANDORA_DENSITY            the kit's density, 10 to 100 (30 medium, 40 high,
                             50 very high); default: from the screen's DPI
  BANDORA_BUNDLE_DIR         folder holding theme.res; default:
                             ../share/bandora-free next to the program, or the
                             build's bundle/ folder
  BANDORA_PREFS_DIR          folder of the preferences file; default:
                             $XDG_CONFIG_HOME/bandora-free,
                             else ~/.config/bandora-free
  BANDORA_REGISTRATION_URL   first-launch device registration address: https,
                             or plain http only to this machine; scheme, host
                             and port only; default empty: no request
  BANDORA_ANALYTICS_URL      address page-visit hits are posted to;
                             default empty: dropped
  BANDORA_ANALYTICS_TRACKING_ID
                             analytics tracking identifier; default empty
  BANDORA_ANALYTICS_DOMAIN   analytics domain; default bandora.example
  BANDORA_BUNDLE_ID          bundle identifier sent with the registration;
                             default org.example.bandorafree
  BANDORA_DEVELOPER_EMAIL    developer address sent with the registration;
                             default developer@bandora.example
  BANDORA_SHOP_HOST          host of the partner shop link;
                             default kelvaro.example
  BANDORA_SHOP_DOMAIN        shop name shown when the promotion image is
                             missing; default: the shop host
  BANDORA_NET_CONNECT_TIMEOUT_MS
                             connect timeout of every request; default 10000
  BANDORA_NET_TIMEOUT_MS     total timeout of every request; default 30000
  BANDORA_NET_MAX_RESPONSE_BYTES
                             largest reply accepted; default 1048576
  BANDORA_RESOURCE_MAX_BYTES most memory reading one resource file may take;
                             default 268435456
  BANDORA_SOAK_SEED          seed of the application's random-action soak test
                             (tests only)

The window, its keys and its mouse: see bandora-free(1).
)";

// Answers the exit code when the command line asks for something other than the window (help, version,
// or a mistake); the arguments left over otherwise.
struct CommandLine {
    bool exit = false;
    int exitCode = EXIT_SUCCESS;
    std::vector<std::string> arguments;
};

CommandLine readCommandLine(int argc, char** argv) {
    // Every argument leads to an answer (help, version or a refusal), never to the window: the
    // termination signals act by their default action again while it is written.
    if (argc > 1) kit::TerminationSignals::unblock();
    enum { kVersion = 1000 };
    static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, kVersion},
                                      {nullptr, 0, nullptr, 0}};
    CommandLine result;
    // The answer to --help or --version is all the program does: when it cannot be written (a full
    // disk, a closed pipe), the exit status says so.
    auto answer = [&result](const std::string& text) {
        result.exit = true;
        std::cout << text << std::flush;
        if (!std::cout) {
            std::cerr << "bandora-free: cannot write to standard output\n";
            result.exitCode = EXIT_FAILURE;
        }
        return result;
    };
    auto mistake = [&result] {
        result.exit = true;
        std::cerr << "Try 'bandora-free --help' for more information.\n";
        result.exitCode = kUsageError;
        return result;
    };
    // getopt prints its own one-line complaint (naming the option) before answering '?'.
    for (int c; (c = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1;) {
        switch (c) {
            case 'h':
                return answer(kUsage);
            case kVersion:
                return answer(std::string("bandora-free ") + BANDORA_VERSION + "\n");
            default:
                return mistake();
        }
    }
    // The program takes no operands; one given is a mistake, not something to ignore.
    if (optind < argc) {
        std::cerr << "bandora-free: unexpected argument '" << argv[optind] << "'\n";
        return mistake();
    }
    return result;
}

template <typename Port, typename... PortArguments>
int runWith(const std::vector<std::string>& arguments, const PortArguments&... portArguments) {
    Port port(portArguments...);
    bandorafree::BandoraStub::main(arguments);
    if constexpr (std::is_same_v<Port, kit::HeadlessPort>) {
        // A port without a screen returns from the application loop at once.
        port.waitForIdle();
        std::cerr << "bandora-free: no display port available; the application started without a screen and "
                     "stops.\n";
        port.end(EXIT_FAILURE);
    }
    // A windowed port ends the process itself, whatever ends it.
    return EXIT_SUCCESS;
}

// Without any font every label, field and picker would be blank; better to stop and say why.
std::optional<std::string> missingFont() {
    if (kit::Font::isSystemFontAvailable()) return std::nullopt;
    return "bandora-free: no usable font found; install one, for example the package fonts-dejavu-core.";
}

template <typename Port>
int run(const std::vector<std::string>& arguments) {
    if constexpr (std::is_same_v<Port, kit::DesktopPort>) {
        // Asked once the display is up, so starting fontconfig overlaps connecting to the display.
        kit::DesktopPort::Options options;
        options.startCheck = missingFont;
        return runWith<Port>(arguments, options);
    } else {
        if (auto refusal = missingFont()) {
            std::cerr << *refusal << "\n";
            return EXIT_FAILURE;
        }
        return runWith<Port>(arguments);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything else: a termination signal that comes before the port watches for it waits for
    // the port, instead of ending the process by its default action with nothing closed.
    kit::TerminationSignals::blockEarly();
    CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exit) return commandLine.exitCode;
    return run<PlatformPort>(commandLine.arguments);
}
