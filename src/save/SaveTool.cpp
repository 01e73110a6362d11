/*
 * Runs a command line that lists, checks, encrypts or decrypts one save file. Run parses the words
 * into options, picks the key and loads the file in whichever form it decodes; validate and show
 * end there, while the other two commands encode the lists again in the opposite form and write
 * them to the output path. Before writing, it looks for a running game that holds the target
 * folder. Results go to `out`, complaints to `err`, and the return value is the exit code.
 */
#include "save/SaveTool.h"

#include <optional>
#include <ostream>
#include <string_view>

#include "platform/content/files.h"
#include "save/DataFolderLock.h"
#include "save/JsonText.h"
#include "save/SaveDataPreferences.h"
#include "save/SaveFile.h"

namespace Corvanel::Save {
namespace {

struct Options {
    std::string command;
    std::string file;
    // Optional, so that an absent option differs from an empty text: ParseArgs asks whether -o was
    // given, Run whether --key was.
    std::optional<std::string> output;
    std::optional<std::string> key;
    bool help = false;
    bool force = false;
};

struct Loaded {
    SaveFile file;
    bool encrypted = false;
};

// Parses the words; an error message when they do not form a command.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& o)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following word whatever it looks like and moves i past it, so "-o --force"
        // names an output file "--force" and does not set the force flag.
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "-o" || a == "--output") {
            o.output = next();
            if (!o.output) return a + " needs a file name";
        } else if (a == "--key") {
            o.key = next();
            if (!o.key) return "--key needs the key text";
        } else if (a.rfind("--key=", 0) == 0) {
            o.key = a.substr(6);
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option " + a;
        } else {
            // A lone "-" lands here too, since the option test asks for more than one character.
            positional.push_back(a);
        }
    }
    // Help excuses a missing command or file, but not a bad option, which has already returned an
    // error from the loop.
    if (o.help) return std::nullopt;
    if (positional.empty()) return "no command given";
    o.command = positional[0];
    if (o.command != "show" && o.command != "decrypt" && o.command != "encrypt" && o.command != "validate") {
        return "unknown command " + o.command;
    }
    // The command itself counts, so two words mean one file.
    if (positional.size() != 2) return o.command + " takes exactly one FILE";
    o.file = positional[1];
    // Past these checks encrypt and decrypt are sure to have an output, which Run relies on when
    // it dereferences o.output.
    bool writes = o.command == "decrypt" || o.command == "encrypt";
    if (writes && !o.output) return o.command + " needs -o OUT";
    if (!writes && o.output) return o.command + " does not write a file (no -o)";
    return std::nullopt;
}

bool LooksPlain(std::string_view bytes)
{
    // Looks past a byte-order mark and white space for an opening brace. This is a hint, not a
    // verdict: LoadAny still tries decryption when the plain reading fails.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '{';
}

// Reads a save file in either form. The reason of a failure never quotes the file or the key.
Result<Loaded> LoadAny(const std::string& path, const std::string& key)
{
    uv::files::ReadResult read = uv::files::ReadFile(path, SaveFile::kMaxFileBytes);
    if (!read.ok()) return Result<Loaded>::Error(read.reason);
    const std::string& bytes = *read.bytes;
    auto checked = [](Result<SaveFile> file, bool encrypted) -> Result<Loaded> {
        if (!file) return file.status();
        // Building the map and discarding it proves that no key lacks a value and none repeats.
        // Show depends on this when it indexes the values by key position.
        if (Result<OrderedMap> map = file->ToMap(); !map) return map.status();
        return Loaded{std::move(file).value(), encrypted};
    };
    // This text is not reported: the message is used under the same LooksPlain test that replaces
    // it.
    Result<Loaded> plain = Result<Loaded>::Error("not tried");
    if (LooksPlain(bytes)) {
        plain = checked(SaveFile::Decode(bytes, std::nullopt), false);
        if (plain) return plain;
    }
    Result<Loaded> encrypted = checked(SaveFile::Decode(bytes, std::string_view(key)), true);
    if (encrypted) return encrypted;
    // A ciphertext may happen to start with "{"; report the form the file most looks like.
    if (LooksPlain(bytes)) return Result<Loaded>::Error("plain save file: " + plain.message());
    return Result<Loaded>::Error("encrypted save file: " + encrypted.message());
}

// A value for the terminal: control characters are shown escaped, never sent as they are.
std::string Printable(std::string_view text)
{
    std::string quoted = JsonText::Quote(text);
    std::string out;
    // The bounds skip the quotes around the text. For a"b the quoted form is "a\"b": at the
    // backslash i steps on, so the inner quote is written without it, while an escape such as \n
    // keeps its backslash.
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\\' && (quoted[i + 1] == '"' || quoted[i + 1] == '\\')) ++i;  // keep these plain
        out += quoted[i];
    }
    return out;
}

