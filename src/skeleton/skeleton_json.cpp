/*
 * Turns skeleton JSON into SkeletonData. SkeletonJson parses the text and runs a single Reading
 * over the root in a fixed order: header, bones, slots, skins, events, then animations. Each
 * section can resolve names read by the sections before it. Lengths and positions are multiplied
 * by the scale, while angles and scale factors are not. Any failure is thrown and caught in
 * readSkeletonData, which stores error text and returns null, so no partial data escapes.
 */
#include "skeleton/skeleton_json.h"

#include "os/files.h"
#include "skeleton/animation_json.h"
#include "skeleton/bounding_box_attachment.h"
#include "skeleton/json_fields.h"
#include "skeleton/region_attachment.h"

namespace skeleton {

using namespace json_fields;

namespace {

class Reading {
 public:
  // Holds the caller's loader by reference; the loader must outlive the read.
  Reading(AttachmentLoader& loader, float scale) : loader_(loader), scale_(scale) {}

  std::shared_ptr<SkeletonData> read(const Json& root) {
    if (!root.is_object()) throw invalid("the file is not a JSON object");
    auto data = std::make_shared<SkeletonData>();
    // Every top-level section is optional, and a missing one leaves its part of the data empty.
    if (const Json* header = objectMember(root, "skeleton")) {
      data->width = number(*header, "width", 0) * scale_;
      data->height = number(*header, "height", 0) * scale_;
    }
    if (const Json* bones = arrayMember(root, "bones")) readBones(*bones, *data);
    if (const Json* slots = arrayMember(root, "slots")) readSlots(*slots, *data);
    // Plain member() is used here because readSkins accepts both an object and an array.
    if (const Json* skins = member(root, "skins")) readSkins(*skins, *data);
    if (const Json* events = objectMember(root, "events")) readEventData(*events, *data);
    if (const Json* animations = objectMember(root, "animations")) {
      for (const auto& [name, animation] : animations->items()) {
        // Animations come last so they are read against the bones, slots, skins and events already
        // in data.
        data->animations.push_back(readAnimation(name, animation, *data, scale_));
      }
    }
    return data;
  }

 private:
  void readBones(const Json& bones, SkeletonData& data) {
    for (const Json& map : bones) {
      BoneData bone;
      bone.name = text(map, "name", "");
      // findBone searches only the bones read so far, so a parent must come before its child. That
      // is what gives the data its parents-first order.
      if (member(map, "parent") != nullptr) {
        const std::string parentName = text(map, "parent", "");
        bone.parent = data.findBone(parentName);
        if (bone.parent < 0) throw ReadError("Parent bone not found: " + parentName);
      }
      bone.length = number(map, "length", 0) * scale_;
      bone.x = number(map, "x", 0) * scale_;
      bone.y = number(map, "y", 0) * scale_;
      bone.rotation = number(map, "rotation", 0);
      bone.scaleX = number(map, "scaleX", 1);
      bone.scaleY = number(map, "scaleY", 1);
      bone.inheritScale = flag(map, "inheritScale", true);
      bone.inheritRotation = flag(map, "inheritRotation", true);
      // Later exports say the same with one word.
      const std::string transform = text(map, "transform", "normal");
      // "transform" is applied after the two flags and overrides them. For example,
      // "onlyTranslation" clears both, even with "inheritScale": true.
      if (transform == "onlyTranslation") bone.inheritScale = bone.inheritRotation = false;
      if (transform == "noRotationOrReflection") bone.inheritRotation = false;
      if (transform == "noScale" || transform == "noScaleOrReflection") bone.inheritScale = false;
      data.bones.push_back(std::move(bone));
    }
  }

  void readSlots(const Json& slots, SkeletonData& data) {
    for (const Json& map : slots) {
      SlotData slot;
      slot.name = text(map, "name", "");
      const std::string boneName = text(map, "bone", "");
      // The bone must already have been read, so slots stay valid only when "bones" precedes them
      // in effect.
      slot.bone = data.findBone(boneName);
      if (slot.bone < 0) throw ReadError("Slot bone not found: " + boneName);
      // An absent colour is white.
      slot.color = color(map, "color");
      slot.attachment = text(map, "attachment", "");
      data.slots.push_back(std::move(slot));
    }
  }

  // Either {"skin": {slot: {attachment: {...}}}} or [{"name": "skin", "attachments": {slot: {...}}}].
  void readSkins(const Json& skins, SkeletonData& data) {
    if (skins.is_object()) {
      // In the object form, each key is the skin's name.
      for (const auto& [name, slots] : skins.items()) readSkin(name, slots, data);
    } else if (skins.is_array()) {
      for (const Json& skin : skins) {
        const Json* slots = objectMember(skin, "attachments");
        // An array entry without "attachments" still yields a skin, an empty one.
        readSkin(text(skin, "name", ""), slots ? *slots : Json::object(), data);
      }
    } else {
      throw invalid("\"skins\" is neither an object nor an array");
    }
  }

