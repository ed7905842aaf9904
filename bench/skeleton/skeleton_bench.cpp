// The per-frame cost of one animated skeleton: state update, apply, world transform and the quad of every
// slot, for a 20-bone, 20-slot figure whose every bone and slot is keyed.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "skeleton/animation_state.h"
#include "skeleton/region_attachment.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_json.h"

namespace {

// Returns JSON text: root plus bone1 to bone19, each the child of the one before, so the 20 bones
// form one chain; each bone has a slot with a same-named region attachment, and the "wave"
// animation keys every bone's rotate, translate and scale and every slot's color.
std::string twentyBoneFigure() {
  using nlohmann::json;
  json bones = json::array({{{"name", "root"}}});
  json slots = json::array();
  json skin = json::object();
  json boneTimelines = json::object();
  json slotTimelines = json::object();
  for (int i = 1; i < 20; ++i) {
    const std::string name = "bone" + std::to_string(i);
    const std::string parent = i == 1 ? "root" : "bone" + std::to_string(i - 1);
    bones.push_back({{"name", name}, {"parent", parent}, {"length", 30}, {"x", 30}, {"rotation", 10}});
  }
  for (int i = 0; i < 20; ++i) {
    const std::string bone = i == 0 ? "root" : "bone" + std::to_string(i);
    const std::string slot = "slot" + std::to_string(i);
    slots.push_back({{"name", slot}, {"bone", bone}, {"attachment", slot}});
    // The skin maps slot name, then attachment name, to a 30 x 12 region offset 15 along its bone.
    skin[slot][slot] = {{"x", 15}, {"width", 30}, {"height", 12}};
    const json bezier = json::array({0.25, 0.1, 0.25, 1});
    // Rotation goes 0, 20, 0 over one second, with a bezier curve on the first segment;
    // translation ends at (5, -5) and scale at (1.2, 0.9).
    boneTimelines[bone] = {
        {"rotate",
         {{{"time", 0}, {"angle", 0}, {"curve", bezier}}, {{"time", 0.5}, {"angle", 20}}, {{"time", 1}, {"angle", 0}}}},
        {"translate", {{{"time", 0}, {"x", 0}, {"y", 0}}, {{"time", 1}, {"x", 5}, {"y", -5}}}},
        {"scale", {{{"time", 0}, {"x", 1}, {"y", 1}, {"curve", bezier}}, {{"time", 1}, {"x", 1.2}, {"y", 0.9}}}}};
    slotTimelines[slot] = {{"color", {{{"time", 0}, {"color", "ffffffff"}}, {{"time", 1}, {"color", "ff8080c0"}}}}};
  }
  json file = {{"bones", bones},
               {"slots", slots},
               {"skins", {{"default", skin}}},
               {"animations", {{"wave", {{"bones", boneTimelines}, {"slots", slotTimelines}}}}}};
  return file.dump();
}

void BM_SkeletonFrame(benchmark::State& state) {
  skeleton::SkeletonJson reader(std::make_unique<skeleton::PlainAttachmentLoader>());
  reader.setScale(0.25f);
  const auto data = reader.readSkeletonData(twentyBoneFigure());
  // A failed read reports the reader's own error text.
  if (!data) {
    state.SkipWithError(reader.error().c_str());
    return;
  }
  skeleton::Skeleton figure(data);
  skeleton::AnimationState animation(data);
  // Track 0 loops, so the one-second animation keeps playing however long the benchmark runs.
  animation.setAnimation(0, "wave", true);
  // One quad is reused for every slot.
  skeleton::Quad quad;
  for (auto _ : state) {
    // The order matters: advance time, apply the animation's poses, then compute world transforms,
    // which the quads are built from.
    figure.update(1 / 60.0f);
    animation.update(1 / 60.0f);
    animation.apply(figure);
    figure.updateWorldTransform();
    for (const skeleton::Slot& slot : figure.slots()) {
      // The cast relies on every attachment being a region, which holds because the figure defines
      // only regions.
      if (slot.attachment() == nullptr) continue;
      static_cast<const skeleton::RegionAttachment*>(slot.attachment())->updateQuad(slot, true, quad);
      benchmark::DoNotOptimize(quad);
    }
  }
  state.SetLabel("one skeleton, one frame");
}
BENCHMARK(BM_SkeletonFrame);

}  // namespace
