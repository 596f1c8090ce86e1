// The office process: started headless with a profile of its own, reached over a URP pipe, and
// ended by its process id when the last object that uses it lets go.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <cppuhelper/bootstrap.hxx>

#include "platform/office/OfficeInternal.h"

extern char** environ;

namespace Office {

namespace {

using Clock = std::chrono::steady_clock;

std::string EnvOr(const char* Name, const std::string& Default) {
  const char* Value = std::getenv(Name);
  return Value && *Value ? std::string(Value) : Default;
}

// This process's own UNO environment, made once: the bridge to an office needs the office's type
// library, which the URE's bootstrap files name. It lives as long as the process.
const Ref<css::uno::XComponentContext>& LocalContext() {
  static std::mutex Lock;
  static Ref<css::uno::XComponentContext>* Context = nullptr;
  std::lock_guard<std::mutex> Guard(Lock);
  if (!Context) {
    setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" ZELK_UNO_PROGRAM_DIR "/fundamentalrc", 0);
    Context = new Ref<css::uno::XComponentContext>(
        cppu::defaultBootstrap_InitialComponentContext(U(u"file://" ZELK_UNO_PROGRAM_DIR "/unorc")));
  }
  return *Context;
}

// The office's component context over the pipe, or nothing when no office accepts there. A broken
// pipe (an office that ended) must not end this process: its writes fail with EPIPE instead.
void IgnoreBrokenPipes() {
  struct sigaction Current{};
  if (sigaction(SIGPIPE, nullptr, &Current) == 0 && Current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
}


Ref<css::uno::XComponentContext> Connect(const String& Pipe) {
  IgnoreBrokenPipes();
  const Ref<css::bridge::XUnoUrlResolver> Resolver = css::bridge::UnoUrlResolver::create(LocalContext());
  try {
    return Ref<css::uno::XComponentContext>(
        Resolver->resolve(U(u"uno:pipe,name=") + ToOUString(Pipe) + U(u";urp;StarOffice.ComponentContext")),
        css::uno::UNO_QUERY);
  } catch (const css::connection::NoConnectException&) {
    return {};
  }
}

// Whether the started process has ended (it is then reaped).
bool HasEnded(pid_t Process) {
  int Status = 0;
  return waitpid(Process, &Status, WNOHANG) == Process;
}

// Starts soffice in a process group of its own (its launcher starts the office proper as a
// child, and the group ends both); what it writes goes nowhere.
pid_t Spawn(const std::string& Program, const std::vector<std::string>& Arguments) {
  std::vector<char*> Argv;
  Argv.push_back(const_cast<char*>(Program.c_str()));
  for (const std::string& A : Arguments) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  posix_spawn_file_actions_t Actions;
  posix_spawnattr_t Attributes;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_init(&Attributes);
  posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&Attributes, 0);
  pid_t Process = 0;
  const int Error = posix_spawnp(&Process, Program.c_str(), &Actions, &Attributes, Argv.data(), environ);
  posix_spawnattr_destroy(&Attributes);
  posix_spawn_file_actions_destroy(&Actions);
  return Error == 0 ? Process : 0;
}

std::mutex StartLock;
std::weak_ptr<TOffice> StartedOffice;   // the office this process started, while it is used

}  // namespace

String TOffice::PipeName() {
  return UTF8ToString(EnvOr("ZELK_OFFICE_PIPE", "zelk_office_" + std::to_string(getuid())));
}

std::shared_ptr<TOffice> TOffice::Started() {
  std::lock_guard<std::mutex> Guard(StartLock);
  if (auto Office = StartedOffice.lock()) return Office;
  std::shared_ptr<TOffice> Office(new TOffice);
  std::string Folder = (std::filesystem::temp_directory_path() / "zelk-office-XXXXXX").string();
  if (!mkdtemp(Folder.data())) throw EOleError(u"Cannot make the office's profile folder");
  Office->FProfileFolder = Folder;
  const String Pipe = PipeName();
  Office->FPipe = Pipe;
  Office->FProcess = Spawn(EnvOr("ZELK_SOFFICE", "soffice"),
                           {"--headless", "--invisible", "--norestore", "--nologo", "--nodefault", "--nolockcheck",
                            "-env:UserInstallation=file://" + Folder,
                            "--accept=pipe,name=" + UTF8Encode(Pipe) + ";urp;"});
  if (Office->FProcess <= 0) throw EOleError(u"The office program cannot be started");
  const auto Timeout = std::chrono::seconds(std::stoi(EnvOr("ZELK_OFFICE_TIMEOUT", "60")));
  const auto Deadline = Clock::now() + Timeout;
  while (!Office->FContext.is()) {
    if (HasEnded(Office->FProcess)) {
      kill(-Office->FProcess, SIGKILL);   // the office proper, should the launcher have left it
      Office->FProcess = 0;
      throw EOleError(u"The office program ended before it accepted a connection");
    }
    if (Clock::now() > Deadline) throw EOleError(u"The office program does not answer");
    Office->FContext = Connect(Pipe);
    if (!Office->FContext.is()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Office->FDesktop = css::frame::Desktop::create(Office->FContext);
  StartedOffice = Office;
  return Office;
}

std::shared_ptr<TOffice> TOffice::Running() {
  const String Pipe = PipeName();
  {
    std::lock_guard<std::mutex> Guard(StartLock);
    auto Office = StartedOffice.lock();
    if (Office && Office->FPipe == Pipe) return Office;
  }
  std::shared_ptr<TOffice> Office(new TOffice);
  Office->FPipe = Pipe;
  Office->FContext = Connect(Pipe);
  if (!Office->FContext.is()) return nullptr;
  Office->FDesktop = css::frame::Desktop::create(Office->FContext);
  return Office;
}

TOffice::~TOffice() { Stop(); }

// Asks a started office to end, waits for it a while and then ends its process group.
void TOffice::Stop() noexcept {
  if (FProcess > 0) {
    try {
      if (FDesktop.is()) FDesktop->terminate();
    } catch (...) {
      // the office went away while it was told to end: the process is reaped below
    }
    const auto Deadline = Clock::now() + std::chrono::seconds(10);
    bool Ended = HasEnded(FProcess);
    while (!Ended && Clock::now() < Deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      Ended = HasEnded(FProcess);
    }
    kill(-FProcess, SIGKILL);   // what is left of the group (the office proper, if it hangs)
    if (!Ended) waitpid(FProcess, nullptr, 0);
    FProcess = 0;
  }
  FDesktop.clear();
  FContext.clear();
  if (!FProfileFolder.empty()) {
    std::error_code Ignored;
    std::filesystem::remove_all(FProfileFolder, Ignored);
  }
}

}  // namespace Office
