#include "backends/local/fatal_crash_handler.h"

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <libunwind.h>
#include <link.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace farm {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kMaxFrames = 64;
constexpr size_t kLineSize = 32 * 1024;
constexpr int kCrumbs = 8;
constexpr size_t kCrumbSize = 256;

/// The executable's functions sorted by address, names demangled once, in one block.
struct SymbolTable {
    struct Entry {
        uintptr_t start, end;
        uint32_t name;  // offset into names
    };
    std::vector<Entry> entries;
    std::string names;

    /// The entry holding `pc`, or nullptr. Memory reads only: safe inside the handler.
    const Entry* Find(uintptr_t pc) const {
        size_t lo = 0, hi = entries.size();
        while (lo < hi) {
            size_t mid = lo + (hi - lo) / 2;
            if (entries[mid].start <= pc)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == 0) return nullptr;
        const Entry& e = entries[lo - 1];
        return pc < e.end ? &e : nullptr;
    }
};

/// Adds the functions of one loaded object: its full symbol table, or the dynamic one when the
/// file is stripped.
void AddObjectSymbols(SymbolTable& table, const char* file, uintptr_t bias) {
    int fd = ::open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    Elf* elf = elf_begin(fd, ELF_C_READ, nullptr);
    const size_t before = table.entries.size();
    for (int wanted : {SHT_SYMTAB, SHT_DYNSYM}) {
        for (Elf_Scn* scn = nullptr; elf && (scn = elf_nextscn(elf, scn));) {
            GElf_Shdr shdr;
            if (!gelf_getshdr(scn, &shdr) || static_cast<int>(shdr.sh_type) != wanted) continue;
            Elf_Data* data = elf_getdata(scn, nullptr);
            if (!data || shdr.sh_entsize == 0) continue;
            size_t count = shdr.sh_size / shdr.sh_entsize;
            for (size_t i = 0; i < count; ++i) {
                GElf_Sym sym;
                if (!gelf_getsym(data, static_cast<int>(i), &sym)) continue;
                if (GELF_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_value == 0) continue;
                const char* raw = elf_strptr(elf, shdr.sh_link, sym.st_name);
                if (!raw || !*raw) continue;
                int status = 0;
                char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
                uintptr_t start = bias + sym.st_value;
                table.entries.push_back({start, start + std::max<uint64_t>(sym.st_size, 1),
                                         static_cast<uint32_t>(table.names.size())});
                table.names += status == 0 && demangled ? demangled : raw;
                table.names.push_back('\0');
                std::free(demangled);
            }
        }
        if (table.entries.size() != before) break;
    }
    if (elf) elf_end(elf);
    ::close(fd);
}

struct Loading {
    SymbolTable* table;
    bool first = true;
};

int AddLoadedObject(dl_phdr_info* info, size_t, void* out) {
    auto& loading = *static_cast<Loading*>(out);
    // The executable comes first, without a name; the vDSO has no file.
    const char* name = info->dlpi_name;
    if (loading.first)
        AddObjectSymbols(*loading.table, "/proc/self/exe", info->dlpi_addr);
    else if (name && name[0] == '/')
        AddObjectSymbols(*loading.table, name, info->dlpi_addr);
    loading.first = false;
    return 0;
}

std::unique_ptr<SymbolTable> LoadSymbols() {
    auto table = std::make_unique<SymbolTable>();
    if (elf_version(EV_CURRENT) == EV_NONE) return table;
    Loading loading{table.get()};
    dl_iterate_phdr(AddLoadedObject, &loading);
    std::sort(
        table->entries.begin(), table->entries.end(),
        [](const SymbolTable::Entry& a, const SymbolTable::Entry& b) { return a.start < b.start; });
    return table;
}

/// Reads the symbol table once, off the frame.
struct SymbolJob final : Job {
    void Run() override;
    std::unique_ptr<SymbolTable> table;  // kept for the process: the handler may read it
};

/// What the handler reads. Process-wide because a signal handler is; set before it is armed.
struct FatalState {
    std::atomic<int> fd{-1};
    std::atomic<const SymbolTable*> symbols{nullptr};
    std::atomic<bool> handling{false};
    std::atomic<pid_t> mainThread{0};  // a signal sent from outside is reported from here
    int arming = 0;
    std::mutex armMutex;  // arming only, never in the handler
    bool installed = false;
    SymbolJob loader;
    std::shared_ptr<Workers> loaderWorkers;  // while they may still hold the loader
    std::unique_ptr<char[]> altStack;
    char line[kLineSize] = {};
    char exception[1024] = {};  // the uncaught exception's text, set by the terminate handler
    // The latest breadcrumbs, oldest first from `crumbCount` % kCrumbs: a crash report carries
    // them even when their own lines are still queued for the file.
    char crumbs[kCrumbs][kCrumbSize] = {};
    std::atomic<uint64_t> crumbCount{0};
};

