/*
 * Turns orvane-catalogue's arguments into a CatalogueRequest, and holds the texts that --help
 * prints around the options. readCatalogueRequest first finds the command word with commandAt and
 * takes it out of the arguments. It then has registerOptions put that command's options into a
 * Fields (or every option, when the word is missing or unknown) and parses. The parsed values are
 * copied into the request and checked, and readPositionals reads the remaining arguments. When a
 * known command is given an option it does not take, sayWhoseOption uses commandsTaking to rebuild
 * each command's option set and names the commands that do take it. Every problem leaves as a
 * UsageError.
 */
#include "catalogue_request.h"

#include <cstring>
#include <optional>

#include "orvane/cli/catalogue_options.h"
#include "orvane/cli/command_line.h"
#include "orvane/cli/printer.h"
#include "orvane/generation/key_range.h"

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

const char kCatalogueSynopsis[] =
    "usage: orvane-catalogue add|edit|remove|list|show|export|import ...; see --help";

const char kCatalogueCommands[] =
    "Keeps a campaign's systems: a name, notes and tags for each key, in one catalogue file.\n"
    "\n"
    "Commands:\n"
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
    "  import FILE    adds the entries of an export and merges the others, all in one change:\n"
    "                 tags are merged, a name and notes taken only from a line changed later\n"
    "                 than the entry; - reads standard input\n";

// Built at run time because the key range comes from everyKeyText(); the fixed text carries on the
// sentence "KEY is a whole number from ...", which is why it begins with a period.
std::string catalogueAfterOptions() {
  static constexpr char kAfterKeys[] =
      ". Text must be UTF-8. Several programs\n"
      "may use one catalogue at once; a change waits for another to finish. A file that is not\n"
      "a catalogue, or one a newer Orvane wrote, is refused and left as it is.\n"
      "Exit status: 0 done, 1 failed (the catalogue could not be read or changed, a key was not\n"
      "there), 2 bad usage, 130 interrupted, 143 terminated.\n";
  return "\nKEY is a whole number from " + everyKeyText() + kAfterKeys;
}

namespace {

// Pairs a command with its word; kCommands is the one table that both readCatalogueRequest and
// commandsTaking walk, so a command missing here can be neither typed nor named in messages.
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

// Only for messages, and not derived from kCommands, so the two must be kept in step by hand.
constexpr char kCommandList[] = "add, edit, remove, list, show, export or import";

// Where the command word is: the first argument that is neither an option nor the value of
// --catalogue; -1 when there is none.
int commandAt(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The value of --catalogue is skipped so it is not taken for the command: in "--catalogue add
    // list", argv[2] is the file and the command is at 3.
    if (arg == "--catalogue") {
      ++i;
      continue;
    }
    // After "--" the next word is the command whatever it looks like; "--" as the last argument
    // means no command.
    if (arg == "--") return i + 1 < argc ? i + 1 : -1;
    if (!looksLikeOption(arg)) return i;
  }
  return -1;
}

// Which commands an option belongs to.
enum CommandSet : unsigned {
  // Each bit is 1 shifted by the command's enum value: Add (0) gives 1, Edit (1) gives 2, List (3)
  // gives 8, Show (4) gives 16. Remove, export and import take only the options of every command,
  // so they need no bit.
  kAdd = 1u << static_cast<unsigned>(CatalogueCommand::Add),
  kEdit = 1u << static_cast<unsigned>(CatalogueCommand::Edit),
  kList = 1u << static_cast<unsigned>(CatalogueCommand::List),
  kShow = 1u << static_cast<unsigned>(CatalogueCommand::Show),
};

// The options' values as CLI11 writes them, before they are checked into a request.
struct Fields {
  std::optional<CatalogueOptions> catalogue;  // --catalogue, and --notes for list
  // listTag is kept apart from addTags because --tag is a filter for list but a tag to add for add
  // and edit.
  std::string name, note, noteFile, listTag;
  std::vector<std::string> addTags, removeTags;
  std::optional<FormatOption> format;
  // These stay null when the option was not registered for the command, which given() reads as not
  // given.
  CLI::Option* nameOption = nullptr;
  CLI::Option* noteOption = nullptr;
  CLI::Option* noteFileOption = nullptr;
  CLI::Option* listTagOption = nullptr;
};

