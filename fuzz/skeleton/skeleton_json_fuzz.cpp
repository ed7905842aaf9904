// Any bytes as skeleton JSON: the reader never crashes or throws, a refusal always says why, and data it accepts
// can be posed and played through every animation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "skeleton/animation.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  skeleton::SkeletonJson reader(std::make_unique<skeleton::PlainAttachmentLoader>());
  const auto skeletonData = reader.readSkeletonData(fuzz::asText(data, size));
  if (!skeletonData) {
    if (reader.error().empty()) std::abort();
    return 0;
  }
  skeleton::Skeleton figure(skeletonData);
  figure.setToSetupPose();
  figure.updateWorldTransform();
  std::vector<skeleton::Event> events;
  for (const auto& animation : skeletonData->animations) {
    // Before the start, through it in quarters, and past the end.
    float last = -1;
    for (int quarter = 0; quarter <= 5; ++quarter) {
      const float time = animation->duration() * static_cast<float>(quarter) / 4;
      animation->apply(figure, last, time, true, &events);
      figure.updateWorldTransform();
      last = time;
    }
  }
  return 0;
}