FatalState& State() {
    static FatalState* state = new FatalState;  // never destroyed: a late crash still finds it
    return *state;
}

void SymbolJob::Run() {
    table = LoadSymbols();
    State().symbols.store(table.get());
}

/// Appends to a fixed buffer; never allocates.
struct LineWriter {
    char* buf;
    size_t cap, len = 0;
    void Raw(const char* s, size_t n) {
        n = std::min(n, cap - len);
        std::memcpy(buf + len, s, n);
        len += n;
    }
    void Raw(const char* s) { Raw(s, std::strlen(s)); }
    void Json(const char* s) {
        Raw("\"");
        for (; *s && len + 8 < cap; ++s) {
            unsigned char c = static_cast<unsigned char>(*s);
            if (c == '"' || c == '\\') {
                char esc[2] = {'\\', static_cast<char>(c)};
                Raw(esc, 2);
            } else if (c < 0x20) {
                Raw("?");
            } else if (c < 0x80) {
                Raw(reinterpret_cast<const char*>(&c), 1);
            } else {
                // Whole UTF-8 sequences only: the line must read back as JSON.
                const size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
                size_t ok = n;
                for (size_t k = 1; k < n && ok; ++k)
                    if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) ok = 0;
                if (!ok) {
                    Raw("?");
                    continue;
                }
                Raw(s, n);
                s += n - 1;
            }
        }
        Raw("\"");
    }
    void Hex(uintptr_t v) {
        char tmp[2 + 16];
        int n = 0;
        do {
            tmp[n++] = "0123456789abcdef"[v & 0xF];
            v >>= 4;
        } while (v);
        Raw("0x");
        while (n) Raw(&tmp[--n], 1);
    }
    void Dec(long v) {
        char tmp[24];
        int n = 0;
        bool neg = v < 0;
        unsigned long u = neg ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        do {
            tmp[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        if (neg) Raw("-");
        while (n) Raw(&tmp[--n], 1);
    }
};

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        case SIGTRAP:
            return "SIGTRAP";
        case SIGSYS:
            return "SIGSYS";
    }
    return "signal";
}

void WriteReport(int sig, ucontext_t* context) {
    FatalState& s = State();
    int fd = s.fd.load();
    if (fd < 0) return;
    LineWriter w{s.line, kLineSize - 1};
    w.Raw("{\"fatal\":{\"signal\":");
    w.Json(SignalName(sig));
    if (s.exception[0]) {
        w.Raw(",\"uncaught_exception\":");
        w.Json(s.exception);
    }
    const uint64_t crumbs = s.crumbCount.load();
    w.Raw(",\"breadcrumbs\":[");
    for (uint64_t i = crumbs > kCrumbs ? crumbs - kCrumbs : 0; i < crumbs; ++i) {
        if (i != (crumbs > kCrumbs ? crumbs - kCrumbs : 0)) w.Raw(",");
        w.Json(s.crumbs[i % kCrumbs]);
    }
    w.Raw("]");
    w.Raw(",\"frames\":[");
    const SymbolTable* symbols = s.symbols.load();
    unw_cursor_t cursor;
    unw_context_t local;
    bool ok = context ? unw_init_local2(&cursor, reinterpret_cast<unw_context_t*>(context),
                                        UNW_INIT_SIGNAL_FRAME) == 0
                      : (unw_getcontext(&local) == 0 && unw_init_local(&cursor, &local) == 0);
    for (int i = 0; ok && i < kMaxFrames; ++i) {
        unw_word_t ip = 0;
        if (unw_get_reg(&cursor, UNW_REG_IP, &ip) != 0 || ip == 0) break;
        if (i) w.Raw(",");
        w.Raw("{\"pc\":\"");
        w.Hex(ip);
        w.Raw("\"");
        // Past the first frame the pc is a return address: look up the call itself.
        uintptr_t lookup = i == 0 ? ip : ip - 1;
        if (const SymbolTable::Entry* e = symbols ? symbols->Find(lookup) : nullptr) {
            w.Raw(",\"function\":");
            w.Json(symbols->names.data() + e->name);
            w.Raw(",\"offset\":");
            w.Dec(static_cast<long>(ip - e->start));
        }
        w.Raw("}");
        if (unw_step(&cursor) <= 0) break;
    }
    w.Raw("]}}\n");
    if (w.buf[w.len - 1] != '\n') w.buf[w.len++] = '\n';
    for (size_t off = 0; off < w.len;) {
        ssize_t n = ::write(fd, w.buf + off, w.len - off);
        if (n <= 0) break;
        off += static_cast<size_t>(n);
    }
    ::fsync(fd);
}