void Show(const std::string& path, const Loaded& loaded, std::ostream& out)
{
    const SaveFile& f = loaded.file;
    out << path << " (" << (loaded.encrypted ? "encrypted" : "plain") << ", " << f.keys.size()
        << (f.keys.size() == 1 ? " key" : " keys") << ")\n";
    for (std::size_t i = 0; i < f.keys.size(); ++i) {
        const std::string& value = f.values[i];
        Result<nlohmann::ordered_json> record = JsonText::ParseOrdered(value);
        // A value such as 10 is valid JSON too, but a scalar, so it takes the one-line form below.
        if (record && (record->is_object() || record->is_array())) {
            // The replace handler makes dump substitute invalid UTF-8 instead of throwing.
            std::string pretty =
                record->dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            out << Printable(f.keys[i]) << " =\n";
            // Line breaks inside strings are escaped by dump, so splitting at '\n' follows its
            // layout alone. Printable has to run per line, as it would otherwise escape the
            // layout's own breaks.
            std::size_t start = 0;
            while (start <= pretty.size()) {
                std::size_t end = pretty.find('\n', start);
                if (end == std::string::npos) end = pretty.size();
                out << "    " << Printable(std::string_view(pretty).substr(start, end - start)) << '\n';
                // On the last line `end` is the size, so `start` becomes size + 1 and the loop
                // ends.
                start = end + 1;
            }
        } else {
            out << Printable(f.keys[i]) << " = " << Printable(value) << '\n';
        }
    }
}

// The data folder of a running game that `output` would be written into: its own folder (the save
// folder, Data/) or the one above it (the data folder). Empty when no running game holds either.
std::filesystem::path LockedDataFolder(const std::filesystem::path& output)
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(output, ec).parent_path();
    // For /d/Data/a.savefile this asks about /d/Data and then /d.
    for (int level = 0; level < 2 && !dir.empty(); ++level) {
        if (DataFolderLock::HeldElsewhere(dir)) return dir;
        // The root is its own parent; stopping here avoids asking about it twice.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return {};
}

}  // namespace

std::string SaveTool::Usage()
{
    // Kept by hand: a change to the options in ParseArgs or to the exit codes needs the same
    // change here.
    return "usage: savetool COMMAND FILE [options]\n"
           "  show FILE             list the keys and values of a save file\n"
           "  decrypt FILE -o OUT   write the plain form of an encrypted save file\n"
           "  encrypt FILE -o OUT   write the encrypted form of a plain save file\n"
           "  validate FILE         exit 0 when the file loads, else say why\n"
           "options:\n"
           "  --key TEXT            key text (default: the key of the save settings asset)\n"
           "  --force               write OUT even into the data folder of a running game\n"
           "  --help                this text\n"
           "exit codes: 0 ok, 1 damaged file or output not written, 2 bad usage\n";
}

int SaveTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options o;
    if (std::optional<std::string> problem = ParseArgs(args, o)) {
        err << "savetool: " << *problem << "\n" << Usage();
        return kUsage;
    }
    if (o.help) {
        out << Usage();
        return kOk;
    }
    // With --key given, the settings asset is not needed and current() is not called.
    const std::string key = o.key ? *o.key : SaveDataPreferences::current().EncryptionKey;
    Result<Loaded> loaded = LoadAny(o.file, key);
    if (!loaded) {
        err << o.file << ": " << loaded.message() << '\n';
        return kDamaged;
    }
    // LoadAny has already decoded the file and checked its lists, so nothing is left to validate.
    if (o.command == "validate") {
        out << o.file << ": ok (" << (loaded->encrypted ? "encrypted" : "plain") << ", "
            << loaded->file.keys.size() << (loaded->file.keys.size() == 1 ? " key" : " keys") << ")\n";
        return kOk;
    }
    if (o.command == "show") {
        Show(o.file, *loaded, out);
        return kOk;
    }
    // The other commands have returned by now, so anything but encrypt is decrypt. The loaded form
    // must be the opposite of the wanted one.
    bool encrypt = o.command == "encrypt";
    if (loaded->encrypted == encrypt) {
        err << o.file << ": the file is already " << (encrypt ? "encrypted" : "plain") << '\n';
        return kDamaged;
    }
    // Written again from its lists, so the output has exactly the layout of a save file.
    Result<std::string> bytes =
        loaded->file.Encode(encrypt ? std::optional<std::string_view>(key) : std::nullopt);
    if (!bytes) {
        err << o.file << ": " << bytes.message() << '\n';
        return kDamaged;
    }
    if (!o.force) {
        // Asked before the output is touched, so a refusal leaves an existing OUT as it was.
        if (std::filesystem::path locked = LockedDataFolder(*o.output); !locked.empty()) {
            err << "savetool: " << *o.output << " is in the data folder " << locked.string()
                << " of a running game, which would write over it; quit the game first (or use --force)\n";
            return kDamaged;
        }
    }
    uv::files::WriteResult written = uv::files::WriteAllBytes(*o.output, *bytes);
    if (!written) {
        err << "savetool: " << written.reason << '\n';
        return kDamaged;
    }
    return kOk;
}

}  // namespace Corvanel::Save