// Registers the options of `command`, or of every command when there is none (for --help, and
// to read the rest of a command line whose command word is missing or unknown). Each option is
// described here once; --help, the manual page and the README say what these say.
void registerOptions(OptionSet& set, std::optional<CatalogueCommand> command, Fields& f) {
  // True with no command (every option is registered) or when the command's bit is in `commands`;
  // for edit, takes(kAdd | kEdit) is 3 & 2, which is nonzero.
  const auto takes = [&](unsigned commands) {
    return !command || (commands & (1u << static_cast<unsigned>(*command))) != 0;
  };
  // Headings are written only for the full --help; one command's options are listed without
  // sections.
  const auto section = [&](const char* heading) {
    if (!command) set.section(heading);
  };
  section("Options of every command:");
  // --catalogue is registered for every command, so f.catalogue is always set after this call.
  f.catalogue.emplace(set);
  f.catalogue->addCatalogue("the catalogue to use");

  const OptionText tag{"--tag",
                       "add and edit: a tag to add, given again for more; list: only the "
                       "entries with TAG",
                       "TAG", "a tag", "1 to 40 letters, digits, '-', '_' or '.'"};
  section("Options of add and edit:");
  if (takes(kAdd | kEdit)) {
    f.nameOption = set.add({"--name", "the system's name, with no control characters", "NAME",
                            "a name", "at most 200 characters"},
                           f.name);
    f.noteOption = set.add({"--note", "its notes; line ends and tabs allowed", "TEXT",
                            "the text of the notes", "at most 64 KiB"},
                           f.note);
    set.addList(tag, f.addTags);
  } else if (takes(kList)) {
    f.listTagOption = set.add(tag, f.listTag);
  }
  section("Options of edit:");
  if (takes(kEdit)) {
    f.noteFileOption = set.add({"--note-file", "the notes from FILE, or standard input for -",
                                "FILE", "a file name, or - for standard input"},
                               f.noteFile);
    // --note must already be registered above for the exclusion to name it; for edit, the branch
    // at the top has done so.
    if (f.noteOption != nullptr) {
      set.exclude(f.noteFileOption, f.noteOption, "--note and --note-file do not go together");
    }
    set.addList({"--untag", "a tag to take away, given again for more", "TAG", "a tag"},
                f.removeTags);
  }
  section("Options of list and show:");
  if (takes(kList | kShow)) {
    // show is offered text and json only; list and the full --help get all four formats.
    f.format.emplace(
        set,
        "list: text prints a line an entry, json an object a line (key, name, notes, "
        "tags, added, changed), csv the same columns, html an atlas, an index and "
        "then each system's sheet under its name; show: text or json",
        command == CatalogueCommand::Show
            ? std::vector<Format>{Format::Text, Format::Json}
            : std::vector<Format>{Format::Text, Format::Json, Format::Csv, Format::Html});
  }
  if (takes(kList)) {
    // --notes rides on the catalogue options but is registered only where list is taken.
    f.catalogue->addNotes("list -f html: put the notes in the atlas too, the game master's copy");
  }
}

// "edit", "add and edit", "add, edit and list": the commands that take `option`.
std::string commandsTaking(const std::string& option) {
  // Each command gets a fresh OptionSet and Fields with only its own options, so an option counts
  // only for the commands that register it; names come in kCommands order.
  std::vector<std::string> names;
  for (const CommandName& c : kCommands) {
    OptionSet set("orvane-catalogue");
    Fields fields;
    registerOptions(set, c.command, fields);
    for (const OptionSet::Described& d : set.described()) {
      const bool takes = OptionSet::answersTo(d.option, option);
      // -h, --help and --version are left out so that they are never reported as belonging to one
      // command.
      if (takes && option != "-h" && option != "--help" && option != "--version") {
        names.push_back(c.name);
      }
    }
  }
  std::string listed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Joins with commas and a final "and": {add, edit, list} gives "add, edit and list", and a
    // single name stands alone.
    listed += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  }
  return listed;
}

