#include "catalogue_request.h"

#include <cstring>

#include "orvane/cli/command_line.h"

namespace orvane {

const char kCatalogueUsage[] =
    "usage: orvane-catalogue add KEY... | - [--name NAME] [--note TEXT] [--tag TAG]...\n"
    "       orvane-catalogue edit KEY [--name NAME] [--note TEXT | --note-file FILE]\n"
    "                             [--tag TAG]... [--untag TAG]...\n"
    "       orvane-catalogue remove KEY...\n"
    "       orvane-catalogue list [--tag TAG] [-f text|json|csv|html] [--notes]\n"
    "       orvane-catalogue show KEY [-f text|json]\n"
    "       orvane-catalogue export [FILE|-]\n"
    "       orvane-catalogue import FILE|-\n";

const char kCatalogueHelp[] =
    "Keeps a campaign's systems: a name, notes and tags for each key, in one catalogue file.\n"
    "\n"
    "  add KEY...     adds each key, or changes the entry already there with the fields given\n"
    "                 (tags are added to its tags); add - reads the keys from standard input,\n"
    "                 the first field of each line, so the lines of orvane-roll --find can be\n"
    "                 piped in; one add is one change: a bad line adds nothing\n"
    "  edit KEY       changes one entry; a key that is not catalogued is an error\n"
    "  remove KEY...  removes entries; a key that is not there is reported (exit status 1)\n"
    "                 and the others are still removed\n"
    "  list           every entry in key order, key first, then its name, its tags and its\n"
    "                 star as orvane-roll --find prints it\n"
    "  show KEY       one entry with its notes\n"
    "  export [FILE]  every entry as a line of JSON, to FILE or standard output (-)\n"
    "  import FILE    adds the entries of an export and changes those already there (tags\n"
    "                 are merged), all in one change; - reads standard input\n"
    "\n"
    "  --name NAME        the system's name: at most 200 characters, no control characters\n"
    "  --note TEXT        its notes: at most 64 KiB; line ends and tabs allowed\n"
    "  --note-file FILE   the notes from FILE (- for standard input)\n"
    "  --tag TAG          a tag to add (may be repeated): 1 to 40 of the letters A-Z and a-z,\n"
    "                     digits, '-', '_' and '.'; with list, only the entries with TAG\n"
    "  --untag TAG        a tag to take away (may be repeated)\n"
    "  -f, --format FMT   list: text (the default), json (one object a line: key, name, notes,\n"
    "                     tags, added, changed), csv (the same columns) or html (an atlas: an\n"
    "                     index, then each system's sheet under its name); show: text or json\n"
    "  --notes            put the notes in the atlas too (the game master's copy); without it\n"
    "                     the page leaves them out\n"
    "  --catalogue FILE   the catalogue to use (default: $ORVANE_CATALOGUE, or else\n"
    "                     $XDG_DATA_HOME/orvane/catalogue.sqlite3, ~/.local/share by default)\n"
    "  --help             this text\n"
    "  --version          the program's name and version\n"
    "\n"
    "KEY is a whole number from -2147483648 to 2147483647. Text must be UTF-8. Several programs\n"
    "may use one catalogue at once; a change waits for another to finish. A file that is not\n"
    "a catalogue, or one a newer Orvane wrote, is refused and left as it is.\n"
    "Exit status: 0 done, 1 failed (the catalogue could not be read or changed, a key was not\n"
    "there), 2 bad usage, 130 interrupted, 143 terminated.\n";

namespace {

struct CommandName {
  CatalogueCommand command;
  const char* name;
};
constexpr CommandName kCommands[] = {
    {CatalogueCommand::Add, "add"},       {CatalogueCommand::Edit, "edit"},
    {CatalogueCommand::Remove, "remove"}, {CatalogueCommand::List, "list"},
    {CatalogueCommand::Show, "show"},     {CatalogueCommand::Export, "export"},
    {CatalogueCommand::Import, "import"},
};

struct FormatName {
  ListFormat format;
  const char* name;
};
constexpr FormatName kFormats[] = {
    {ListFormat::Text, "text"},
    {ListFormat::Json, "json"},
    {ListFormat::Csv, "csv"},
    {ListFormat::Html, "html"},
};

constexpr char kCommandList[] = "add, edit, remove, list, show, export or import";

// Where the command word is: the first argument that is neither an option nor the value of
// --catalogue; -1 when there is none.
int commandAt(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--catalogue") {
      ++i;
      continue;
    }
    if (arg == "--") return i + 1 < argc ? i + 1 : -1;
    if (!looksLikeOption(arg)) return i;
  }
  return -1;
}

// CLI11 keeps the last of a repeated single-valued option.
CLI::Option* single(CLI::Option* option) {
  return option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

std::vector<int32_t> readKeys(const std::vector<std::string>& texts) {
  std::vector<int32_t> keys;
  for (const std::string& text : texts) keys.push_back(readKey("", text));
  return keys;
}

std::string unexpected(const std::string& arg) {
  return "unexpected argument '" + arg + "'; see --help";
}

void checkChange(const EntryChange& change) {
  if (std::string problem = change.check(); !problem.empty()) throw UsageError(problem);
}

}  // namespace

