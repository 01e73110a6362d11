#pragma once
// The savetool command line, kept in the library so that tests run it like any other code:
//
//   savetool show FILE             keys and values of a save file, records pretty-printed
//   savetool decrypt FILE -o OUT   the plain form of an encrypted save file
//   savetool encrypt FILE -o OUT   the encrypted form of a plain save file
//   savetool validate FILE         exit 0 when the file loads, else one line saying why
//
// Every command takes --key TEXT (default: the key of the save settings asset) and --help.
// decrypt and encrypt refuse to write into the data folder of a running game (the folder of OUT or
// the one above it is locked, see DataFolderLock) unless given --force.
// Plain and encrypted files are told apart by their content. Output files are written in the
// exact layout of a save file, atomically; a link at OUT is replaced by the file, never
// written through. Exit codes: 0 ok, 1 damaged file (or output not
// written), 2 bad usage.
#include <iosfwd>
#include <string>
#include <vector>

namespace Corvanel::Save {

class SaveTool {
public:
    static constexpr int kOk = 0;
    static constexpr int kDamaged = 1;
    static constexpr int kUsage = 2;

    /// Runs one command; `args` are the words after the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static std::string Usage();
};

}  // namespace Corvanel::Save
