// A mask: its node's children are drawn and touched only inside the node's rectangle.
#pragma once

#include "engine/core/component.h"

namespace engine {

class Mask : public Component {
 public:
  bool ClipsChildren() const override { return true; }
};

}  // namespace engine
