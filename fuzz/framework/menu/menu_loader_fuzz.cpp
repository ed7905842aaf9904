// Any bytes as a menu description: the loader never crashes, and the element trees it builds are finite trees
// (a reusable element inserted into itself would make a cycle).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/menu/menu_loader.h"
#include "fuzz_input.h"

namespace {

void walk(const std::vector<std::shared_ptr<framework::menu::MenuElement>>& elements, int depth) {
  if (depth > 10000) std::abort();
  for (const auto& element : elements) {
    if (!element) std::abort();
    if (const auto* container = dynamic_cast<const framework::menu::MenuContainer*>(element.get()))
      walk(container->children, depth + 1);
    if (const auto* button = dynamic_cast<const framework::menu::MenuButton*>(element.get()))
      walk(button->content, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  framework::menu::MenuLoader loader;
  framework::menu::XmlParseError error;
  for (const auto& [name, menu] : loader.loadMenuData(fuzz::asText(data, size), &error)) {
    if (!menu) std::abort();
    walk(menu->elements, 0);
  }
  return 0;
}
