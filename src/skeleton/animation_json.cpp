/*
 * Turns an animation's JSON object into timelines: bone rotate, translate and scale, slot
 * attachment and colour, draw order, then events. Each key is taken in time order, and each name
 * is looked up in the skeleton data already read. A missing name or a member of the wrong shape
 * throws, so no animation is built from a partial read. All timelines go into one list that
 * Animation takes over and gets its duration from.
 */
#include "skeleton/animation_json.h"

#include <vector>

namespace skeleton::json_fields {

namespace {

using Timelines = std::vector<std::unique_ptr<Timeline>>;

// Bone timelines; kinds this runtime does not animate (shear and the like) are skipped.
void readBoneTimelines(const Json& bones, const SkeletonData& data, float scale, Timelines& out) {
  // Each member names a bone, and its object maps a timeline kind to that kind's keys.
  for (const auto& [boneName, timelines] : bones.items()) {
    const int bone = data.findBone(boneName);
    if (bone < 0) throw ReadError("Bone not found: " + boneName);
    if (!timelines.is_object()) throw invalid("timelines of bone " + boneName + " are not an object");
    for (const auto& [kind, keys] : timelines.items()) {
      if (kind == "rotate") {
        auto timeline = std::make_unique<RotateTimeline>(bone);
        for (const Json* key : keysInTimeOrder(keys)) {
          // The angle comes from "angle" when that member is present, otherwise from "value", and
          // is 0 when neither is there.
          const float angle = member(*key, "angle") ? number(*key, "angle", 0) : number(*key, "value", 0);
          timeline->addKey(keyTime(*key), angle, curve(*key));
        }
        out.push_back(std::move(timeline));
      } else if (kind == "translate") {
        auto timeline = std::make_unique<TranslateTimeline>(bone);
        for (const Json* key : keysInTimeOrder(keys)) {
          // Translations are lengths, so they take the reader's scale. Scale keys are ratios, so
          // they are not scaled and default to 1 rather than 0.
          timeline->addKey(keyTime(*key), number(*key, "x", 0) * scale, number(*key, "y", 0) * scale, curve(*key));
        }
        out.push_back(std::move(timeline));
      } else if (kind == "scale") {
        auto timeline = std::make_unique<ScaleTimeline>(bone);
        for (const Json* key : keysInTimeOrder(keys)) {
          timeline->addKey(keyTime(*key), number(*key, "x", 1), number(*key, "y", 1), curve(*key));
        }
        out.push_back(std::move(timeline));
      }
    }
  }
}

void readSlotTimelines(const Json& slots, const SkeletonData& data, Timelines& out) {
  for (const auto& [slotName, timelines] : slots.items()) {
    const int slot = data.findSlot(slotName);
    if (slot < 0) throw ReadError("Slot not found: " + slotName);
    if (!timelines.is_object()) throw invalid("timelines of slot " + slotName + " are not an object");
    for (const auto& [kind, keys] : timelines.items()) {
      if (kind == "attachment") {
        auto timeline = std::make_unique<AttachmentTimeline>(slot);
        for (const Json* key : keysInTimeOrder(keys)) {
          const Json* name = member(*key, "name");
          if (name != nullptr && !name->is_string()) throw invalid("\"name\" is not a string");
          // A key with no "name" member passes an empty optional. A name that is present must be a
          // string.
          timeline->addKey(keyTime(*key), name ? std::optional(name->get<std::string>()) : std::nullopt);
        }
        out.push_back(std::move(timeline));
      } else if (kind == "color" || kind == "rgba") {
        auto timeline = std::make_unique<ColorTimeline>(slot);
        for (const Json* key : keysInTimeOrder(keys))
          timeline->addKey(keyTime(*key), color(*key, "color"), curve(*key));
        out.push_back(std::move(timeline));
      }
    }
  }
}

// A key's "offsets" move the named slots from their setup place; the others keep their relative order.
std::vector<int> drawOrderFromOffsets(const Json& key, const SkeletonData& data) {
  const Json* offsets = arrayMember(key, "offsets");
  if (offsets == nullptr) return {};
  const int count = static_cast<int>(data.slots.size());
  // order[place] will hold the setup index of the slot drawn at that place, with -1 marking a
  // place not yet filled. The vector unchanged collects, in setup order, every slot that no offset
  // names.
  std::vector<int> order(count, -1);
  std::vector<int> unchanged;
  int original = 0;
  for (const Json& offset : *offsets) {
    const std::string slotName = text(offset, "slot", "");
    const int slot = data.findSlot(slotName);
    if (slot < 0) throw ReadError("Slot not found: " + slotName);
    // Offsets must name slots in rising setup order, each at most once. A repeated slot lies below
    // original, because original has already moved past it.
    if (slot < original) throw invalid("draw order offsets are not in slot order");
    while (original < slot) unchanged.push_back(original++);
    // Wide enough that no offset an int holds can overflow it; the range check below rejects the far ones.
    const long long place = original + static_cast<long long>(integer(offset, "offset", 0));
    // A place outside the slot list, or one already taken by an earlier offset, is refused.
    if (place < 0 || place >= count || order[place] != -1) throw ReadError("Invalid draw order offset: " + slotName);
    order[place] = original++;
  }
  while (original < count) unchanged.push_back(original++);
  // The unnamed slots fill the places left over, in order; their counts match because every slot
  // is either placed or in unchanged. For example, with four slots and slot 1 offset by 2,
  // order[3] becomes 1 and unchanged holds 0, 2, 3, so the order is 0, 2, 3, 1.
  auto next = unchanged.begin();
  for (int& index : order) {
    if (index == -1) index = *next++;
  }
  return order;
}

void readDrawOrder(const Json& keys, const SkeletonData& data, Timelines& out) {
  auto timeline = std::make_unique<DrawOrderTimeline>();
  for (const Json* key : keysInTimeOrder(keys)) timeline->addKey(keyTime(*key), drawOrderFromOffsets(*key, data));
  out.push_back(std::move(timeline));
}

// Every key must name an event from the skeleton data. Its int, float and string fall back to that
// event's own values when the key leaves them out.
void readEvents(const Json& keys, const SkeletonData& data, Timelines& out) {
  auto timeline = std::make_unique<EventTimeline>();
  for (const Json* key : keysInTimeOrder(keys)) {
    const std::string name = text(*key, "name", "");
    const EventData* eventData = data.findEvent(name);
    if (eventData == nullptr) throw ReadError("Event not found: " + name);
    timeline->addKey(Event{.data = eventData,
                           .time = keyTime(*key),
                           .intValue = integer(*key, "int", eventData->intValue),
                           .floatValue = number(*key, "float", eventData->floatValue),
                           .stringValue = text(*key, "string", eventData->stringValue)});
  }
  out.push_back(std::move(timeline));
}

}  // namespace

std::unique_ptr<Animation> readAnimation(const std::string& name, const Json& animation, const SkeletonData& data,
                                         float scale) {
  if (!animation.is_object()) throw invalid("animation " + name + " is not an object");
  Timelines timelines;
  if (const Json* bones = objectMember(animation, "bones")) readBoneTimelines(*bones, data, scale, timelines);
  if (const Json* slots = objectMember(animation, "slots")) readSlotTimelines(*slots, data, timelines);
  // The lower-case "draworder" is read only when "drawOrder" is absent.
  const Json* drawOrder =
      member(animation, "drawOrder") ? arrayMember(animation, "drawOrder") : arrayMember(animation, "draworder");
  if (drawOrder != nullptr) readDrawOrder(*drawOrder, data, timelines);
  if (const Json* events = arrayMember(animation, "events")) readEvents(*events, data, timelines);
  return std::make_unique<Animation>(name, std::move(timelines));
}

}  // namespace skeleton::json_fields
