// Reads arbitrary bytes as an address the kit would send to, the way a settings value or a request's
// address reaches the parser. Besides crashes and undefined behaviour it checks what the network queue
// relies on: an accepted address's normal form reads again as the same address (so what was decided
// about it holds for what the network library is handed), and every refusal is one line of text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "kit/services/ServiceAddress.h"

namespace {

using kit::ServiceAddress;

void requireOneLine(const std::invalid_argument& refusal) {
    std::string text = refusal.what();
    if (text.empty() || text.find_first_of("\r\n") != std::string::npos) __builtin_trap();
}

void requireSameAddress(const ServiceAddress& first, const ServiceAddress& again) {
    if (again.url() != first.url() || again.scheme() != first.scheme() || again.host() != first.host() ||
        again.port() != first.port() || again.isLoopback() != first.isLoopback() ||
        again.hasUserInfo() != first.hasUserInfo()) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ServiceAddress address = ServiceAddress::parse(text);
        try {
            requireSameAddress(address, ServiceAddress::parse(address.url()));
        } catch (const std::invalid_argument&) {
            __builtin_trap();  // the normal form of an accepted address is refused
        }
    } catch (const std::invalid_argument& refusal) {
        requireOneLine(refusal);
    }
    for (ServiceAddress::Form form : {ServiceAddress::Form::Full, ServiceAddress::Form::Origin}) {
        try {
            ServiceAddress address = ServiceAddress::parseToSend(text, form);
            // What the rule promises of every address it lets through, and again of its normal form.
            bool secure = address.scheme() == "https" || (address.scheme() == "http" && address.isLoopback());
            if (!secure || address.hasUserInfo() || address.hasFragment()) __builtin_trap();
            try {
                ServiceAddress::parseToSend(address.url(), form);
            } catch (const std::invalid_argument&) {
                __builtin_trap();
            }
        } catch (const std::invalid_argument& refusal) {
            requireOneLine(refusal);
        }
    }
    return 0;
}
