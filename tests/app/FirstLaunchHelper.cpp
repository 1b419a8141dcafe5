// One launch of the application on the headless port, for tests that run several at once: uses the
// preferences folder argv[1] and the registration service argv[2], starts once a byte (or the end of
// input) arrives on stdin, and returns once its registration, if it made one, has been answered.
#include <unistd.h>

#include "tests/app/AppHarness.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    apptest::HarnessOptions options;
    options.recordVisits = false;
    options.preferencesDir = argv[1];
    options.registrationUrl = argv[2];
    apptest::AppHarness harness(options);
    char go = 0;
    (void)!::read(STDIN_FILENO, &go, 1);
    harness.launch();
    harness.drainNetwork();
    return 0;
}
