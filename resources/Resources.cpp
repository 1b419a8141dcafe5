#include "resources/Resources.h"

#include "resources/ResourceInput.h"

namespace kit {

Resources::Resources(std::istream& stream, int dpi) : dpi_(dpi) { (void)stream; }

Resources::~Resources() = default;

}  // namespace kit