CatalogueRequest readCatalogueRequest(int argc, const char* const* argv) {
  CatalogueRequest r;
  const int at = commandAt(argc, argv);
  std::string word = at > 0 ? argv[at] : "";
  bool known = false;
  for (const CommandName& c : kCommands) {
    if (word == c.name) r.command = c.command, known = true;
  }
  // The command word is taken out; the rest is parsed by the command's own options.
  std::vector<const char*> args(argv, argv + argc);
  if (at > 0) args.erase(args.begin() + at);

  CLI::App app{"orvane-catalogue"};
  app.set_help_flag();
  app.add_flag("--help", r.help);
  app.add_flag("--version", r.version);
  single(app.add_option("--catalogue", r.catalogueFile));
  const CatalogueCommand c = r.command;
  const bool changes = known && (c == CatalogueCommand::Add || c == CatalogueCommand::Edit);
  std::string name, note;
  CLI::Option* nameOption = nullptr;
  CLI::Option* noteOption = nullptr;
  if (changes) {
    nameOption = single(app.add_option("--name", name));
    noteOption = single(app.add_option("--note", note));
    app.add_option("--tag", r.change.addTags)->allow_extra_args(false);
  }
  CLI::Option* noteFileOption = nullptr;
  if (known && c == CatalogueCommand::Edit) {
    noteFileOption = single(app.add_option("--note-file", r.noteFile))->excludes(noteOption);
    app.add_option("--untag", r.change.removeTags)->allow_extra_args(false);
  }
  std::string format = "text";
  std::vector<std::string> formatNames;
  std::string formatWords = "text, json, csv or html";
  if (known && c == CatalogueCommand::List) {
    for (const FormatName& f : kFormats) formatNames.push_back(f.name);
    single(app.add_option("--tag", r.tag));
    app.add_flag("--notes", r.notes);
  } else if (known && c == CatalogueCommand::Show) {
    formatNames = {"text", "json"};
    formatWords = "text or json";
  }
  CLI::Option* formatOption = nullptr;
  if (!formatNames.empty()) {
    formatOption =
        single(app.add_option("-f,--format", format)->check(oneOf(formatNames, formatWords)));
  }

  std::vector<std::string> positionals =
      parse(app, static_cast<int>(args.size()), args.data(),
            {{"--note-file", "--note", "--note and --note-file do not go together"}});
  if (r.help || r.version) return r;
  if (at < 0) throw UsageError(std::string("no command; give one of ") + kCommandList);
  if (!known) throw UsageError("unknown command '" + word + "'; it is " + kCommandList);
  if (app.count("--catalogue") > 0 && r.catalogueFile.empty()) {
    throw UsageError("--catalogue needs a file name");
  }
  if (nameOption != nullptr && nameOption->count() > 0) r.change.name = name;
  if (noteOption != nullptr && noteOption->count() > 0) r.change.notes = note;
  if (noteFileOption != nullptr && noteFileOption->count() > 0 && r.noteFile.empty()) {
    throw UsageError("--note-file needs a file name, or - for standard input");
  }
  for (const FormatName& f : kFormats) {
    if (format == f.name) r.format = f.format;
  }
  (void)formatOption;
  checkChange(r.change);

  switch (c) {
    case CatalogueCommand::Add:
      if (positionals.size() == 1 && positionals[0] == "-") {
        r.keysFromInput = true;
      } else {
        for (const std::string& p : positionals) {
          if (p == "-")
            throw UsageError("- reads the keys from standard input; give no key with it");
        }
        if (positionals.empty()) {
          throw UsageError("add needs a key, or - to read the keys from standard input");
        }
        r.keys = readKeys(positionals);
      }
      break;
    case CatalogueCommand::Edit:
      if (positionals.size() != 1) throw UsageError("edit takes one key");
      r.keys = readKeys(positionals);
      if (!r.change.name && !r.change.notes && r.noteFile.empty() && r.change.addTags.empty() &&
          r.change.removeTags.empty()) {
        throw UsageError("edit needs a change: --name, --note, --note-file, --tag or --untag");
      }
      break;
    case CatalogueCommand::Remove:
      if (positionals.empty()) throw UsageError("remove needs a key");
      r.keys = readKeys(positionals);
      break;
    case CatalogueCommand::Show:
      if (positionals.size() != 1) throw UsageError("show takes one key");
      r.keys = readKeys(positionals);
      break;
    case CatalogueCommand::List:
      if (!positionals.empty()) throw UsageError(unexpected(positionals[0]));
      if (app.count("--tag") > 0) {
        if (std::string problem = checkTag(r.tag); !problem.empty()) throw UsageError(problem);
      }
      if (r.notes && r.format != ListFormat::Html) {
        throw UsageError("--notes is for -f html; json and csv always hold the notes");
      }
      break;
    case CatalogueCommand::Export:
    case CatalogueCommand::Import:
      if (positionals.size() > 1) throw UsageError(unexpected(positionals[1]));
      if (positionals.empty() && c == CatalogueCommand::Import) {
        throw UsageError("import needs a file, or - for standard input");
      }
      if (!positionals.empty()) r.file = positionals[0];
      break;
  }
  return r;
}

}  // namespace orvane