  void readSkin(const std::string& name, const Json& slots, SkeletonData& data) {
    if (!slots.is_object()) throw invalid("skin " + name + " is not an object");
    auto skin = std::make_unique<Skin>(name);
    for (const auto& [slotName, attachments] : slots.items()) {
      const int slot = data.findSlot(slotName);
      // Slot names resolve against the slots already read, and an unknown slot name aborts the
      // whole file.
      if (slot < 0) throw ReadError("Skin slot not found: " + slotName);
      if (!attachments.is_object()) throw invalid("attachments of slot " + slotName + " are not an object");
      for (const auto& [key, map] : attachments.items()) {
        skin->addAttachment(slot, key, readAttachment(*skin, key, map));
      }
    }
    // A skin named "default" becomes the fallback skin; a later skin of that name takes its place.
    if (name == "default") data.defaultSkin = skin.get();
    data.skins.push_back(std::move(skin));
  }

  std::unique_ptr<Attachment> readAttachment(const Skin& skin, const std::string& key, const Json& map) {
    // The name defaults to the map key, and the path defaults to the name.
    const std::string name = text(map, "name", key);
    const std::string path = text(map, "path", name);
    const std::string typeName = text(map, "type", "region");
    AttachmentType type;
    if (typeName == "region") {
      type = AttachmentType::Region;
    } else if (typeName == "boundingbox") {
      type = AttachmentType::BoundingBox;
    } else {
      throw ReadError("Unknown attachment type: " + typeName);
    }
    // Clearing first keeps an error left from an earlier attachment from being reported for this
    // one.
    loader_.clearError();
    std::unique_ptr<Attachment> attachment = loader_.newAttachment(skin, type, name, path);
    if (!attachment) {
      // The loader's own message is preferred when it set one.
      throw ReadError(loader_.error().empty() ? "Attachment not made: " + name : loader_.error());
    }
    // The loader picks the concrete class, so setup fields are applied only to the kinds
    // recognised here. Region width and height default to 32 before scaling.
    if (auto* region = dynamic_cast<RegionAttachment*>(attachment.get())) {
      region->setPlacement({.x = number(map, "x", 0) * scale_,
                            .y = number(map, "y", 0) * scale_,
                            .scaleX = number(map, "scaleX", 1),
                            .scaleY = number(map, "scaleY", 1),
                            .rotation = number(map, "rotation", 0),
                            .width = number(map, "width", 32) * scale_,
                            .height = number(map, "height", 32) * scale_});
      region->setColor(color(map, "color"));
    } else if (auto* box = dynamic_cast<BoundingBoxAttachment*>(attachment.get())) {
      box->setVertices(boxVertices(map, name));
    }
    return attachment;
  }

  std::vector<float> boxVertices(const Json& map, const std::string& name) {
    std::vector<float> vertices;
    if (const Json* values = arrayMember(map, "vertices")) {
      for (const Json& value : *values) {
        if (!value.is_number()) throw invalid("a vertex of " + name + " is not a number");
        vertices.push_back(value.get<float>() * scale_);
      }
    }
    // The default equals the pair count, so a file without "vertexCount" always passes this check.
    // For example, eight numbers with "vertexCount": 4 pass, but a weighted list longer than twice
    // the count does not.
    const float vertexCount = number(map, "vertexCount", static_cast<float>(vertices.size() / 2));
    // Weighted vertices list bones and weights as well; these boxes are not supported.
    if (vertices.size() % 2 != 0 || vertexCount * 2 != static_cast<float>(vertices.size())) {
      throw ReadError("Unsupported bounding box vertices: " + name);
    }
    return vertices;
  }

  void readEventData(const Json& events, SkeletonData& data) {
    for (const auto& [name, map] : events.items()) {
      auto event = std::make_unique<EventData>();
      event->name = name;
      // integer() rejects values outside int range rather than wrapping them.
      event->intValue = integer(map, "int", 0);
      event->floatValue = number(map, "float", 0);
      event->stringValue = text(map, "string", "");
      data.events.push_back(std::move(event));
    }
  }

  AttachmentLoader& loader_;
  float scale_;
};

}  // namespace

SkeletonJson::SkeletonJson(std::unique_ptr<AttachmentLoader> loader) : loader_(std::move(loader)) {}

std::shared_ptr<const SkeletonData> SkeletonJson::readSkeletonData(std::string_view json) {
  // Cleared first so that a successful read leaves no earlier message behind.
  error_.clear();
  try {
    const Json root = Json::parse(json.begin(), json.end());
    return Reading(*loader_, scale_).read(root);
  } catch (const Json::parse_error& e) {
    error_ = std::string("Invalid JSON: ") + e.what();
  } catch (const ReadError& e) {
    // Reading's own messages are used as they stand.
    error_ = e.what();
  } catch (const Json::exception& e) {
    // Catches any other library error, such as a failed conversion, under the invalid-file prefix.
    error_ = std::string("Invalid skeleton file: ") + e.what();
  }
  return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonJson::readSkeletonDataFile(const std::filesystem::path& path) {
  // An empty optional means the file could not be read, and that is reported with its path.
  const std::optional<std::string> text = os::readFile(path);
  if (!text) {
    error_ = "Unable to read skeleton file: " + path.string();
    return nullptr;
  }
  return readSkeletonData(*text);
}

}  // namespace skeleton
