#pragma once
#include <exception>
#include <istream>
#include <string>

#include "kit/services/ConnectionRequest.h"

namespace bandorafree {

/// The once-per-installation registration: its reply's first 8 bytes, a big-endian signed 64-bit
/// device identifier, are stored as the preference "DeviceId__$". Every failure is ignored.
class DeviceRegistrationRequest : public kit::ConnectionRequest {
protected:
    void handleException(const std::exception& failure) override;
    void handleErrorResponseCode(int code, const std::string& message) override;
    void readResponse(std::istream& input) override;
};

}  // namespace bandorafree
