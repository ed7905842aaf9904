/*
 * Saves a share item as a PNG and a text note under one numbered stem in the shares folder, then
 * may hand the picture to the desktop. The configurator, swapped under the mutex, supplies the
 * product name in the stem, and isShareName matches every name share can produce so that
 * removeInterruptedShares can clear leftovers at launch.
 */
#include "services/sharing.h"

#include <stb/stb_image_write.h>

#include <cctype>
#include <regex>

#include "os/files.h"
#include "os/log.h"
#include "os/paths.h"
#include "os/settings.h"
#include "services/desktop_open.h"

namespace services {
namespace {

// "zorpa-share-" for the application "Zorpa": the name's letters and digits in lower case.
std::string fileStem(const std::shared_ptr<const ShareConfigurator>& configurator) {
  // Example: the name "My Game 2" gives "mygame2-share-"; no configurator, or a name with no
  // letters or digits, gives "share-".
  std::string stem;
  if (configurator)
    for (const unsigned char c : configurator->appName())
      if (std::isalnum(c)) stem += static_cast<char>(std::tolower(c));
  return stem.empty() ? "share-" : stem + "-share-";
}

// The names share gives its files, whatever the product's name was when they were saved.
bool isShareName(std::string_view name) {
  // The optional prefix keeps files matched after the product name changes or when there was none.
  static const std::regex share(R"(([a-z0-9]+-)?share-[0-9]+\.(png|txt))");
  return std::regex_match(name.begin(), name.end(), share);
}

}  // namespace

void Sharing::setSharedConfiguration(std::shared_ptr<const ShareConfigurator> configurator) {
  // The mutex guards only the pointer; the configurator itself is const and shared.
  std::lock_guard lock(mutex_);
  configurator_ = std::move(configurator);
}

std::shared_ptr<const ShareConfigurator> Sharing::configuration() const {
  std::lock_guard lock(mutex_);
  // The copy held by the caller keeps the configurator alive even if another is installed
  // meanwhile.
  return configurator_;
}

std::filesystem::path Sharing::sharesFolder() { return os::Paths::dataDir() / "shares"; }

void Sharing::removeInterruptedShares() { os::removeLeftoverTemporaries(sharesFolder(), isShareName); }

std::optional<std::filesystem::path> Sharing::share(const ShareItem& item) {
  // Four bytes per pixel: a 2 by 3 picture needs exactly 24 bytes, and any other size is refused
  // before a folder is made.
  if (item.width <= 0 || item.height <= 0 ||
      item.pixels.size() != static_cast<size_t>(item.width) * static_cast<size_t>(item.height) * 4) {
    os::log("#Error: Share: the item has no picture; nothing was saved");
    return std::nullopt;
  }
  const std::filesystem::path folder = sharesFolder();
  std::error_code error;
  // A failure here is not reported on its own; the writes below then fail and log.
  std::filesystem::create_directories(folder, error);
  const std::string stem = fileStem(configuration());
  std::filesystem::path picture, note;
  // N is free only when both files are absent, so the picture and its note always share a number:
  // with "share-1.txt" present, N becomes 2.
  for (int n = 1;; ++n) {
    picture = folder / (stem + std::to_string(n) + ".png");
    note = folder / (stem + std::to_string(n) + ".txt");
    if (!std::filesystem::exists(picture, error) && !std::filesystem::exists(note, error)) break;
  }
  // The title, then the text and the link on one line; a line with neither is left out.
  std::string line = item.text;
  if (!item.url.empty()) line += (line.empty() ? "" : " ") + item.url;
  // Example: title "T", no text, url "u" gives "T\nu\n"; with neither text nor url it is "T\n".
  const std::string text = item.title + "\n" + (line.empty() ? "" : line + "\n");
  std::string png;
  // stb hands the encoded PNG over in chunks; each is appended to the string passed as context.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, item.width, item.height, 4, item.pixels.data(), item.width * 4) ||
      !os::writeFileAtomically(picture, png) || !os::writeFileAtomically(note, text)) {
    os::logf("#Error: Share: %s could not be written", picture.c_str());
    return std::nullopt;
  }
  os::logf("Share: saved %s", picture.c_str());
  // Opened only once both files are written.
  if (os::Settings::flag("share_opens_desktop")) openWithDesktop(picture.string());
  return picture;
}

}  // namespace services