// An option that another command takes, given to this one, is named as such rather than as an
// unknown option: "--note-file is an option of edit, not of add".
void sayWhoseOption(const UsageError& e, const std::vector<const char*>& args,
                    const std::string& word) {
  // Starts at 1 to pass over the program's name.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string option = args[i];
    // Words after "--" are arguments, not options.
    if (option == "--") break;
    // Strips any "=value", so "--note-file=notes.txt" is looked up as --note-file; with no '=' the
    // word is kept whole.
    option = option.substr(0, option.find('='));
    const std::string said = e.what();
    // Only the argument the error is about is considered: the error's text must match
    // unknownOption's message for the argument whole or for its name alone.
    if (!looksLikeOption(option) ||
        (said != unknownOption(args[i]) && said != unknownOption(option))) {
      continue;
    }
    const std::string commands = commandsTaking(option);
    // When no command takes the option this returns, and the caller rethrows the parser's own
    // error.
    if (!commands.empty()) {
      throw UsageError(option + " is an option of " + commands + ", not of " + word);
    }
  }
}

// Keys keep their order and duplicates; each text is read by readKey with no option name.
std::vector<int32_t> readKeys(const std::vector<std::string>& texts) {
  std::vector<int32_t> keys;
  for (const std::string& text : texts) keys.push_back(readKey("", text));
  return keys;
}

// EntryChange::check returns an empty string when the change is acceptable and otherwise the
// message.
void checkChange(const EntryChange& change) {
  if (std::string problem = change.check(); !problem.empty()) throw UsageError(problem);
}

// An option not registered for this command is null and counts as not given.
bool given(const CLI::Option* option) { return option != nullptr && OptionSet::given(option); }

// The arguments left after the options, as `command` takes them.
void readPositionals(CatalogueRequest& r, const std::vector<std::string>& positionals) {
  switch (r.command) {
    case CatalogueCommand::Add:
      // A lone "-" means the keys come from standard input; "add - 12" is rejected below instead.
      if (positionals.size() == 1 && positionals[0] == "-") {
        r.keysFromInput = true;
        return;
      }
      for (const std::string& p : positionals) {
        if (p == "-") throw UsageError("- reads the keys from standard input; give no key with it");
      }
      if (positionals.empty()) {
        throw UsageError("add needs a key, or - to read the keys from standard input");
      }
      r.keys = readKeys(positionals);
      return;
    case CatalogueCommand::Edit:
      if (positionals.size() != 1) throw UsageError("edit takes one key");
      r.keys = readKeys(positionals);
      return;
    case CatalogueCommand::Remove:
      if (positionals.empty()) throw UsageError("remove needs a key");
      r.keys = readKeys(positionals);
      return;
    case CatalogueCommand::Show:
      if (positionals.size() != 1) throw UsageError("show takes one key");
      r.keys = readKeys(positionals);
      return;
    case CatalogueCommand::List:
      if (!positionals.empty()) throw UsageError(unexpectedArgument(positionals[0], "see --help"));
      return;
    case CatalogueCommand::Export:
    case CatalogueCommand::Import:
      // export and import take at most one file; for export, no file leaves r.file at its "-"
      // default, meaning standard output.
      if (positionals.size() > 1) {
        throw UsageError(unexpectedArgument(positionals[1], "see --help"));
      }
      if (positionals.empty() && r.command == CatalogueCommand::Import) {
        throw UsageError("import needs a file, or - for standard input");
      }
      if (!positionals.empty()) r.file = positionals[0];
      return;
  }
}

}  // namespace

