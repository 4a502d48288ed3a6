// orvane-catalogue: the systems a person keeps for a campaign, each with a name, notes and tags,
// added, changed, listed and shared from the command line. main reads the command line into a
// request and runs its command; the commands never see the command line.
#include <string>

#include "catalogue_request.h"
#include "commands.h"
#include "orvane/cli/command_line.h"
#include "orvane/cli/options.h"
#include "orvane/cli/out_of_memory.h"
#include "orvane/cli/signals.h"

namespace {

using namespace orvane;

constexpr char kProgram[] = "orvane-catalogue";

struct CommandRun {
  CatalogueCommand command;
  int (*run)(const CatalogueRequest&);
};
constexpr CommandRun kRuns[] = {
    {CatalogueCommand::Add, addKeys},          {CatalogueCommand::Edit, editEntry},
    {CatalogueCommand::Remove, removeKeys},    {CatalogueCommand::List, listEntries},
    {CatalogueCommand::Show, showEntry},       {CatalogueCommand::Export, exportEntries},
    {CatalogueCommand::Import, importEntries},
};

int start(int argc, char** argv) {
  // Before any work, so that an early Ctrl+C or SIGTERM is taken as one arriving later is.
  const SignalCatcher signals;
  OptionSet options(kProgram);
  CatalogueRequest request;
  try {
    request = readCatalogueRequest(options, argc, argv);
  } catch (const UsageError& e) {
    return usageError(kProgram, e.what(), kCatalogueSynopsis);
  }
  if (options.helpAsked()) {
    return printToStdout(kProgram, std::string(kCatalogueUsage) + "\n" + kCatalogueCommands +
                                       "\nOptions:\n" + options.help() + catalogueAfterOptions());
  }
  if (options.versionAsked()) return printToStdout(kProgram, versionLine(kProgram));
  for (const CommandRun& c : kRuns) {
    if (c.command == request.command) return c.run(request);
  }
  return kFailed;
}

}  // namespace

int main(int argc, char** argv) {
  return orvane::runWithinMemory(kProgram, [&] { return start(argc, argv); });
}
