/*
 * Turns a fatal signal or an uncaught exception into a crash folder under the data folder, then
 * lets the process die of the same signal. Install fills fixed buffers and sets the handlers in
 * advance, because the handler must not allocate. An uncaught exception goes through OnTerminate,
 * which stores its text in g_reason and aborts; SIGABRT then takes the same path as other signals,
 * through OnFatalSignal to WriteReport. A later run calls TakeUnannounced to find the folders not
 * yet reported to the player.
 */
#include "app/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "replay/RunRecorder.h"
#include "save/SaveWriter.h"

namespace crashreport {
namespace {
// Name of an empty marker file inside a crash folder; its presence means TakeUnannounced has
// already dealt with that folder.
constexpr const char* kAnnounced = "announced";

// Everything the handler needs, made before any crash.
char g_dataFolder[1024];
char g_version[128];
// Empty unless OnTerminate or CrashNow fills it; while empty, the handler describes the signal
// itself.
char g_reason[512];
// Set on the first fatal signal and never cleared, so a second one raised while the report is
// being written goes straight to the default action.
volatile std::sig_atomic_t g_inHandler = 0;
// The system keeps a pointer into this memory, so it must not be resized or freed once installed.
std::vector<char> g_altStack;
bool g_installed = false;

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

/// Appends `text` to a fixed buffer, always ending it with a nul.
void Put(char* buf, size_t cap, const char* text)
{
    // Appending starts at the nul, so a buffer must hold a string before the first call; hence the
    // `= ""` at the callers. Text that does not fit is cut: with cap 8 and "abc" inside, four more
    // characters go in.
    size_t n = std::strlen(buf);
    while (*text != '\0' && n + 1 < cap) buf[n++] = *text++;
    buf[n] = '\0';
}

void PutNumber(char* buf, size_t cap, long long v, int width = 0)
{
    // Digits come out lowest first and are reversed below: 7 with width 2 is stored as '7', '0'
    // and written as "07". Twenty digits hold the largest 64-bit value. The sign is not counted in
    // the width.
    char digits[24];
    int n = 0;
    const bool negative = v < 0;
    unsigned long long u = negative ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0 && n < 20);
    while (n < width && n < 20) digits[n++] = '0';
    if (negative) Put(buf, cap, "-");
    char out[24];
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    out[n] = '\0';
    Put(buf, cap, out);
}

/// The UTC date and time of `t` as YYYYMMDD-HHMMSS, by arithmetic only (gmtime is not safe here).
void PutTime(char* buf, size_t cap, long long t)
{
    long long days = t / 86400;
    long long secs = t % 86400;
    // Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
    days += 719468;
    // The shift makes years start on 1 March, so a leap day falls at a year's end. For t = 0, days
    // is 719468, era 4, doe 135080, yoe 369 and doy 306; mp is then 10 and d is 1, which the lines
    // below turn into 19700101.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    // January and February are the last months of a year counted from March, so they belong to the
    // next calendar year: 1969 becomes 1970 in the example.
    if (m <= 2) ++y;
    PutNumber(buf, cap, y, 4);
    PutNumber(buf, cap, m, 2);
    PutNumber(buf, cap, d, 2);
    Put(buf, cap, "-");
    // A remainder of 3661 seconds gives "010101".
    PutNumber(buf, cap, secs / 3600, 2);
    PutNumber(buf, cap, secs / 60 % 60, 2);
    PutNumber(buf, cap, secs % 60, 2);
}

// Uses write directly, as stdio may hold a lock or allocate. A write may take only part of the
// text, so it continues from there; an interrupted call is repeated and any other failure gives up
// silently.
void WriteText(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t w = ::write(fd, text, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        text += w;
        left -= static_cast<size_t>(w);
    }
}

// Returns a negative descriptor on failure, and the callers then skip that one file. The path
// buffer is larger than the folder buffer of WriteReport, which leaves room for the file name.
int OpenIn(const char* folder, const char* name)
{
    char path[1200] = "";
    Put(path, sizeof path, folder);
    Put(path, sizeof path, "/");
    Put(path, sizeof path, name);
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void CopyFile(const char* from, int toFd)
{
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    // A source that can't be opened leaves the destination as it is, which for the replay means an
    // empty file.
    if (in < 0) return;
    char buf[4096];
    for (;;) {
        const ssize_t r = ::read(in, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        ssize_t done = 0;
        while (done < r) {
            const ssize_t w = ::write(toFd, buf + done, static_cast<size_t>(r - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += w;
        }
    }
    ::close(in);
}

// String literals only, so the handler can use the result without allocating.
const char* SignalName(int sig)
{
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGFPE: return "SIGFPE (arithmetic error)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGABRT: return "SIGABRT (aborted)";
        default: return "a fatal signal";
    }
}

/// Writes the whole report. Safe in a signal handler.
void WriteReport(const char* reason)
{
    // The path grows in place, and each level is made as it is reached because mkdir creates one
    // level at a time. Results for the first two are ignored, since those folders normally exist.
    char folder[1100] = "";
    Put(folder, sizeof folder, g_dataFolder);
    ::mkdir(folder, 0755);  // a data folder the run never wrote to
    Put(folder, sizeof folder, "/Data");
    ::mkdir(folder, 0755);
    Put(folder, sizeof folder, "/crash-");
    PutTime(folder, sizeof folder, static_cast<long long>(std::time(nullptr)));
    // The name is taken when another crash fell in the same second. The process id goes after the
    // time, so names still sort by time.
    if (::mkdir(folder, 0755) != 0) {
        Put(folder, sizeof folder, "-");
        PutNumber(folder, sizeof folder, static_cast<long long>(::getpid()));
        ::mkdir(folder, 0755);
    }
    RunRecorder* recorder = RunRecorder::Active();
    // Must come before the recording is copied below, so that the copy reaches up to the crash.
    if (recorder != nullptr) recorder->FlushForCrash();

    if (const int fd = OpenIn(folder, "report.txt"); fd >= 0) {
        WriteText(fd, "Undervein ");
        WriteText(fd, g_version);
        WriteText(fd, " crashed: ");
        WriteText(fd, reason);
        WriteText(fd, "\n");
        if (recorder != nullptr) {
            WriteText(fd, "The run's recording up to the crash: replay.uvreplay (recorded as ");
            WriteText(fd, recorder->PathText());
            WriteText(fd, "); play it with: undervein --replay replay.uvreplay\n");
        } else {
            WriteText(fd, "The run was not recorded.\n");
        }
        WriteText(fd, "The stack: backtrace.txt. The last log lines: log.txt.\n");
        ::close(fd);
    }
    if (const int fd = OpenIn(folder, "backtrace.txt"); fd >= 0) {
        void* frames[64];
        const int n = backtrace(frames, 64);
        // Writes straight to the descriptor; backtrace_symbols would call malloc, which may be
        // what crashed.
        backtrace_symbols_fd(frames, n, fd);
        ::close(fd);
    }
    if (const int fd = OpenIn(folder, "log.txt"); fd >= 0) {
        uv::log::WriteRecentLines(fd);
        ::close(fd);
    }
    // The largest file comes last, so the text files are already written if copying fails.
    if (recorder != nullptr) {
        if (const int fd = OpenIn(folder, "replay.uvreplay"); fd >= 0) {
            CopyFile(recorder->PathText(), fd);
            ::close(fd);
        }
    }
    WriteText(2, "undervein: crashed: ");
    WriteText(2, reason);
    WriteText(2, "; the report is in ");
    WriteText(2, folder);
    WriteText(2, "\n");
}

// Its own signal stays blocked while it runs, so the raise at the end takes effect on return, by
// then with the default action.
extern "C" void OnFatalSignal(int sig)
{
    if (g_inHandler == 0) {
        g_inHandler = 1;
        // A save on its way still reaches the disk, if it does so soon.
        Corvanel::Save::SaveWriter::WaitInSignalHandler(2000);
        char reason[600] = "";
        // A stored reason says more than the signal does. Without one, a bad memory access reads
        // "signal 11, SIGSEGV (invalid memory access)".
        if (g_reason[0] != '\0') {
            Put(reason, sizeof reason, g_reason);
        } else {
            Put(reason, sizeof reason, "signal ");
            PutNumber(reason, sizeof reason, sig);
            Put(reason, sizeof reason, ", ");
            Put(reason, sizeof reason, SignalName(sig));
        }
        WriteReport(reason);
    }
    // Die of the same signal, as the system would have without us.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Runs in ordinary context, not in a signal handler, so formatting and a full flush of the saves
// are allowed here.
void OnTerminate()
{
    if (g_reason[0] == '\0') {
        // Stored first as a fallback: it stays for exceptions not derived from std::exception,
        // which have no text to show.
        std::snprintf(g_reason, sizeof g_reason, "an uncaught exception");
        if (std::exception_ptr e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                std::snprintf(g_reason, sizeof g_reason, "an uncaught exception: %s", ex.what());
            } catch (...) {
            }
        }
    }
    Corvanel::Save::SaveWriter::Shared().Flush();  // the saves queued so far reach the disk first
    // abort raises SIGABRT, whose handler writes the report with the reason above.
    std::abort();
}
}  // namespace

// A repeated call only changes the folder and version; the stack and handlers are set up once.
void Install(const std::filesystem::path& dataFolder, const std::string& version)
{
    // Emptied first because Put appends; without this a second Install would join both paths.
    g_dataFolder[0] = '\0';
    Put(g_dataFolder, sizeof g_dataFolder, dataFolder.string().c_str());
    g_version[0] = '\0';
    Put(g_version, sizeof g_version, version.c_str());
    if (g_installed) return;
    g_installed = true;
    // backtrace loads its unwinder on the first call, which may allocate: do that now.
    void* first[2];
    backtrace(first, 2);
    // A stack of its own, so that a stack overflow can still be reported.
    g_altStack.resize(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t ss{};
    ss.ss_sp = g_altStack.data();
    ss.ss_size = g_altStack.size();
    // An alternate stack belongs to one thread: the one that calls Install.
    sigaltstack(&ss, nullptr);
    struct sigaction sa{};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    // Without SA_ONSTACK the handler would start on the overflowed stack and fault at once.
    sa.sa_flags = SA_ONSTACK;
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
    std::set_terminate(OnTerminate);
}

// Returns the newest crash folder without a marker, or an empty path when there is none or the
// Data folder can't be read.
std::filesystem::path TakeUnannounced(const std::filesystem::path& dataFolder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> fresh;
    for (fs::directory_iterator it(dataFolder / "Data", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("crash-", 0) == 0 && it->is_directory(ec) && !fs::exists(it->path() / kAnnounced, ec))
            fresh.push_back(it->path());
    }
    if (fresh.empty()) return {};
    // The names hold a zero-padded date and time, so text order is time order and the newest ends
    // up last.
    std::sort(fresh.begin(), fresh.end());
    // Marks all of them, not just the one returned, so older crashes do not turn up one by one on
    // later starts. A folder whose marker can't be created is offered again.
    for (const auto& f : fresh) {
        if (const int fd = ::open((f / kAnnounced).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644); fd >= 0) ::close(fd);
    }
    return fresh.back();
}

void CrashNow()
{
    // Filled before the signal so that the report names the test instead of a memory fault; the
    // abort is reached only if the signal does not end the process.
    Put(g_reason, sizeof g_reason, "the crash test (--crash-test)");
    ::raise(SIGSEGV);
    std::abort();
}

}  // namespace crashreport
