#pragma once
#include <stdexcept>
#include <string>

namespace kit {

/// Raised when a UI operation is called from a thread other than the EDT.
class EdtViolation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Throws EdtViolation naming the operation unless the calling thread is the EDT.
void assertEdt(const char* operation);

}  // namespace kit

/// Every UI operation that reads or changes the component tree starts with this.
#define KIT_ASSERT_EDT() ::kit::assertEdt(__func__)