CatalogueRequest readCatalogueRequest(OptionSet& options, int argc, const char* const* argv) {
  CatalogueRequest r;
  // at is -1 or at least 1, so the tests at > 0 below mean a command word was found.
  const int at = commandAt(argc, argv);
  const std::string word = at > 0 ? argv[at] : "";
  std::optional<CatalogueCommand> command;
  // An unknown word leaves command empty, so every option is registered and the rest still parses
  // before the word is reported.
  for (const CommandName& c : kCommands) {
    if (word == c.name) command = c.command;
  }
  // The command word is taken out; the rest is read by the command's own options.
  std::vector<const char*> args(argv, argv + argc);
  // The command word is removed so the parser does not return it as a positional: "edit 12 --name
  // X" leaves the positionals {"12"}.
  if (at > 0) args.erase(args.begin() + at);

  Fields f;
  registerOptions(options, command, f);
  std::vector<std::string> positionals;
  try {
    positionals = options.parse(static_cast<int>(args.size()), args.data());
  } catch (const UsageError& e) {
    // Only a known command can name another command's option; when sayWhoseOption finds none, the
    // parser's error goes on unchanged.
    if (command) sayWhoseOption(e, args, word);
    throw;
  }
  // --version takes nothing more; --help takes a command, whose options it then lists.
  if (options.versionAsked() && !options.helpAsked() && (at > 0 || !positionals.empty())) {
    // "--version list" is refused here, naming list.
    throw UsageError(unexpectedArgument(at > 0 ? word : positionals.front(), "see --help"));
  }
  // An unknown command is reported even with --help, before the early return below.
  if (at > 0 && !command) throw UsageError("unknown command '" + word + "'; it is " + kCommandList);
  // For --help or --version the request is returned with its defaults; the caller prints instead
  // of running a command.
  if (options.helpAsked() || options.versionAsked()) return r;
  // A missing command is refused only after --help and --version have had their chance, so a bare
  // --help works.
  if (at < 0) throw UsageError(std::string("no command; give one of ") + kCommandList);
  r.command = *command;

  if (std::string problem = f.catalogue->problem(); !problem.empty()) throw UsageError(problem);
  r.catalogueFile = f.catalogue->file();
  // name and notes are set only when given, so --name "" is a change (an empty name) while no
  // --name leaves the name as it is.
  if (given(f.nameOption)) r.change.name = f.name;
  if (given(f.noteOption)) r.change.notes = f.note;
  r.change.addTags = f.addTags;
  r.change.removeTags = f.removeTags;
  // An empty --note-file value is refused because an empty noteFile below means no notes file.
  if (given(f.noteFileOption) && f.noteFile.empty()) {
    throw UsageError("--note-file needs a file name, or - for standard input");
  }
  r.noteFile = f.noteFile;
  // Only list and show register --format; other commands keep Text.
  if (f.format) r.format = f.format->format();
  r.notes = f.catalogue->notes();
  r.tag = f.listTag;
  // The change is checked before the keys, so a bad --name is reported before a bad key.
  checkChange(r.change);

  readPositionals(r, positionals);
  // A note file counts as a change here even though its contents are read only when the command
  // runs.
  if (r.command == CatalogueCommand::Edit && !r.change.name && !r.change.notes &&
      r.noteFile.empty() && r.change.addTags.empty() && r.change.removeTags.empty()) {
    throw UsageError("edit needs a change: --name, --note, --note-file, --tag or --untag");
  }
  if (r.command == CatalogueCommand::List) {
    // The tag is checked only when --tag was given; its empty default means no filter.
    if (given(f.listTagOption)) {
      if (std::string problem = checkTag(r.tag); !problem.empty()) throw UsageError(problem);
    }
    // --notes is accepted only with -f html; with other formats it is an error even if list takes
    // it.
    if (r.notes && r.format != Format::Html) {
      throw UsageError("--notes is for -f html; json and csv always hold the notes");
    }
  }
  return r;
}

}  // namespace orvane