pid_t ThreadId() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
    FatalState& s = State();
    // `kill` picks any thread; the main thread's stack is the one worth reading, so the signal
    // goes on to it. A fault of this thread (or a raise from it) is reported here.
    const pid_t main = s.mainThread.load();
    if (info && (info->si_code == SI_USER || info->si_code == SI_QUEUE) && main != 0 &&
        ThreadId() != main) {
        ::syscall(SYS_tgkill, ::getpid(), main, sig);
        return;
    }
    if (!s.handling.exchange(true)) WriteReport(sig, static_cast<ucontext_t*>(context));
    // The default action ends the process once this handler returns and the signal unblocks.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
}

void OnTerminate() {
    // Not a signal context yet: the exception's text can be read normally, then abort reports.
    FatalState& s = State();
    std::string text = "unknown";
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            int status = 0;
            char* name = abi::__cxa_demangle(typeid(ex).name(), nullptr, nullptr, &status);
            text = std::string(status == 0 && name ? name : typeid(ex).name()) + ": " + ex.what();
            std::free(name);
        } catch (...) {
        }
    } else {
        text = "std::terminate without an exception";
    }
    std::strncpy(s.exception, text.c_str(), sizeof(s.exception) - 1);
    std::abort();
}

}  // namespace

int ArmFatalCrashHandler(const std::filesystem::path& file, std::shared_ptr<Workers> workers) {
    FatalState& s = State();
    std::lock_guard lock(s.armMutex);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    int old = s.fd.exchange(fd);
    if (old >= 0) ::close(old);
    s.mainThread.store(ThreadId());
    const int arming = ++s.arming;
    if (s.installed) return arming;
    s.installed = true;
    // Per-thread caches: the global one takes a lock a crash inside libunwind would hold.
    unw_set_caching_policy(unw_local_addr_space, UNW_CACHE_PER_THREAD);
    // Symbols load off the frame: start-up does not wait for them.
    if (workers) {
        s.loaderWorkers = std::move(workers);
        s.loaderWorkers->Submit(s.loader);
    } else {
        s.loader.table = LoadSymbols();
        s.symbols.store(s.loader.table.get());
    }
    // A stack overflow needs its own stack to report on.
    const size_t altSize = std::max<size_t>(SIGSTKSZ, 64 * 1024);
    s.altStack = std::make_unique<char[]>(altSize);
    stack_t alt{};
    alt.ss_sp = s.altStack.get();
    alt.ss_size = altSize;
    sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
    std::set_terminate(OnTerminate);
    return arming;
}

void DisarmFatalCrashHandler(int arming) {
    FatalState& s = State();
    std::lock_guard lock(s.armMutex);
    if (arming != s.arming) return;
    int old = s.fd.exchange(-1);
    if (old >= 0) ::close(old);
    if (s.loaderWorkers) {
        s.loaderWorkers->Wait(s.loader);
        s.loaderWorkers.reset();
    }
}

void NoteBreadcrumbForFatalReport(std::string_view message) {
    FatalState& s = State();
    const uint64_t n = s.crumbCount.load();
    char* slot = s.crumbs[n % kCrumbs];
    size_t len = std::min(message.size(), kCrumbSize - 1);
    // Cut before a partial UTF-8 sequence.
    if (len < message.size())
        while (len > 0 && (static_cast<unsigned char>(message[len]) & 0xC0) == 0x80) --len;
    std::memcpy(slot, message.data(), len);
    slot[len] = '\0';
    s.crumbCount.store(n + 1);
}

bool FatalCrashReportsBuilt() {
    return true;
}

bool WaitForCrashSymbols() {
    FatalState& s = State();
    std::lock_guard lock(s.armMutex);
    if (!s.installed) return false;
    if (s.loaderWorkers) s.loaderWorkers->Wait(s.loader);
    const SymbolTable* table = s.symbols.load();
    return table && !table->entries.empty();
}

}  // namespace farm
