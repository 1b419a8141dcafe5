#pragma once
#include <memory>
#include <string>

namespace kit {

class Image;

/// Where an animation element finds its image by id when it is first drawn. Implemented above this
/// layer (the resource reader answers the image entries it has read).
class ImageSource {
public:
    virtual ~ImageSource() = default;
    /// The image known under id, or null when there is none (yet).
    virtual std::shared_ptr<Image> getImage(const std::string& id) = 0;
};

}  // namespace kit
