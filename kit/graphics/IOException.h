#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace kit {

/// The kit's I/O error: unreadable or undecodable input (image bytes, font files, bundle files).
/// Callers that report I/O errors to their own callers may catch it as std::runtime_error.
class IOException : public std::runtime_error {
public:
    explicit IOException(const std::string& message) : std::runtime_error(message) {}
    /// An error whose message is fixed, with a diagnosis for whoever has to fix the cause (where the
    /// input was looked for and what was wrong there), which a report prints on a line of its own.
    IOException(const std::string& message, std::string diagnosis)
        : std::runtime_error(message),
          diagnosis_(std::make_shared<const std::string>(std::move(diagnosis))) {}

    /// The diagnosis, empty when the message says it all.
    const std::string& diagnosis() const {
        static const std::string none;
        return diagnosis_ ? *diagnosis_ : none;
    }

private:
    // Shared, so that copying the exception cannot throw.
    std::shared_ptr<const std::string> diagnosis_;
};

}  // namespace kit
