#include "services/mail_draft.h"

#include <regex>

#include "os/files.h"
#include "os/log.h"
#include "os/paths.h"

namespace services {
namespace {

// The names saveMailDraft gives its drafts.
bool isDraftName(std::string_view name) {
  static const std::regex draft(R"(feedback-[0-9]+\.eml)");
  return std::regex_match(name.begin(), name.end(), draft);
}

}  // namespace

std::filesystem::path draftsFolder() { return os::Paths::dataDir() / "Drafts"; }

void removeInterruptedDrafts() { os::removeLeftoverTemporaries(draftsFolder(), isDraftName); }

MailComposeResult saveMailDraft(const std::vector<std::string>& recipients, const std::string& subject,
                                std::filesystem::path* saved) {
  std::string to;
  for (const std::string& recipient : recipients) to += (to.empty() ? "" : ", ") + recipient;
  // A line break in a header value would start headers of its own.
  if ((to + subject).find_first_of("\r\n") != std::string::npos) {
    os::log("#Error: Mail draft: a recipient or the subject holds a line break; nothing was written");
    return MailComposeResultFailed;
  }
  std::error_code error;
  std::filesystem::path file;
  for (int n = 1;; ++n) {
    file = draftsFolder() / ("feedback-" + std::to_string(n) + ".eml");
    if (!std::filesystem::exists(file, error)) break;
  }
  // A draft without recipients leaves them to the player, who fills them in before sending.
  const std::string message = (to.empty() ? "" : "To: " + to + "\r\n") + "Subject: " + subject +
                              "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n";
  if (!os::writeFileAtomically(file, message)) {
    os::logf("#Error: Mail draft: %s could not be written", file.c_str());
    return MailComposeResultFailed;
  }
  if (saved) *saved = file;
  return MailComposeResultSaved;
}

}  // namespace services
