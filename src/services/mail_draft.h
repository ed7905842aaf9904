#pragma once
// Mail kept as a draft on this machine: when no mail program can take a message, it is written as a plain
// message file ("feedback-N.eml", the first free N) in the "Drafts" folder of the data folder, to be sent later
// from any mail program.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace services {

// The outcomes a mail composer reports.
enum MailComposeResult : int {
  MailComposeResultCancelled = 0,
  MailComposeResultSaved = 1,
  MailComposeResultSent = 2,
  MailComposeResultFailed = 3,
};

// Writes the draft; Failed, with one log line, when a header value holds a line break or the file cannot be
// written. `saved` receives the file's path when given.
MailComposeResult saveMailDraft(const std::vector<std::string>& recipients, const std::string& subject,
                                std::filesystem::path* saved = nullptr);

std::filesystem::path draftsFolder();
// Removes what drafts whose writing was interrupted left in the folder, and nothing else; the launch calls it.
void removeInterruptedDrafts();

}  // namespace services
