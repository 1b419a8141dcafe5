/*
 * Handles the registration reply: network failures and error codes are ignored. The first 8 reply
 * bytes become the stored device identifier.
 */
#include "app/free/DeviceRegistrationRequest.h"

#include <cstdint>
#include <stdexcept>

#include "kit/services/Preferences.h"

namespace bandorafree {

void DeviceRegistrationRequest::handleException(const std::exception& /*failure*/) {}

void DeviceRegistrationRequest::handleErrorResponseCode(int /*code*/, const std::string& /*message*/) {}

void DeviceRegistrationRequest::readResponse(std::istream& input) {
    char bytes[8];
    input.read(bytes, sizeof bytes);
    // A short reply throws and nothing is stored.
    if (input.gcount() != static_cast<std::streamsize>(sizeof bytes)) {
        throw std::runtime_error("device registration reply shorter than 8 bytes");
    }
    std::uint64_t value = 0;
    // Big-endian: the first byte is most significant. The uint8_t cast stops negative chars from
    // sign-extending over the earlier bytes.
    for (char byte : bytes) value = (value << 8) | static_cast<std::uint8_t>(byte);
    kit::Preferences::set("DeviceId__$", static_cast<std::int64_t>(value));
}

}  // namespace bandorafree
