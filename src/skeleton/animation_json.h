#pragma once
// Internal to the reader: one animation from its JSON object, against the bones, slots and events already read.
#include <memory>
#include <string>

#include "skeleton/animation.h"
#include "skeleton/json_fields.h"
#include "skeleton/skeleton_data.h"

namespace skeleton::json_fields {

std::unique_ptr<Animation> readAnimation(const std::string& name, const Json& animation, const SkeletonData& data,
                                         float scale);

}  // namespace skeleton::json_fields
