// orvane-catalogue: the systems a person keeps for a campaign, each with a name, notes and tags,
// added, changed, listed and shared from the command line. main reads the command line into a
// request and runs its command; the commands never see the command line.
#include <cstdio>
#include <string>

#include "catalogue_request.h"
#include "commands.h"
#include "orvane/cli/command_line.h"
#include "orvane/cli/signals.h"

namespace {

using namespace orvane;

int printAndClose(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return std::fclose(stdout) == 0 ? kDone : kFailed;
}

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

}  // namespace

int main(int argc, char** argv) {
  // Before any work, so that an early Ctrl+C or SIGTERM is taken as one arriving later is.
  const SignalCatcher signals;
  CatalogueRequest request;
  try {
    request = readCatalogueRequest(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "orvane-catalogue: %s\n", e.what());
    std::fputs("usage: orvane-catalogue add|edit|remove|list|show|export|import ...; see --help\n",
               stderr);
    return kBadUsage;
  }
  if (request.help) return printAndClose(std::string(kCatalogueUsage) + "\n" + kCatalogueHelp);
  if (request.version) return printAndClose("orvane-catalogue " ORVANE_VERSION "\n");
  for (const CommandRun& c : kRuns) {
    if (c.command == request.command) return c.run(request);
  }
  return kFailed;
}
